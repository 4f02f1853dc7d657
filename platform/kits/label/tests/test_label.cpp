/*
 * Runs labels inside a real dialog and checks what they hand back through window messages:
 * brushes, colours, fonts, hit tests and cursors. Timer ticks and clicks are sent as messages, so
 * the results do not depend on waiting or on a user. Several checks read the label's public fields
 * to compare a GDI handle with the one it should be.
 */
#include <gtest/gtest.h>

#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "kits/label.h"
#include "testsupport/modal_responder.h"

namespace {

// Both labels are bound to their controls through DoDataExchange, so they have windows only once
// the dialog has been created.
class LabelDialog : public CDialog {
public:
    LabelDialog() : CDialog(300) {}
    CLabel m_link, m_caption;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 210, m_link);
        DDX_Control(dx, 202, m_caption);
    }
};

// A label in a real dialog, made modeless so the test can poke at it.
class Label : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(300)); }
    void TearDown() override { dialog.DestroyWindow(); }
    // Declared before the dialog, so it is constructed first and destroyed last.
    testsupport::AllowUnansweredDialogs modeless;
    LabelDialog dialog;
    // The context is the address of the test's counter, which each call raises by one.
    static void Clicked(void* context) { ++*static_cast<int*>(context); }
};

TEST_F(Label, PaintsWithItsColourAndFontWhenTheDialogAsks) {
    dialog.m_link.SetTextColor(RGB(0, 0, 0xF0)).SetFontUnderline(TRUE).SetFontBold(TRUE);
    HDC dc = GetDC(dialog.m_link.m_hWnd);
    // The dialog is asked for the control's colours; the label answers through reflection.
    LRESULT brush = SendMessageW(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(dialog.m_link.m_hWnd));
    // Nothing is flashing, so the answer is the normal background brush.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), dialog.m_link.m_hBackBrush);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0xF0));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    LOGFONTW used{};
    // Reads the font actually selected into the device context, not the label's own record of it.
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof used, &used);
    EXPECT_EQ(used.lfWeight, FW_BOLD);
    EXPECT_EQ(used.lfUnderline, 1);
    ReleaseDC(dialog.m_link.m_hWnd, dc);
    // The default colours are real colours, not the black the device's index flag would give.
    CLabel fresh;
    // Index 1 is COLOR_BACKGROUND, which is what 0x40000001 becomes without its flag bit. This
    // label never has a window.
    EXPECT_EQ(fresh.m_crText, GetSysColor(COLOR_BACKGROUND));
}

TEST_F(Label, BoldThenSizeGivesABoldFontOfThatHeight) {
    // The size is set last and must not undo the weight, since both setters edit the same font
    // description.
    dialog.m_caption.SetFontBold(TRUE).SetFontSize(12);
    EXPECT_EQ(dialog.m_caption.m_lf.lfWeight, 700);
    EXPECT_EQ(dialog.m_caption.m_lf.lfHeight, -12);
    LOGFONTW made{};
    // Checks the font object as well, because m_lf alone would not show whether the font was
    // rebuilt.
    GetObjectW(dialog.m_caption.m_font.GetSafeHandle(), sizeof made, &made);
    EXPECT_EQ(made.lfWeight, 700);
    EXPECT_EQ(made.lfHeight, -12);
}

TEST_F(Label, AClickCallsTheCallbackOnlyWithBothFunctionAndContext) {
    int clicks = 0;
    // A function without a context: the click below must leave the counter at 0.
    dialog.m_link.SetClickCallback(&Clicked, nullptr);
    SendMessageW(dialog.m_link.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(clicks, 0);
    dialog.m_link.SetClickCallback(&Clicked, &clicks);
    // A plain static control is transparent to the mouse; a clickable label is not.
    EXPECT_EQ(SendMessageW(dialog.m_link.m_hWnd, WM_NCHITTEST, 0, 0), HTCLIENT);
    // The caption was given neither callback nor cursor, so it lacks SS_NOTIFY and lets the mouse
    // through.
    EXPECT_EQ(SendMessageW(dialog.m_caption.m_hWnd, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    SendMessageW(dialog.m_link.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // Only the press triggers the callback, so the count stays at 1 after the release.
    SendMessageW(dialog.m_link.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Label, BackgroundBrushIsReplacedNotLeaked) {
    HBRUSH first = dialog.m_link.m_hBackBrush;
    dialog.m_link.SetBkColor(RGB(1, 2, 3));
    HBRUSH second = dialog.m_link.m_hBackBrush;
    dialog.m_link.SetBkColor(RGB(4, 5, 6));
    // GetObjectType answers 0 for a handle that is no longer a GDI object, which shows that each
    // replaced brush was deleted.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_EQ(GetObjectType(dialog.m_link.m_hBackBrush), static_cast<DWORD>(OBJ_BRUSH));
}

TEST_F(Label, FlashingTextKeepsTheFirstTextAndBringsItBack) {
    dialog.m_caption.SetText(L"Файл");
    dialog.m_caption.FlashText(TRUE);
    // Timer id 1 is the label's flash timer; sending the message stands for one tick without the
    // 500 ms wait.
    SendMessageW(dialog.m_caption.m_hWnd, WM_TIMER, 1, 0);  // dark phase: no text
    CString shown;
    dialog.m_caption.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L""));
    dialog.m_caption.FlashText(TRUE);  // again: restores first, so the saved text stays "Файл"
    EXPECT_EQ(dialog.m_caption.m_strSavedText, CString(L"Файл"));
    // The restart reset the state, so this tick blanks the text and the next one restores it.
    SendMessageW(dialog.m_caption.m_hWnd, WM_TIMER, 1, 0);
    SendMessageW(dialog.m_caption.m_hWnd, WM_TIMER, 1, 0);
    dialog.m_caption.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"Файл"));
    dialog.m_caption.FlashText(FALSE);

    dialog.m_link.FlashBackground(TRUE);
    HDC dc = GetDC(dialog.m_link.m_hWnd);
    // Asks through the dialog as a real paint would, so each call gives the brush for the current
    // flash phase.
    auto brush = [&] {
        return reinterpret_cast<HBRUSH>(SendMessageW(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(dialog.m_link.m_hWnd)));
    };
    EXPECT_EQ(brush(), dialog.m_link.m_hFlashBrush);
    // One tick turns the state from FALSE to TRUE, which moves the answer from the flash brush to
    // the normal one.
    SendMessageW(dialog.m_link.m_hWnd, WM_TIMER, 1, 0);
    EXPECT_EQ(brush(), dialog.m_link.m_hBackBrush);
    ReleaseDC(dialog.m_link.m_hWnd, dc);
}

TEST_F(Label, TheLinkCursorShowsOnlyWhenSet) {
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // Clears the cursor first, so a hand left from earlier cannot affect the checks.
    SetCursor(nullptr);
    SendMessageW(dialog.m_link.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.m_link.m_hWnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), hand);
    dialog.m_link.SetLinkCursor(hand);
    // The label must both answer TRUE and have set the cursor, so the two are checked separately.
    EXPECT_EQ(SendMessageW(dialog.m_link.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.m_link.m_hWnd),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), hand);
}

}  // namespace
