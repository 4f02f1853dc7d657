/*
 * Binds the button to a control of a real dialog, created modeless, and checks its settings, its
 * icon and its click. Messages are sent directly, so no user input is needed.
 */
#include <gtest/gtest.h>

#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "kits/cebutton.h"
#include "testsupport/modal_responder.h"

namespace {

// Counts the BN_CLICKED notifications that reach the parent, which shows that custom painting
// leaves the button's click intact.
class ButtonDialog : public CDialog {
public:
    ButtonDialog() : CDialog(400) {}
    CCeButtonST m_button;
    int clicks = 0;
    afx_msg void OnTranslate() { ++clicks; }

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1002, m_button); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonDialog, CDialog)
    ON_BN_CLICKED(1002, &ButtonDialog::OnTranslate)
END_MESSAGE_MAP()

TEST(CeButton, DrawsItsIconAndStillClicksLikeAButton) {
    testsupport::AllowUnansweredDialogs modeless;
    ButtonDialog dialog;
    ASSERT_TRUE(dialog.Create(400));
    EXPECT_TRUE(dialog.m_button.IsFlat());
    dialog.m_button.SetFlat(FALSE);
    EXPECT_FALSE(dialog.m_button.IsFlat());
    ASSERT_TRUE(dialog.m_button.SetIcon(137, 16, 16));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(dialog.m_button.GetIcon(), &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    // GetIconInfo makes new bitmaps for the caller, so both must be deleted here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_FALSE(dialog.m_button.SetIcon(9999, 16, 16));  // no such icon

    // Painting goes through the kit (the text stays the control's own).
    UpdateWindow(dialog.m_button.m_hWnd);
    wchar_t text[32];
    GetWindowTextW(dialog.m_button.m_hWnd, text, 32);
    EXPECT_STREQ(text, L"Перевести");

    // No menu is set, so the simulated press and release take the plain base class path.
    SendMessageW(dialog.m_button.m_hWnd, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.clicks, 1);
    dialog.DestroyWindow();
}

}  // namespace
