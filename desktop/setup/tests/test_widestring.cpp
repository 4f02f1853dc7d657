/*
 * Checks the text class through the addresses GetString() returns as well as through the
 * characters. Equal addresses show that two objects share one buffer, and a changed address shows
 * that a writer took a buffer of its own. Direct writing goes through GetBuffer(), and
 * ReleaseBuffer() must follow it to settle the length before the object is used again. The last
 * test puts the sharing under load from several threads and then uses the same address comparison
 * to see whether the count came out right.
 */
#include <gtest/gtest.h>

#include <setup/widestring.h>

#include <classlib/exceptions.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The static object keeps the returned pointer valid after the call. Its address stands for the
// empty value that other empty strings are compared with.
const wchar_t* SharedEmpty() {
    static CWideString empty;
    return empty.GetString();
}

// Conversions from 8-bit text (the desktop's ANSI code page is 1251) and back.
TEST(WideString, ConvertsFromAndToTheAnsiCodePage) {
    // The byte strings below are written in code page 1251, so under another one the table itself
    // would be wrong; the test stops here instead of reporting each row.
    ASSERT_EQ(GetACP(), 1251u) << "the desktop is a Russian computer";
    struct Case {
        const char* ansi;
        const wchar_t* wide;
    } cases[] = {
        {"Program Files", L"Program Files"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", L"\x041F\x0440\x0438\x0432\x0435\x0442"},  // "Привет"
        {"\\\xCC\xEE\xE8 \xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB\\a.txt",
         L"\\\x041C\x043E\x0438 \x0434\x043E\x043A\x0443\x043C\x0435\x043D\x0442\x044B\\a.txt"},
        {"\xB9 5", L"\x2116 5"},  // the number sign of 1251
    };
    for (const Case& c : cases) {
        CWideString fromAnsi(c.ansi);
        EXPECT_STREQ(fromAnsi.GetString(), c.wide) << c.ansi;
        // The length counts wide units without the terminator: the number sign, a space and 5 make
        // 3.
        EXPECT_EQ(fromAnsi.GetLength(), static_cast<int>(wcslen(c.wide)));
        CWideString fromWide(c.wide);
        EXPECT_STREQ(fromWide.GetNarrow(), c.ansi);
        CWideString assigned;
        assigned = c.ansi;
        EXPECT_STREQ(assigned.GetString(), c.wide);
    }
}

TEST(WideString, EmptyAndNullTextsShareTheEmptyValue) {
    CWideString a;
    // The casts choose between the wide and the 8-bit constructor; a bare nullptr would fit both.
    CWideString b(static_cast<const wchar_t*>(nullptr));
    CWideString c(static_cast<const char*>(nullptr));
    CWideString d(L"");
    CWideString e("");
    CWideString copy(a);
    // Pointers are listed rather than objects, so the loop looks at the strings themselves and not
    // at copies of them.
    for (const CWideString* s : {&a, &b, &c, &d, &e, &copy}) {
        EXPECT_EQ(s->GetString(), SharedEmpty());
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_EQ(s->GetString()[0], L'\0');
    }
    EXPECT_STREQ(copy.GetNarrow(), "");
    // Appending nothing changes nothing, and allocates nothing.
    a += L"";
    a += static_cast<const wchar_t*>(nullptr);
    a += "";
    a += copy;
    EXPECT_EQ(a.GetString(), SharedEmpty());
}

TEST(WideString, CopiesShareUntilOneIsWritten) {
    CWideString original(L"\\Windows");
    CWideString copy(original);
    EXPECT_EQ(copy.GetString(), original.GetString());

    copy += L"\\StartUp";
    EXPECT_STREQ(original.GetString(), L"\\Windows");
    EXPECT_STREQ(copy.GetString(), L"\\Windows\\StartUp");

    CWideString third;
    third = original;
    EXPECT_EQ(third.GetString(), original.GetString());
    // Even a request for no extra room must part the sharers, since the caller may write through
    // the pointer it gets.
    wchar_t* buffer = third.GetBuffer(0);
    EXPECT_NE(buffer, original.GetString());
    buffer[1] = L'w';
    third.ReleaseBuffer();
    EXPECT_STREQ(original.GetString(), L"\\Windows");
    EXPECT_STREQ(third.GetString(), L"\\windows");

    CWideString fourth(original);
    // Assigning over a sharer lets go of the common buffer and must not write into it.
    fourth = L"other";
    EXPECT_STREQ(original.GetString(), L"\\Windows");
}

TEST(WideString, AssigningToItselfOrToASharerChangesNothing) {
    CWideString a(L"text");
    const wchar_t* before = a.GetString();
    CWideString& alias = a;
    // Here a is the only holder of its buffer. An assignment that let go of the old text before
    // taking the new one would free what it is about to take.
    a = alias;
    EXPECT_EQ(a.GetString(), before);
    CWideString b(a);
    b = a;
    a = b;
    EXPECT_EQ(a.GetString(), before);
    EXPECT_EQ(b.GetString(), before);
    EXPECT_STREQ(a.GetString(), L"text");
    // Assigning a part of its own text.
    a = L"abcdef";
    // The source points into the buffer being replaced, so the old text has to last until it has
    // been copied. Skipping two units of "abcdef" leaves "cdef".
    a = a.GetString() + 2;
    EXPECT_STREQ(a.GetString(), L"cdef");
}

TEST(WideString, AppendsEveryKindOfText) {
    CWideString path(L"\\Program Files");
    path += L'\\';
    path += "VERDO \xCC\xEE\xE1\xE0\xE9\xEB";  // "Мобайл"
    path += CWideString(L"\\x");
    // The source is also the target: if the buffer has to grow, the text must still be read from
    // the old one, and the length to append is the one from before the call.
    path += path;  // its own text
    EXPECT_STREQ(path.GetString(),
                 L"\\Program Files\\VERDO \x041C\x043E\x0431\x0430\x0439\x043B\\x"
                 L"\\Program Files\\VERDO \x041C\x043E\x0431\x0430\x0439\x043B\\x");
    CWideString a(L"ab");
    CWideString joined = a + CWideString(L"cd");
    CWideString joinedText = a + L"ef";
    EXPECT_STREQ(joined.GetString(), L"abcd");
    EXPECT_STREQ(joinedText.GetString(), L"abef");
    EXPECT_STREQ(a.GetString(), L"ab");
}

TEST(WideString, GrowsInPlaceWhileTheCapacityLasts) {
    CWideString s;
    wchar_t* buffer = s.GetBuffer(260);
    buffer[0] = L'a';
    buffer[1] = L'b';
    // ReleaseBuffer(-1) finds the length by looking for this zero, and gets 2. Without it the
    // count would run on into whatever the buffer holds.
    buffer[2] = 0;
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s.GetLength(), 2);
    const wchar_t* place = s.GetString();
    s += L"cd";
    EXPECT_EQ(s.GetString(), place) << "room for 260 units: appended in place";
    EXPECT_STREQ(s.GetString(), L"abcd");

    // Growth past the capacity: a new buffer with both parts.
    std::wstring expected = L"abcd";
    // 300 units on top of 4 make 304, past the 260 asked for, so at least one of these appends has
    // to move the text.
    for (int i = 0; i < 300; ++i) {
        s += static_cast<wchar_t>(L'a' + i % 26);
        expected += static_cast<wchar_t>(L'a' + i % 26);
    }
    EXPECT_EQ(s.GetString(), expected);
    EXPECT_EQ(s.GetLength(), static_cast<int>(expected.size()));

    // ReleaseBuffer with a length.
    s.GetBuffer(0);
    // A given length cuts the text instead of measuring it: 304 units become the first three, with
    // the end set after them.
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s.GetString(), L"abc");
}

TEST(WideString, GetAtAndFindAnswerOutsideTheText) {
    CWideString s(L"\\Storage Card\\x");
    struct Case {
        int index;
        // The text has 15 units, so 14 is the last valid index. The index just past the end, one
        // far beyond it and a negative one all answer 0.
        wchar_t unit;
    } at[] = {{0, L'\\'}, {1, L'S'}, {14, L'x'}, {15, 0}, {-1, 0}, {1000, 0}};
    for (const Case& c : at) EXPECT_EQ(s.GetAt(c.index), c.unit) << c.index;
    struct FindCase {
        const wchar_t* what;
        // The search minds case and reports the first match. An empty text is found at 0, while a
        // null one is not found at all.
        int index;
    } finds[] = {{L"Card", 9}, {L"\\", 0}, {L"\\x", 13}, {L"card", -1}, {L"", 0}, {nullptr, -1}};
    for (const FindCase& f : finds) EXPECT_EQ(s.Find(f.what), f.index);
    EXPECT_EQ(CWideString().GetAt(0), 0);
    EXPECT_EQ(CWideString().Find(L"a"), -1);
}

TEST(WideString, NarrowCopyIsRemadeOnEachCall) {
    CWideString s(L"\x041F\x0443\x0442\x044C");  // "Путь"
    const char* first = s.GetNarrow();
    EXPECT_STREQ(first, "\xCF\xF3\xF2\xFC");
    s += L"\\a";
    // The earlier pointer is not read again after this call, because the call may replace the
    // memory behind it.
    const char* second = s.GetNarrow();
    EXPECT_STREQ(second, "\xCF\xF3\xF2\xFC\\a");
    // A copy does not take the narrow copy over: each object owns its own.
    CWideString copy(s);
    EXPECT_NE(copy.GetNarrow(), second);
    EXPECT_STREQ(copy.GetNarrow(), "\xCF\xF3\xF2\xFC\\a");
}

TEST(WideString, SharedBuffersAreCountedAcrossThreads) {
    CWideString source(L"\\Windows\\AppMgr");
    const wchar_t* place = source.GetString();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each round takes two more holds on the source's buffer and drops both. A lost increment
        // could free the buffer early; a lost decrement would leave the count too high, and
        // GetBuffer(0) below would then move the text.
        threads.emplace_back([&source] {
            for (int i = 0; i < 20000; ++i) {
                CWideString copy(source);
                CWideString other;
                other = copy;
            }
        });
    }
    for (auto& t : threads) t.join();
    // Every copy has let go: the buffer is the source's alone again, so writing keeps it in place.
    EXPECT_EQ(source.GetBuffer(0), place);
    source.ReleaseBuffer();
    EXPECT_STREQ(source.GetString(), L"\\Windows\\AppMgr");
}

}  // namespace
