// The wizard's sheet and its selection pages, driven as a user drives them: the kind of
// installation and where it goes, the components it selects, the memory question, the cancel
// question, and the sheet's readme button and about item. The device is made up (no link): a card
// whose free space cannot be read is what the user sees for a card the link cannot reach.
#include <gtest/gtest.h>
#include <uiauto/ui_driver.h>

#include <string>

#include "resource.h"
#include "wizard_run.h"

namespace {

class WizardTest : public testing::Test {
protected:
    // The wizard reads these globals, and they outlive a test, so they are set again before each
    // one; the first test, for instance, ends with g_bExtraDicts at 0. The prefix "ER" gives the
    // dictionary folders their names, ER and its reverse RE.
    void SetUp() override {
        g_chPrefix[0] = 'E', g_chPrefix[1] = 'R', g_chPrefix[2] = g_chPrefix[3] = 0;
        g_bExtraDicts = 1;
    }
};

TEST_F(WizardTest, AFullInstallationSelectsTheComponentsAndChoosesItsPlace) {
    for (int extraDicts : {1, 0}) {
        SCOPED_TRACE(extraDicts);
        g_bExtraDicts = extraDicts;
        CWizardWithoutDevice wizard;
        WizardRun run;
        testsupport::ModalResponder& responder = run.responder;
        // The answer is lined up before Drive() starts, because the question comes up while the
        // script is still running.
        responder.Press(IDYES);  // the cancel question at the end
        // The script copies what it sees into these locals, and the checks follow once Drive() has
        // returned and the sheet is closed.
        std::vector<std::wstring> places;
        std::wstring need, free, backTo;
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            WaitForPage(sheet, wizard.m_pageType);
            Press(sheet, PSBTN_NEXT);  // "Полная" is chosen at first
            if (!WaitForPage(sheet, wizard.m_pageDestination)) return;
            HWND page = CurrentPage(sheet);
            places = uiauto::ReadEntries(page, IDC_MEMORY_LIST);
            need = uiauto::ReadControl(page, IDC_NEED_VALUE);
            free = uiauto::ReadControl(page, IDC_FREE_VALUE);
            Press(sheet, PSBTN_BACK);
            // The text stays empty if the first page does not come back, and the comparison below
            // then fails.
            if (WaitForPage(sheet, wizard.m_pageType)) backTo = L"type";
            // Going forward again after Back also checks that a second pass leaves the same
            // components and folders.
            Press(sheet, PSBTN_NEXT);
            WaitForPage(sheet, wizard.m_pageDestination);
            Press(sheet, PSBTN_NEXT);
            WaitForPage(sheet, wizard.m_pageConfirm);
            Press(sheet, PSBTN_CANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(places, (std::vector<std::wstring>{L"Основная память", L"Storage Card"}));
        // The made-up sizes are 1800, 2600, 2400, 900, 1000 and 300 K, 9000 in all. Without the
        // two extra dictionaries, 900 and 1000, 7100 remain.
        EXPECT_EQ(need, extraDicts ? L"9000K" : L"7100K");
        // The made-up device has 24 * 1024 * 1024 bytes free, which is 24576 K.
        EXPECT_EQ(free, L"24576K");
        EXPECT_EQ(backTo, L"type");
        // The table belongs to the wizard object, not to its windows, so it can still be read
        // after the sheet has closed.
        const ComponentEntry* c = wizard.m_pageComponents.m_table.entries;
        for (int i : {kComponentMain, kComponentXY, kComponentYX, kComponentHelp}) EXPECT_TRUE(c[i].selected) << i;
        EXPECT_EQ(c[kComponentExtraXY].selected, extraDicts != 0);
        EXPECT_EQ(c[kComponentExtraYX].selected, extraDicts != 0);
        EXPECT_STREQ(c[kComponentMain].folder, "\\Program Files\\VERDO Mobile");
        EXPECT_STREQ(c[kComponentXY].folder, "\\Program Files\\VERDO Mobile\\ER");
        EXPECT_STREQ(c[kComponentYX].folder, "\\Program Files\\VERDO Mobile\\RE");
        // An extra dictionary goes into the folder of the main one for the same direction. When
        // the extras are off, the folder stays empty as well as the selection.
        EXPECT_STREQ(c[kComponentExtraXY].folder, extraDicts ? "\\Program Files\\VERDO Mobile\\ER" : "");
        EXPECT_STREQ(c[kComponentExtraYX].folder, extraDicts ? "\\Program Files\\VERDO Mobile\\RE" : "");
        // The help does not follow the program's folder.
        EXPECT_STREQ(c[kComponentHelp].folder, "\\Windows");
    }
}

// The first page in both modes: its texts and where each choice leads.
TEST_F(WizardTest, TheKindOfInstallationDecidesTheNextPage) {
    // One row for each mode and button: the button's text and the dialog id of the page that Next
    // should lead to.
    struct Case {
        BOOL maintenance;
        int radio;  // 0 the first, 1 the second
        const wchar_t* chosen;
        LRESULT next;
    };
    const Case cases[] = {
        {FALSE, 0, L"Полная", IDD_DESTINATION},
        {FALSE, 1, L"Выборочная", IDD_COMPONENTS},
        {TRUE, 0, L"Добавить/Удалить", IDD_COMPONENTS},
        {TRUE, 1, L"Удалить всё", IDD_CONFIRM},
    };
    CWizardWithoutDevice wizard;
    WizardRun run;
    testsupport::ModalResponder& responder = run.responder;
    responder.Press(IDYES);
    std::vector<std::wstring> chosen, descriptions;
    std::vector<LRESULT> next;
    std::vector<bool> anySelected;
    INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
        WaitForPage(sheet, wizard.m_pageType);
        HWND page = CurrentPage(sheet);
        for (const Case& c : cases) {
            // Everything is selected anew for each case, so that a cleared table can only come
            // from the choice under test.
            for (ComponentEntry& entry : wizard.m_pageComponents.m_table.entries) entry.selected = true;
            // The mode is switched on the open page, so its texts must change at once and not only
            // when the page is created.
            wizard.m_pageType.SetMode(c.maintenance);
            HWND radio = GetDlgItem(page, c.radio ? IDC_TYPE_SECOND : IDC_TYPE_FIRST);
            uiauto::Click(page, c.radio ? IDC_TYPE_SECOND : IDC_TYPE_FIRST);
            // The click may be handled later than the call returns, and asking for the next page
            // too early would use the previous choice.
            WaitUntil([&] { return SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED; });
            chosen.push_back(uiauto::ReadControl(page, c.radio ? IDC_TYPE_SECOND : IDC_TYPE_FIRST));
            descriptions.push_back(uiauto::ReadControl(page, IDC_TYPE_FIRST_TEXT) + L"|" +
                                   uiauto::ReadControl(page, IDC_TYPE_SECOND_TEXT));
            // The page is asked for its answer and the script goes on with the same page, with no
            // Back between the cases. The selection is read only afterwards, since the answer to
            // Next is what clears it.
            next.push_back(AskNext(sheet, wizard.m_pageType));
            bool any = false;
            for (const ComponentEntry& entry : wizard.m_pageComponents.m_table.entries) any = any || entry.selected;
            anySelected.push_back(any);
        }
        Press(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The loop below indexes the collected lists by case, so a script that broke off must stop the
    // test here.
    ASSERT_EQ(next.size(), std::size(cases));
    const std::wstring fresh =
        L"Все компоненты программы будут установлены. Потребуется наибольшее количество свободной памяти.|"
        L"Будут установлены только необходимые компоненты программы (для опытных пользователей).";
    const std::wstring maintenance = L"Вы можете добавлять или удалять компоненты.|Удалить все компоненты.";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].chosen);
        EXPECT_EQ(chosen[i], cases[i].chosen);
        EXPECT_EQ(descriptions[i], cases[i].maintenance ? maintenance : fresh);
        EXPECT_EQ(next[i], cases[i].next);
        EXPECT_EQ(anySelected[i], !(cases[i].maintenance && cases[i].radio == 1));  // Remove all clears them
    }
}

// Main memory short of what the components need: a question, and No stays. Exactly enough asks
// nothing. A card the link cannot measure shows "неизвестный" and is not red.
TEST_F(WizardTest, TheDestinationPageAsksWhenMainMemoryIsShort) {
    struct Case {
        int freeMain;
        bool asked;
    };
    // The kit needs 9000 K. With 900 K free the page must ask; with exactly 9000 K it must not,
    // which fixes the comparison at its edge.
    for (const Case& c : {Case{900 * 1024, true}, Case{9000 * 1024, false}}) {
        SCOPED_TRACE(c.freeMain);
        CWizardWithoutDevice wizard(MadeUpDevice{c.freeMain});
        WizardRun run;
        testsupport::ModalResponder& responder = run.responder;
        std::wstring question, questionCaption;
        if (c.asked) {
            // Answers are used in the order they are lined up, so the memory question's must come
            // before the cancel question's. This one notes the texts before it clicks No.
            responder.Then([&](const uiauto::DialogSnapshot& d) {
                question = d.text;
                questionCaption = d.caption;
                uiauto::Click(d.hwnd, IDNO);
            });
        }
        responder.Press(IDYES);  // the cancel question
        // The starting values are the opposite of what is expected at the end, where that is
        // fixed, so a script that stops early cannot pass by chance.
        bool red = false, redOnCard = true, stayed = false;
        std::wstring cardFree;
        LRESULT onMain = 0, onCard = 0;
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            Press(sheet, PSBTN_NEXT);
            if (!WaitForPage(sheet, wizard.m_pageDestination)) return;
            red = wizard.m_pageDestination.m_needLabel.IsHighlighted() && wizard.m_pageDestination.m_needValue.IsHighlighted();
            HWND page = CurrentPage(sheet);
            if (c.asked) {
                Press(sheet, PSBTN_NEXT);
                // The sheet itself counts as the first dialog seen, which makes the question the
                // second.
                responder.WaitSeen(2);
                // Nothing can be waited for when the page is meant to stay, so a wrong page change
                // gets a moment to show itself.
                Sleep(200);
                stayed = CurrentPage(sheet) == page;
            } else {
                onMain = AskNext(sheet, wizard.m_pageDestination);
            }
            // Entry 0 is main memory and entry 1 the storage card.
            uiauto::Choose(page, IDC_MEMORY_LIST, 1);
            // The field may still show main memory's figure just after the choice. That is 900K in
            // one run and 9000K in the other, so the wait ends when it shows neither.
            WaitUntil([&] { return uiauto::ReadControl(page, IDC_FREE_VALUE) != L"900K" &&
                                   uiauto::ReadControl(page, IDC_FREE_VALUE) != L"9000K"; });
            cardFree = uiauto::ReadControl(page, IDC_FREE_VALUE);
            redOnCard = wizard.m_pageDestination.m_needValue.IsHighlighted();
            onCard = AskNext(sheet, wizard.m_pageDestination);
            Press(sheet, PSBTN_CANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(red, c.asked);
        EXPECT_FALSE(redOnCard);
        EXPECT_EQ(cardFree, L"<< неизвестный >>");
        EXPECT_EQ(onCard, IDD_CONFIRM);  // a card is never asked about
        // The folder is in lower case although the list shows "Storage Card": the made-up device
        // keeps the card's name as given and lowers only its folder.
        EXPECT_STREQ(wizard.m_pageComponents.m_table.entries[kComponentMain].folder, "\\storage card\\VERDO Mobile");
        EXPECT_STREQ(wizard.m_pageComponents.m_table.entries[kComponentXY].folder, "\\storage card\\VERDO Mobile\\ER");
        // The sheet and the cancel question make two; the memory question is the third. An
        // unexpected question would show here too.
        EXPECT_EQ(responder.Seen().size(), c.asked ? 3u : 2u);
        if (!c.asked) EXPECT_EQ(onMain, IDD_CONFIRM);
        if (c.asked) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(questionCaption, L"Недостаточно свободной памяти на мобильном устройстве");
            EXPECT_EQ(question, L"Недостаточно свободной памяти на мобильном устройстве.\n    Требуется: 9000 K\n"
                                L"    Доступно: 900 K\n Хотите продолжить установку?");
        }
    }
}

// Cancel asks first; No keeps the page as it was.
TEST_F(WizardTest, CancelAsksAndNoKeepsThePage) {
    CWizardWithoutDevice wizard;
    WizardRun run;
    testsupport::ModalResponder& responder = run.responder;
    // No answers the first Cancel and Yes the second, in this order; the other way round the sheet
    // would close at once.
    responder.Press(IDNO);
    responder.Press(IDYES);
    bool kept = false;
    INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
        Press(sheet, PSBTN_NEXT);
        WaitForPage(sheet, wizard.m_pageDestination);
        Press(sheet, PSBTN_CANCEL);
        responder.WaitSeen(2);
        Sleep(200);
        // The window is compared, not just the kind of page, so the page must be the very one that
        // was open before the question.
        kept = CurrentPage(sheet) == wizard.m_pageDestination.m_hWnd;
        Press(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(kept);
    std::vector<uiauto::DialogSnapshot> seen = responder.Seen();
    ASSERT_EQ(seen.size(), 3u);
    // Entry 0 is the sheet, and the two questions follow it.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(seen[i].caption, L"Установка VERDO Mobile");
        EXPECT_EQ(seen[i].text, L"Вы уверены, что хотите отменить процесс установки?");
        EXPECT_EQ(seen[i].icon, uiauto::BoxIcon::None);
        EXPECT_TRUE(seen[i].HasButton(IDYES) && seen[i].HasButton(IDNO));
    }
}

// The sheet's decoration: the readme button at the left (enabled only with readme.txt beside the
// program), the about item in the system menu, the wizard buttons kept inside the sheet.
TEST_F(WizardTest, TheSheetHasItsReadmeButtonAndAboutItem) {
    const std::string readme = std::string(GetSetupFolder().GetString()) + "\\readme.txt";
    for (bool withReadme : {false, true}) {
        SCOPED_TRACE(withReadme);
        if (withReadme) {
            // An empty file is enough, as only its presence decides whether the button is enabled.
            // It must exist before the wizard is set up.
            HANDLE file = CreateFileA(readme.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(file);
        }
        CWizardWithoutDevice wizard;
        WizardRun run;
        testsupport::ModalResponder& responder = run.responder;
        responder.Press(IDYES);
        std::wstring caption, title, aboutItem;
        // Both start as the opposite of the expected state, so they must really be read for the
        // checks to pass.
        bool enabled = !withReadme, enabledOnNextPage = !withReadme;
        RECT readmeRect{}, cancelRect{}, client{};
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            HWND button = GetDlgItem(sheet, IDC_README);
            caption = uiauto::ReadControl(sheet, IDC_README);
            title = uiauto::WindowText(sheet);
            enabled = IsWindowEnabled(button);
            Press(sheet, PSBTN_NEXT);  // the next page keeps it so
            WaitForPage(sheet, wizard.m_pageDestination);
            // The button's state may settle after the page has changed. If it never does, the wait
            // runs out and the value read next fails the check.
            WaitUntil([&] { return static_cast<bool>(IsWindowEnabled(button)) == withReadme; });
            enabledOnNextPage = IsWindowEnabled(button);
            GetWindowRect(button, &readmeRect);
            // GetWindowRect() answers in screen coordinates. Mapping the rectangle as two points
            // brings it into the sheet's own, where it can be compared with the client area.
            MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&readmeRect), 2);
            GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancelRect);
            MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&cancelRect), 2);
            GetClientRect(sheet, &client);
            wchar_t item[64] = {};
            // FALSE asks for the sheet's own copy of the system menu; TRUE would reset it and lose
            // the added item. If the item is missing, the zeroed buffer gives an empty text.
            GetMenuStringW(GetSystemMenu(sheet, FALSE), IDM_ABOUT, item, 64, MF_BYCOMMAND);
            aboutItem = item;
            Press(sheet, PSBTN_CANCEL);
        });
        // The file goes before the checks, so it does not stay beside the program for later tests.
        if (withReadme) DeleteFileA(readme.c_str());
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(title, L"Установка VERDO Mobile");
        EXPECT_EQ(caption, L"Прочитать readme");
        EXPECT_EQ(enabled, withReadme);
        EXPECT_EQ(enabledOnNextPage, withReadme);
        EXPECT_EQ(readmeRect.left, 10);
        EXPECT_EQ(readmeRect.right - readmeRect.left, 150);
        EXPECT_LE(cancelRect.right, client.right);  // moved right only as far as the buttons stay inside
        // Starting at 10 and 150 wide, the readme button ends at 160, so Cancel may not begin left
        // of that.
        EXPECT_LE(readmeRect.right, cancelRect.left);
        EXPECT_EQ(aboutItem, L"&О мастере установки...");
    }
}

}  // namespace
