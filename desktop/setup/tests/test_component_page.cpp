// The component page driven as a user drives it: the tree of components with its check boxes
// (mouse and space bar), the rules between the components, the memory the selection needs in
// main memory and on a card, the folder edit, and what Next does with the selection. The device
// is the made-up one of wizard_fixture.h: 24 MB free, components of 1800, 2600, 2400, 900, 1000
// and 300 K.
#include <gtest/gtest.h>
#include <uiauto/tree_view.h>

#include <set>
#include <string>
#include <vector>

#include "resource.h"
#include "wizard_run.h"

namespace {

const std::wstring kMain = L"Основные файлы";
const std::wstring kER = L"VERDO Mobile ER-компоненты";
const std::wstring kRE = L"VERDO Mobile RE-компоненты";
const std::wstring kExtraER = L"Дополнительные словари для ER-направления";
const std::wstring kExtraRE = L"Дополнительные словари для RE-направления";
const std::wstring kHelp = L"Справка";

using Labels = std::set<std::wstring>;

// What the page shows.
struct PageView {
    std::vector<uiauto::TreeViewEntry> tree;
    std::wstring folder, mainNeed, cardNeed, free, cpu, os;
    bool folderReadOnly = false;

    Labels Ticked() const {
        Labels ticked;
        for (const uiauto::TreeViewEntry& entry : tree)
            if (entry.checkState == 2) ticked.insert(entry.text);
        return ticked;
    }
};

PageView Look(HWND page) {
    PageView view;
    view.tree = uiauto::ReadTreeView(GetDlgItem(page, IDC_TREE));
    view.folder = uiauto::ReadControl(page, IDC_FOLDER);
    view.mainNeed = uiauto::ReadControl(page, IDC_MAIN_NEED);
    view.cardNeed = uiauto::ReadControl(page, IDC_CARD_NEED);
    view.free = uiauto::ReadControl(page, IDC_MAIN_FREE);
    view.cpu = uiauto::ReadControl(page, IDC_CPU);
    view.os = uiauto::ReadControl(page, IDC_OS);
    view.folderReadOnly = (GetWindowLongW(GetDlgItem(page, IDC_FOLDER), GWL_STYLE) & ES_READONLY) != 0;
    return view;
}

// From the first page to the component page: "Выборочная" on a fresh device, "Добавить/Удалить"
// (the first choice) in maintenance.
bool OpenComponentPage(HWND sheet, CWizardWithoutDevice& wizard) {
    if (!WaitForPage(sheet, wizard.m_pageType)) return false;
    if (!wizard.m_pageType.m_bMaintenance) {
        HWND page = CurrentPage(sheet);
        uiauto::Click(page, IDC_TYPE_SECOND);
        WaitUntil([&] { return SendMessageW(GetDlgItem(page, IDC_TYPE_SECOND), BM_GETCHECK, 0, 0) == BST_CHECKED; });
    }
    Press(sheet, PSBTN_NEXT);
    return WaitForPage(sheet, wizard.m_pageComponents);
}

int CheckState(HWND tree, const std::wstring& label) {
    std::vector<uiauto::TreeViewEntry> entries = uiauto::ReadTreeView(tree);
    const uiauto::TreeViewEntry* entry = uiauto::FindTreeEntry(entries, label);
    return entry ? entry->checkState : -1;
}

// A click on the label's check box; waits until the box has flipped.
bool TapBox(HWND page, const std::wstring& label) {
    HWND tree = GetDlgItem(page, IDC_TREE);
    std::vector<uiauto::TreeViewEntry> entries = uiauto::ReadTreeView(tree);
    const uiauto::TreeViewEntry* entry = uiauto::FindTreeEntry(entries, label);
    if (!entry) return false;
    const int before = entry->checkState;
    if (!uiauto::TapTreeCheckBox(tree, entry->item)) return false;
    return WaitUntil([&] { return CheckState(tree, label) != before; });
}

// A click on the label's text: the item becomes the selected one.
bool SelectItem(HWND page, const std::wstring& label) {
    HWND tree = GetDlgItem(page, IDC_TREE);
    std::vector<uiauto::TreeViewEntry> entries = uiauto::ReadTreeView(tree);
    const uiauto::TreeViewEntry* entry = uiauto::FindTreeEntry(entries, label);
    if (!entry || !uiauto::TapTreeItem(tree, entry->item)) return false;
    return WaitUntil([&] {
        std::vector<uiauto::TreeViewEntry> now = uiauto::ReadTreeView(tree);
        const uiauto::TreeViewEntry* e = uiauto::FindTreeEntry(now, label);
        return e && e->selected;
    });
}

class ComponentPageTest : public testing::Test {
protected:
    void SetUp() override {
        g_chPrefix[0] = 'E', g_chPrefix[1] = 'R', g_chPrefix[2] = g_chPrefix[3] = 0;
        g_bExtraDicts = 1;
    }

    // Runs the wizard of `device` to the component page, does `steps` there, then cancels (the
    // question answered Yes after the answers the test queued).
    template <typename Steps>
    void OnComponentPage(MadeUpDevice device, Steps steps) {
        CWizardWithoutDevice wizard(device);
        WizardRun run;
        run.responder.Press(IDYES);
        bool opened = false;
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            opened = OpenComponentPage(sheet, wizard);
            if (opened) steps(sheet, CurrentPage(sheet), wizard, run.responder);
            Press(sheet, PSBTN_CANCEL);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(result, IDCANCEL);
    }
};

// A fresh custom installation: every component the kit offers, ticked, under its parent; the
// main total is their sum (all in main memory), nothing on a card.
TEST_F(ComponentPageTest, AFreshCustomInstallationStartsWithEveryComponentTicked) {
    struct Case {
        int extraDicts;
        std::vector<std::pair<std::wstring, int>> tree;  // label and level, in the tree's order
        std::wstring mainNeed;
    };
    const Case cases[] = {
        {1, {{kMain, 0}, {kER, 1}, {kExtraER, 2}, {kRE, 1}, {kExtraRE, 2}, {kHelp, 1}}, L" 9000 K"},
        {0, {{kMain, 0}, {kER, 1}, {kRE, 1}, {kHelp, 1}}, L" 7100 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extraDicts);
        g_bExtraDicts = c.extraDicts;
        PageView view;
        ComponentTable table;
        OnComponentPage({}, [&](HWND, HWND page, CWizardWithoutDevice& wizard, testsupport::ModalResponder&) {
            view = Look(page);
            table = wizard.m_pageComponents.m_table;
        });
        std::vector<std::pair<std::wstring, int>> shown;
        for (const uiauto::TreeViewEntry& entry : view.tree) {
            shown.emplace_back(entry.text, entry.level);
            EXPECT_EQ(entry.checkState, 2) << uiauto::Narrow(entry.text);
            EXPECT_EQ(entry.selected, entry.text == kMain) << uiauto::Narrow(entry.text);
        }
        EXPECT_EQ(shown, c.tree);
        EXPECT_EQ(view.mainNeed, c.mainNeed);
        EXPECT_EQ(view.cardNeed, L" 0 K");
        EXPECT_EQ(view.free, L" 24576 K");
        EXPECT_EQ(view.folder, L"\\Program Files\\VERDO Mobile");
        EXPECT_FALSE(view.folderReadOnly);
        EXPECT_EQ(view.cpu, L"XScale\\ARM");
        EXPECT_EQ(view.os, L"5.1");
        EXPECT_STREQ(table.entries[kComponentYX].folder, "\\Program Files\\VERDO Mobile\\RE");
        EXPECT_STREQ(table.entries[kComponentExtraXY].folder, "\\Program Files\\VERDO Mobile\\ER");
        EXPECT_STREQ(table.entries[kComponentHelp].folder, "\\Windows");
    }
}

// Clicks on the boxes, one after the other, from a fresh custom installation (all ticked): the
// boxes ticked afterwards and the main total. The main files carry everything; an extra
// dictionary carries its direction.
TEST_F(ComponentPageTest, ClicksOnTheBoxesFollowTheRulesBetweenTheComponents) {
    struct Case {
        const char* what;
        std::vector<std::wstring> clicks;
        Labels ticked;
        std::wstring mainNeed;
    };
    const Case cases[] = {
        {"main files off: everything off", {kMain}, {}, L" 0 K"},
        {"any component on: the main files too", {kMain, kHelp}, {kMain, kHelp}, L" 2100 K"},
        {"a direction off: its extra dictionaries too", {kER}, {kMain, kRE, kExtraRE, kHelp}, L" 5500 K"},
        {"extra dictionaries on: their direction and the main files", {kMain, kExtraER}, {kMain, kER, kExtraER}, L" 5300 K"},
        {"extra dictionaries off: the direction stays", {kExtraRE}, {kMain, kER, kExtraER, kRE, kHelp}, L" 8000 K"},
        {"a direction on again: without its extra dictionaries", {kER, kER}, {kMain, kER, kRE, kExtraRE, kHelp}, L" 8100 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageView view;
        bool tapped = true;
        OnComponentPage({}, [&](HWND, HWND page, CWizardWithoutDevice&, testsupport::ModalResponder&) {
            for (const std::wstring& label : c.clicks) tapped = TapBox(page, label) && tapped;
            view = Look(page);
        });
        EXPECT_TRUE(tapped);
        EXPECT_EQ(view.Ticked(), c.ticked);
        EXPECT_EQ(view.mainNeed, c.mainNeed);
        EXPECT_EQ(view.cardNeed, L" 0 K");
    }
}

// The space bar on the selected item changes its box as a click does, with the same rules.
TEST_F(ComponentPageTest, TheSpaceBarWorksLikeAClick) {
    PageView view;
    bool selected = false, flipped = false;
    OnComponentPage({}, [&](HWND, HWND page, CWizardWithoutDevice&, testsupport::ModalResponder&) {
        selected = SelectItem(page, kER);
        HWND tree = GetDlgItem(page, IDC_TREE);
        uiauto::PressTreeSpace(tree);
        flipped = WaitUntil([&] { return CheckState(tree, kER) == 1; });
        Sleep(200);  // anything else the key would do
        view = Look(page);
    });
    EXPECT_TRUE(selected);
    EXPECT_TRUE(flipped);
    EXPECT_EQ(view.Ticked(), (Labels{kMain, kRE, kExtraRE, kHelp}));
    EXPECT_EQ(view.mainNeed, L" 5500 K");
}

// Folders typed for the main files: a folder on card 1 or 2 (its name followed by "\" or "/", in
// any letter case) moves their size from the main total to the card total; anything else,
// the third card included, is main memory.
TEST_F(ComponentPageTest, ATypedFolderOnACardMovesTheSizeToTheCardTotal) {
    struct Step {
        const wchar_t* typed;
        const wchar_t* mainNeed;
        const wchar_t* cardNeed;
    };
    const Step steps[] = {
        {L"\\Storage Card\\VERDO Mobile", L" 7200 K", L"1800 K"},
        {L"\\STORAGE CARD/x", L" 7200 K", L"1800 K"},  // card to card: nothing moves
        {L"\\Storage Cardx\\y", L" 9000 K", L"0 K"},
        {L"\\SD Card\\x", L" 7200 K", L"1800 K"},       // the second card
        {L"\\Flash\\x", L" 9000 K", L"0 K"},            // the third card is not looked at
    };
    MadeUpDevice device;
    device.card2 = "SD Card";
    device.card3 = "Flash";
    std::vector<std::pair<std::wstring, std::wstring>> totals;
    CStringA kept;
    OnComponentPage(device, [&](HWND, HWND page, CWizardWithoutDevice& wizard, testsupport::ModalResponder&) {
        for (const Step& step : steps) {
            uiauto::Type(page, IDC_FOLDER, step.typed);
            totals.emplace_back(uiauto::ReadControl(page, IDC_MAIN_NEED), uiauto::ReadControl(page, IDC_CARD_NEED));
        }
        kept = wizard.m_pageComponents.m_table.entries[kComponentMain].folder;
    });
    ASSERT_EQ(totals.size(), std::size(steps));
    for (size_t i = 0; i < totals.size(); ++i) {
        SCOPED_TRACE(uiauto::Narrow(steps[i].typed));
        EXPECT_EQ(totals[i].first, steps[i].mainNeed);
        EXPECT_EQ(totals[i].second, steps[i].cardNeed);
    }
    EXPECT_STREQ(kept, "\\Flash\\x");
}

// A direction's folder on a card takes its extra dictionaries along; unticking a component on a
// card takes its size off the card total. The folder edit follows the selected item and is
// read-only for the extra dictionaries and the help; it takes at most 50 characters.
TEST_F(ComponentPageTest, TheFolderEditFollowsTheSelectedComponent) {
    struct Seen {
        std::wstring folder;
        bool readOnly;
    };
    std::vector<Seen> seen;
    std::wstring afterMove, cardAfterMove, cardAfterUntick, longFolder;
    ComponentTable table;
    OnComponentPage({}, [&](HWND, HWND page, CWizardWithoutDevice& wizard, testsupport::ModalResponder&) {
        auto see = [&](const std::wstring& label) {
            SelectItem(page, label);
            PageView view = Look(page);
            seen.push_back({view.folder, view.folderReadOnly});
        };
        see(kER);
        uiauto::Type(page, IDC_FOLDER, L"\\Storage Card\\VERDO Mobile\\ER");
        afterMove = uiauto::ReadControl(page, IDC_MAIN_NEED);
        cardAfterMove = uiauto::ReadControl(page, IDC_CARD_NEED);
        see(kExtraER);
        see(kHelp);
        see(kRE);
        TapBox(page, kExtraER);
        cardAfterUntick = uiauto::ReadControl(page, IDC_CARD_NEED);
        see(kMain);
        uiauto::Type(page, IDC_FOLDER, std::wstring(60, L'a'));
        longFolder = uiauto::ReadControl(page, IDC_FOLDER);
        table = wizard.m_pageComponents.m_table;
    });
    const Seen expected[] = {
        {L"\\Program Files\\VERDO Mobile\\ER", false},
        {L"\\Storage Card\\VERDO Mobile\\ER", true},
        {L"\\Windows", true},
        {L"\\Program Files\\VERDO Mobile\\RE", false},
        {L"\\Program Files\\VERDO Mobile", false},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].folder, expected[i].folder);
        EXPECT_EQ(seen[i].readOnly, expected[i].readOnly);
    }
    EXPECT_EQ(afterMove, L" 5500 K");       // 2600 K and 900 K went to the card
    EXPECT_EQ(cardAfterMove, L"3500 K");
    EXPECT_EQ(cardAfterUntick, L"2600 K");  // the extra dictionaries are on the card too
    EXPECT_EQ(longFolder, std::wstring(50, L'a'));
    EXPECT_STREQ(table.entries[kComponentXY].folder, "\\Storage Card\\VERDO Mobile\\ER");
    EXPECT_STREQ(table.entries[kComponentExtraXY].folder, "\\Storage Card\\VERDO Mobile\\ER");
}

// Maintenance: the installed components start ticked, the totals at 0, and an installed
// component's folder (here on the card) cannot be changed. What Next does with each selection.
TEST_F(ComponentPageTest, MaintenanceStartsFromWhatIsInstalled) {
    struct Case {
        const char* what;
        std::vector<std::wstring> clicks;
        std::wstring mainNeed, cardNeed;
        bool refused;  // "Не выбрано ни одного направления перевода."
        std::wstring summary;
    };
    const Case cases[] = {
        {"nothing changed", {}, L" 0 K", L" 0 K", false, L""},
        {"the only direction removed", {kER}, L" 0 K", L"-3500 K", true, L""},
        {"a direction added", {kRE}, L" 2400 K", L" 0 K", false,
         L"\r\nБудут установлены следующие компоненты:\r\n - VERDO Mobile RE-компоненты\r\n"},
        {"everything removed", {kMain}, L" -300 K", L"-5300 K", false,
         L"\r\nСледующие компоненты будут удалены:\r\n - Основные файлы\r\n - VERDO Mobile ER-компоненты\r\n"
         L" - Дополнительные словари для ER-направления\r\n - Справка\r\n"},
    };
    MadeUpDevice device;
    for (int c : {kComponentMain, kComponentXY, kComponentExtraXY, kComponentHelp}) device.installed[c] = 1;
    device.installedFolder[kComponentMain] = "\\Storage Card\\VERDO Mobile";
    device.installedFolder[kComponentXY] = "\\Storage Card\\VERDO Mobile\\ER";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWizardWithoutDevice wizard(device);
        WizardRun run;
        if (c.refused) run.responder.Press(IDOK);
        run.responder.Press(IDYES);
        PageView start, view;
        bool onConfirm = false, stayed = false;
        std::wstring summary;
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            if (!OpenComponentPage(sheet, wizard)) return;
            HWND page = CurrentPage(sheet);
            start = Look(page);
            for (const std::wstring& label : c.clicks) TapBox(page, label);
            view = Look(page);
            Press(sheet, PSBTN_NEXT);
            if (c.refused) {
                run.responder.WaitSeen(2);
                Sleep(200);
                stayed = CurrentPage(sheet) == page;
            } else if ((onConfirm = WaitForPage(sheet, wizard.m_pageConfirm))) {
                summary = uiauto::ReadControl(CurrentPage(sheet), IDC_SUMMARY);
            }
            Press(sheet, PSBTN_CANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(start.Ticked(), (Labels{kMain, kER, kExtraER, kHelp}));
        EXPECT_EQ(start.mainNeed, L" 0 K");
        EXPECT_EQ(start.cardNeed, L" 0 K");
        EXPECT_EQ(start.folder, L"\\Storage Card\\VERDO Mobile");
        EXPECT_TRUE(start.folderReadOnly);
        EXPECT_EQ(view.mainNeed, c.mainNeed);
        EXPECT_EQ(view.cardNeed, c.cardNeed);
        std::vector<uiauto::DialogSnapshot> seen = run.responder.Seen();
        if (c.refused) {
            EXPECT_TRUE(stayed);
            ASSERT_GE(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, L"Не выбрано ни одного направления перевода.\nВыберите хотя бы одно направление перевода.");
            EXPECT_EQ(seen[1].caption, L"Не выбраны направления перевода");
            EXPECT_EQ(seen[1].icon, uiauto::BoxIcon::Error);
        } else {
            EXPECT_TRUE(onConfirm);  // no memory question: nothing or less is needed
            EXPECT_EQ(summary, c.summary);
            EXPECT_EQ(seen.size(), 2u);
        }
    }
}

// Next with more than main memory holds: the memory question; No stays, Yes goes on. The selected
// flags are the boxes as they are.
TEST_F(ComponentPageTest, NextAsksWhenMainMemoryIsShort) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CWizardWithoutDevice wizard(MadeUpDevice{900 * 1024});
        WizardRun run;
        std::wstring question, caption;
        run.responder.Then([&](const uiauto::DialogSnapshot& d) {
            question = d.text;
            caption = d.caption;
            uiauto::Click(d.hwnd, answer);
        });
        run.responder.Press(IDYES);
        bool stayed = false, onConfirm = false;
        INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
            if (!OpenComponentPage(sheet, wizard)) return;
            HWND page = CurrentPage(sheet);
            TapBox(page, kHelp);
            Press(sheet, PSBTN_NEXT);
            run.responder.WaitSeen(2);
            if (answer == IDNO) {
                Sleep(200);
                stayed = CurrentPage(sheet) == page;
            } else {
                onConfirm = WaitForPage(sheet, wizard.m_pageConfirm);
            }
            Press(sheet, PSBTN_CANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(caption, L"Недостаточно свободной памяти на мобильном устройстве");
        EXPECT_EQ(question, L"Недостаточно свободной памяти на мобильном устройстве.\n    Требуется: 8700 K\n"
                            L"    Доступно: 900 K\n Хотите продолжить установку?");
        EXPECT_EQ(stayed, answer == IDNO);
        EXPECT_EQ(onConfirm, answer == IDYES);
        const ComponentEntry* entries = wizard.m_pageComponents.m_table.entries;
        for (int c = 0; c < kComponentCount; ++c) EXPECT_EQ(entries[c].selected, c != kComponentHelp) << c;
    }
}

// Back goes to the first page. A folder typed here stays what the page shows and what the run
// uses, also after the destination page of a full installation put its own folders in between.
TEST_F(ComponentPageTest, ATypedFolderSurvivesAWalkThroughTheOtherPages) {
    CWizardWithoutDevice wizard;
    WizardRun run;
    run.responder.Press(IDYES);
    bool backToType = false, backHere = false;
    std::wstring shown, mainNeed;
    CStringA inTable, onDestination;
    INT_PTR result = run.Drive(wizard, [&](HWND sheet) {
        if (!OpenComponentPage(sheet, wizard)) return;
        HWND page = CurrentPage(sheet);
        uiauto::Type(page, IDC_FOLDER, L"\\Storage Card\\Mine");
        Press(sheet, PSBTN_BACK);
        backToType = WaitForPage(sheet, wizard.m_pageType);
        HWND type = CurrentPage(sheet);
        uiauto::Click(type, IDC_TYPE_FIRST);  // Full: the destination page sets the folders
        WaitUntil([&] { return SendMessageW(GetDlgItem(type, IDC_TYPE_FIRST), BM_GETCHECK, 0, 0) == BST_CHECKED; });
        Press(sheet, PSBTN_NEXT);
        WaitForPage(sheet, wizard.m_pageDestination);
        Press(sheet, PSBTN_NEXT);
        WaitForPage(sheet, wizard.m_pageConfirm);
        onDestination = wizard.m_pageComponents.m_table.entries[kComponentMain].folder;
        Press(sheet, PSBTN_BACK);
        WaitForPage(sheet, wizard.m_pageDestination);
        Press(sheet, PSBTN_BACK);
        WaitForPage(sheet, wizard.m_pageType);
        backHere = OpenComponentPage(sheet, wizard);
        shown = uiauto::ReadControl(page, IDC_FOLDER);
        mainNeed = uiauto::ReadControl(page, IDC_MAIN_NEED);
        inTable = wizard.m_pageComponents.m_table.entries[kComponentMain].folder;
        Press(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(backToType);
    EXPECT_TRUE(backHere);
    EXPECT_STREQ(onDestination, "\\Program Files\\VERDO Mobile");
    EXPECT_EQ(shown, L"\\Storage Card\\Mine");
    EXPECT_STREQ(inTable, "\\Storage Card\\Mine");
    EXPECT_EQ(mainNeed, L" 7200 K");
}

}  // namespace
