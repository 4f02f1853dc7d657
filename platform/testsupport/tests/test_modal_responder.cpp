/*
 * Opens real message boxes and checks how the watcher thread answers and records them. MessageBoxW
 * blocks the test's thread until a button is pressed, so every answer has to be queued in a
 * ModalResponder before the box is opened. Afterwards the tests compare the button MessageBoxW
 * returned and the snapshots from Seen with what was shown. The last two tests expect a failure
 * instead: one for a box without an answer, one for an answer without a box.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "responder_texts.h"
#include "testsupport/modal_responder.h"

using uiauto::BoxIcon;
using testsupport::ModalResponder;

namespace {

// An id without a string leaves the zeroed buffer as it is and gives "", which the test's first
// assertion catches.
std::wstring LoadText(UINT id) {
    wchar_t buffer[512] = {};
    LoadStringW(GetModuleHandleW(nullptr), id, buffer, 512);
    return buffer;
}

struct BoxCase {
    const char* name;
    UINT type;
    int press;
    BoxIcon icon;
    // In ascending order of id, because the test sorts the ids it read before comparing: IDYES (6)
    // comes before IDNO (7).
    std::vector<int> buttons;
};

// GoogleTest finds this by argument type and names the case in its output instead of dumping the
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxAnswered : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxAnswered, RecordsWhatTheUserSawAndPressesTheNamedButton) {
    const BoxCase& c = GetParam();
    const std::wstring text = LoadText(IDS_QUESTION);
    ASSERT_EQ(text, L"Перевести документ?\r\nЭто займёт минуту.");

    ModalResponder responder;
    responder.Press(c.press);
    int result = MessageBoxW(nullptr, text.c_str(), L"VERDO Mobile", c.type);

    EXPECT_EQ(result, c.press);
    auto seen = responder.Seen();
    // Fatal, since the lines below index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].isMessageBox);
    EXPECT_EQ(seen[0].caption, L"VERDO Mobile");
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].icon, c.icon);
    std::vector<int> buttons;
    for (auto& b : seen[0].buttons) buttons.push_back(b.id);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, c.buttons);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxAnswered, testing::Values(
    BoxCase{"OkExclamation", MB_OK | MB_ICONEXCLAMATION, IDOK, BoxIcon::Exclamation, {IDOK}},
    BoxCase{"YesNoQuestion", MB_YESNO | MB_ICONQUESTION, IDNO, BoxIcon::Question, {IDYES, IDNO}},
    BoxCase{"OkCancelError", MB_OKCANCEL | MB_ICONERROR, IDCANCEL, BoxIcon::Error, {IDOK, IDCANCEL}},
    BoxCase{"OkInformation", MB_OK | MB_ICONINFORMATION, IDOK, BoxIcon::Information, {IDOK}},
    BoxCase{"OkNoIcon", MB_OK, IDOK, BoxIcon::None, {IDOK}}));

// Then and Press fill one queue, first in, first out: the first box takes the IDOK action and the
// second takes IDYES.
TEST(ModalResponder, AnswersSeveralWindowsInTurn) {
    ModalResponder responder;
    responder.Then([](const uiauto::DialogSnapshot& box) { uiauto::PressButton(box.hwnd, IDOK); });
    responder.Press(IDYES);
    MessageBoxW(nullptr, L"первое", L"VERDO Mobile", MB_OK);
    EXPECT_EQ(MessageBoxW(nullptr, L"второе", L"VERDO Mobile", MB_YESNO), IDYES);
    auto seen = responder.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, L"первое");
    EXPECT_EQ(seen[1].text, L"второе");
}

TEST(ModalResponder, AnUnexpectedWindowFailsTheTestInsteadOfHangingIt) {
    int result = 0;
    // The failure is raised on the watcher's thread, so the variant for all threads is needed. It
    // is raised before the box is dismissed, and so is recorded by the time MessageBoxW returns.
    // An MB_YESNO box has no Cancel button, which makes IDNO the first match in Dismiss.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        result = MessageBoxW(nullptr, L"Никто не ждёт", L"VERDO Mobile", MB_YESNO | MB_ICONQUESTION),
        "Никто не ждёт");
    EXPECT_EQ(result, IDNO);  // dismissed with the safest button
}

TEST(ModalResponder, AnAnswerForAWindowThatNeverCameFailsTheTest) {
    // The inner scope destroys the responder within the macro, and its destructor reports the
    // unused answer on this same thread.
    EXPECT_NONFATAL_FAILURE({
        ModalResponder responder;
        responder.Press(IDOK);
    }, "never appeared");
}

}  // namespace
