// Property sheets in wizard mode: pages that say where Next and Back go by template id, Finish
// and Cancel that a page may refuse, the members shown again on a later activation, and a sheet
// its own OnInitDialog ends before it is shown.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "classlib/propsheet.h"
#include "classlib/ddx.h"
#include "fixture_ids.h"
#include "testsupport/modal_responder.h"
#include "uiauto/ui_driver.h"

namespace {

class CTestPage : public CPropertyPage {
public:
    explicit CTestPage(UINT templateId) : CPropertyPage(templateId) {}

    std::atomic<LRESULT> next{0}, back{0};
    std::atomic<BOOL> finish{TRUE}, cancel{TRUE};
    std::atomic<int> initDialogs{0}, activations{0}, queryCancels{0};
    CString text;  // the A page's edit (the others have none)

    BOOL OnInitDialog() override {
        ++initDialogs;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        ++activations;
        return CPropertyPage::OnSetActive();
    }
    LRESULT OnWizardNext() override { return next; }
    LRESULT OnWizardBack() override { return back; }
    BOOL OnWizardFinish() override { return finish; }
    BOOL OnQueryCancel() override {
        ++queryCancels;
        return cancel;
    }
    void DoDataExchange(CDataExchange* dx) override {
        if (GetDlgItem(IDC_WIZARD_EDIT)) DDX_Text(dx, IDC_WIZARD_EDIT, text);
    }
};

class CTestSheet : public CPropertySheet {
public:
    CTestSheet() : CPropertySheet(L"Мастер") {
        AddPage(&a);
        AddPage(&b);
        AddPage(&c);
        SetWizardMode();
    }
    BOOL OnInitDialog() override {
        CPropertySheet::OnInitDialog();
        firstPageAtInit = a.m_hWnd != nullptr;
        if (endInInit) {
            EndDialog(7);
            return FALSE;
        }
        return TRUE;
    }

    CTestPage a{IDD_WIZARD_A}, b{IDD_WIZARD_B}, c{IDD_WIZARD_C};
    bool endInInit = false;
    bool firstPageAtInit = false;
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// The name of the page the sheet shows ("" when none).
std::wstring PageName(HWND sheet) {
    HWND page = CurrentPage(sheet);
    return page ? uiauto::ReadControl(page, IDC_WIZARD_NAME) : L"";
}

bool WaitForPage(HWND sheet, const std::wstring& name) {
    for (int i = 0; i < 100; ++i) {
        if (PageName(sheet) == name) return true;
        Sleep(50);
    }
    return false;
}

void Press(HWND sheet, int button) { PostMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }

// The Finish button shown (as a last page does) and clicked.
void ClickFinish(HWND sheet) {
    PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    for (int i = 0; i < 100 && !IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)); ++i) Sleep(50);
    uiauto::Click(sheet, ID_WIZFINISH);
}

// Runs the sheet modally while `drive` works it from another thread as a user would.
template <typename Drive>
INT_PTR RunDriven(CTestSheet& sheet, Drive drive) {
    testsupport::ModalResponder responder;
    std::atomic<HWND> shown{nullptr};
    responder.Then([&](const uiauto::DialogSnapshot& d) { shown = d.hwnd; });
    std::thread driver([&] {
        for (int i = 0; i < 200 && !shown; ++i) Sleep(50);
        if (shown) drive(static_cast<HWND>(shown));
    });
    INT_PTR result = sheet.DoModal();
    driver.join();
    return result;
}

TEST(WizardSheet, PagesChooseTheirNeighboursByTemplateId) {
    CTestSheet sheet;
    sheet.a.next = IDD_WIZARD_C;  // A skips B
    sheet.c.back = IDD_WIZARD_A;
    std::wstring first, afterSkip, afterBack, afterStay, afterZero;
    INT_PTR result = RunDriven(sheet, [&](HWND hwnd) {
        first = PageName(hwnd);
        Press(hwnd, PSBTN_NEXT);
        if (WaitForPage(hwnd, L"C")) afterSkip = L"C";
        Press(hwnd, PSBTN_BACK);
        if (WaitForPage(hwnd, L"A")) afterBack = L"A";
        sheet.a.next = -1;  // stay
        Press(hwnd, PSBTN_NEXT);
        Sleep(300);
        afterStay = PageName(hwnd);
        sheet.a.next = 0;  // the next page in order
        Press(hwnd, PSBTN_NEXT);
        if (WaitForPage(hwnd, L"B")) afterZero = L"B";
        Press(hwnd, PSBTN_NEXT);
        WaitForPage(hwnd, L"C");
        ClickFinish(hwnd);
    });
    EXPECT_EQ(first, L"A");
    EXPECT_EQ(afterSkip, L"C");
    EXPECT_EQ(afterBack, L"A");
    EXPECT_EQ(afterStay, L"A");
    EXPECT_EQ(afterZero, L"B");
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_TRUE(sheet.firstPageAtInit);  // the base's set-up made the first page
    EXPECT_EQ(sheet.a.initDialogs, 1);    // once, however often it is shown
    EXPECT_EQ(sheet.a.activations, 2);  // first shown, and back from C
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(sheet.a.m_hWnd, nullptr);
}

TEST(WizardSheet, APageMayRefuseFinishAndCancel) {
    CTestSheet sheet;
    sheet.a.finish = FALSE;
    sheet.a.cancel = FALSE;
    std::wstring afterRefusedFinish, afterRefusedCancel, afterRefusedClose;
    int cancelsBeforeClose = 0, cancelsAfterClose = 0;
    INT_PTR result = RunDriven(sheet, [&](HWND hwnd) {
        ClickFinish(hwnd);
        Sleep(300);
        afterRefusedFinish = PageName(hwnd);
        Press(hwnd, PSBTN_CANCEL);
        Sleep(300);
        afterRefusedCancel = PageName(hwnd);
        cancelsBeforeClose = sheet.a.queryCancels;
        PostMessageW(hwnd, WM_CLOSE, 0, 0);  // the close box asks the page too
        Sleep(300);
        afterRefusedClose = PageName(hwnd);
        cancelsAfterClose = sheet.a.queryCancels;
        sheet.a.cancel = TRUE;
        Press(hwnd, PSBTN_CANCEL);
    });
    EXPECT_EQ(afterRefusedFinish, L"A");
    EXPECT_EQ(afterRefusedCancel, L"A");
    EXPECT_EQ(afterRefusedClose, L"A");
    EXPECT_EQ(cancelsBeforeClose, 1);
    EXPECT_EQ(cancelsAfterClose, 2);  // asked once
    EXPECT_EQ(sheet.a.queryCancels, 3);
    EXPECT_EQ(result, IDCANCEL);
}

TEST(WizardSheet, APageShowsItsMembersAgainWhenItComesBack) {
    CTestSheet sheet;
    sheet.a.text = L"Иван";
    std::wstring shownFirst, shownAgain;
    INT_PTR result = RunDriven(sheet, [&](HWND hwnd) {
        HWND page = CurrentPage(hwnd);
        shownFirst = uiauto::ReadControl(page, IDC_WIZARD_EDIT);
        SendMessageW(GetDlgItem(page, IDC_WIZARD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Пётр"));
        Press(hwnd, PSBTN_NEXT);  // leaving reads the controls
        WaitForPage(hwnd, L"B");
        SendMessageW(GetDlgItem(page, IDC_WIZARD_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"чужой"));
        Press(hwnd, PSBTN_BACK);  // coming back shows the members
        WaitForPage(hwnd, L"A");
        shownAgain = uiauto::ReadControl(page, IDC_WIZARD_EDIT);
        Press(hwnd, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shownFirst, L"Иван");
    EXPECT_EQ(shownAgain, L"Пётр");
    EXPECT_EQ(sheet.a.text, L"Пётр");
}

TEST(WizardSheet, EndedInItsOwnInitialisationItIsNeverShown) {
    CTestSheet sheet;
    sheet.endInInit = true;
    // No answer is queued: a sheet that showed would fail the test as an unexpected window.
    testsupport::ModalResponder responder;
    EXPECT_EQ(sheet.DoModal(), 7);
    EXPECT_EQ(sheet.a.queryCancels, 0);  // nobody was asked
    EXPECT_EQ(sheet.a.initDialogs, 1);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
}

}  // namespace
