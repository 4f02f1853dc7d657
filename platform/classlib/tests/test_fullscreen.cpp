// Full-screen dialogs: the work area of the device profile's screen, the title-bar OK, and the
// dialogs that keep their template's size. The tests change the profile's density (its lock is
// held by this program) and put it back.
#include <gtest/gtest.h>

#include <string>

#include "device/system.h"
#include "fixture_ids.h"
#include "probe_dialog.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

using uiauto::DialogSnapshot;

class Density {
public:
    explicit Density(const wchar_t* density) : m_saved(Read()) { Write(density); }
    ~Density() { Write(m_saved); }
    Density(const Density&) = delete;
    Density& operator=(const Density&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Software\\SuiteDevice\\Profile";
    static std::wstring Read() {
        wchar_t value[64] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"Density", RRF_RT_REG_SZ, nullptr, value, &size);
        return value;
    }
    static void Write(const std::wstring& value) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, L"Density", REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring m_saved;
};

// Dialogs with handlers of their own that do nothing: of the size only (as the dialog
// translator's settings have), of the size and the setting change, and of those and activation
// (as the message windows have).
class CFixedSizeDlg : public CProbeDlg {
protected:
    afx_msg void OnSize(UINT, int, int) {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFixedSizeDlg, CProbeDlg)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CFixedSizeAndSettingsDlg : public CFixedSizeDlg {
protected:
    afx_msg void OnSettingChange(UINT, LPCTSTR) {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFixedSizeAndSettingsDlg, CFixedSizeDlg)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

class CNeverFittedDlg : public CFixedSizeAndSettingsDlg {
protected:
    afx_msg void OnActivate(UINT, CWnd*, BOOL) {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNeverFittedDlg, CFixedSizeAndSettingsDlg)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

struct Shown {
    RECT window{};
    RECT client{};
    DWORD exStyle = 0;
};

// Runs the dialog, records how it is shown and cancels it.
Shown ShowAndCancel(CDialog& dialog) {
    testsupport::ModalResponder responder;
    Shown shown;
    responder.Then([&](const DialogSnapshot& d) {
        GetWindowRect(d.hwnd, &shown.window);
        GetClientRect(d.hwnd, &shown.client);
        shown.exStyle = static_cast<DWORD>(GetWindowLongW(d.hwnd, GWL_EXSTYLE));
        PostMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return shown;
}

std::wstring Text(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

TEST(FullScreenDialog, FillsTheWorkAreaOfTheScreenAtBothDensities) {
    struct Case { const wchar_t* density; RECT workArea; };
    for (Case c : {Case{L"normal", {0, 26, 240, 320}}, Case{L"high", {0, 52, 480, 640}}}) {
        Density density(c.density);
        CProbeDlg dialog;
        Shown shown = ShowAndCancel(dialog);
        EXPECT_TRUE(EqualRect(&shown.window, &c.workArea)) << c.density << L": " << Text(shown.window);
        EXPECT_TRUE(shown.exStyle & WS_EX_CAPTIONOKBTN) << c.density;
    }
}

TEST(FullScreenDialog, DialogsThatOptOutKeepTheTemplateSize) {
    // The template's size in pixels, as the dialog's own font measures it.
    RECT expected{0, 0, 150, 136};
    auto measure = [&expected](CProbeDlg& d) {
        MapDialogRect(d.m_hWnd, &expected);
        return d.CDialog::OnInitDialog();
    };
    CProbeDlg cleared;
    cleared.m_bFullScreen = FALSE;
    cleared.m_onInit = measure;
    Shown shown = ShowAndCancel(cleared);
    EXPECT_TRUE(EqualRect(&shown.client, &expected)) << Text(shown.client) << L" for " << Text(expected);
    EXPECT_FALSE(shown.exStyle & WS_EX_CAPTIONOKBTN) << L"a dialog that clears the flag gets no title-bar OK";

    // Own handling that does nothing of the size, the setting change and activation: the
    // template's size, the title-bar OK all the same.
    CNeverFittedDlg never;
    Shown neverShown = ShowAndCancel(never);
    EXPECT_TRUE(EqualRect(&neverShown.client, &expected)) << Text(neverShown.client);
    EXPECT_TRUE(neverShown.exStyle & WS_EX_CAPTIONOKBTN);

    // Size and setting changes kept out and the title-bar OK removed (as the wait window does):
    // no longer a full-screen dialog, so activation leaves its size alone.
    CFixedSizeAndSettingsDlg withoutOk;
    withoutOk.m_onInit = [](CProbeDlg& d) {
        BOOL result = d.CDialog::OnInitDialog();
        d.ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0, SWP_FRAMECHANGED);
        return result;
    };
    Shown withoutOkShown = ShowAndCancel(withoutOk);
    EXPECT_TRUE(EqualRect(&withoutOkShown.client, &expected)) << Text(withoutOkShown.client);
}

// A dialog that keeps only the size handling out is fitted when it becomes active, at both
// densities: it never stands wider than the screen.
TEST(FullScreenDialog, ADialogWithOnlyItsOwnSizeHandlingIsFittedWhenShown) {
    struct Case { const wchar_t* density; RECT workArea; };
    for (Case c : {Case{L"normal", {0, 26, 240, 320}}, Case{L"high", {0, 52, 480, 640}}}) {
        Density density(c.density);
        CFixedSizeDlg dialog;
        Shown shown = ShowAndCancel(dialog);
        EXPECT_TRUE(EqualRect(&shown.window, &c.workArea)) << c.density << L": " << Text(shown.window);
        EXPECT_TRUE(shown.exStyle & WS_EX_CAPTIONOKBTN) << c.density;
    }
}

// The point of the title bar (screen coordinates) where the hit test answers the title-bar OK;
// {-1, -1} when there is none. Searched along the middle of the caption, as a user would look.
POINT FindCaptionOk(HWND dialog) {
    TITLEBARINFO bar{sizeof bar};
    GetTitleBarInfo(dialog, &bar);
    int y = (bar.rcTitleBar.top + bar.rcTitleBar.bottom) / 2;
    for (int x = bar.rcTitleBar.right - 1; x >= bar.rcTitleBar.left; --x) {
        if (SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTIONOK) return POINT{x, y};
    }
    return POINT{-1, -1};
}

TEST(FullScreenDialog, TheTitleBarOkSendsIdok) {
    // A click on the OK ends the dialog with IDOK (the base's OnOK, which also reads the data back).
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    POINT at{-1, -1};
    responder.Then([&](const DialogSnapshot& d) {
        SendMessageW(GetDlgItem(d.hwnd, IDC_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Пётр"));
        at = FindCaptionOk(d.hwnd);
        LPARAM point = MAKELPARAM(at.x, at.y);
        PostMessageW(d.hwnd, WM_NCLBUTTONDOWN, HTCAPTIONOK, point);
        PostMessageW(d.hwnd, WM_NCLBUTTONUP, HTCAPTIONOK, point);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(at.x, 0) << "no title-bar OK found";
    EXPECT_EQ(dialog.m_name, L"Пётр");
}

TEST(FullScreenDialog, APressMovedOffTheOkDoesNothing) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    responder.Then([&](const DialogSnapshot& d) {
        POINT at = FindCaptionOk(d.hwnd);
        PostMessageW(d.hwnd, WM_NCLBUTTONDOWN, HTCAPTIONOK, MAKELPARAM(at.x, at.y));
        PostMessageW(d.hwnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(at.x - 60, at.y));
        PostMessageW(d.hwnd, WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(at.x - 60, at.y));
        Sleep(300);
        PostMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(FullScreenDialog, RemovingTheStyleRemovesTheTitleBarOk) {
    CProbeDlg dialog;
    testsupport::ModalResponder responder;
    POINT before{-1, -1}, after{-1, -1};
    responder.Then([&](const DialogSnapshot& d) {
        before = FindCaptionOk(d.hwnd);
        SetWindowLongW(d.hwnd, GWL_EXSTYLE, GetWindowLongW(d.hwnd, GWL_EXSTYLE) & ~WS_EX_CAPTIONOKBTN);
        after = FindCaptionOk(d.hwnd);
        PostMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GE(before.x, 0);
    EXPECT_EQ(after.x, -1);
}

}  // namespace
