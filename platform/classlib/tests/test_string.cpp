// CStringT in both widths: what callers rely on, including the clamping of odd arguments.
#include <gtest/gtest.h>

#include <string>

#include "classlib/string.h"
#include "fixture_ids.h"
#include "uiauto/window_reader.h"

namespace {

// An ASCII text in the width under test.
template <typename Ch>
CStringT<Ch> S(const char* ascii) {
    // The cast copies the character code unchanged, so the input must stay within 7-bit ASCII: a
    // char above 0x7F may be negative and would become an unrelated wchar_t.
    CStringT<Ch> result;
    for (; *ascii; ++ascii) result += static_cast<Ch>(*ascii);
    return result;
}

// What a string holds, as UTF-8 (ASCII texts read the same in both widths), for messages.
std::string Text(const CStringW& s) { return uiauto::Narrow(s.GetString()); }
// The narrow text goes out byte for byte with no conversion, so it reads as UTF-8 only while it is
// ASCII.
std::string Text(const CStringA& s) { return s.GetString(); }

// Each TYPED_TEST below is compiled once for wchar_t and once for char, with TypeParam as the
// character type. The fixture is a dependent base class there, so its members have to be reached
// through this-> or TestFixture.
template <typename Ch>
class StringOps : public testing::Test {
protected:
    using Str = CStringT<Ch>;
    static Str s(const char* ascii) { return S<Ch>(ascii); }
};
using Widths = testing::Types<wchar_t, char>;
TYPED_TEST_SUITE(StringOps, Widths);

TYPED_TEST(StringOps, ConstructsCopiesAndAssigns) {
    using Str = typename TestFixture::Str;
    Str empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetString()[0], 0);  // an empty string still reads as ""

    Str a = this->s("hello");
    Str copy(a);
    copy.SetAt(0, 'j');
    EXPECT_EQ(Text(a), "hello");  // copies are independent
    EXPECT_EQ(Text(copy), "jello");

    // The casts give each argument the width under test. Pointer and count take a prefix,
    // character and count repeat the character, and a null pointer is accepted as an empty text.
    EXPECT_EQ(Text(Str(a.GetString(), 3)), "hel");
    EXPECT_EQ(Text(Str(static_cast<TypeParam>('x'), 3)), "xxx");
    EXPECT_EQ(Text(Str(static_cast<const TypeParam*>(nullptr))), "");

    // The cast does what std::move would. Only the target is checked, so nothing is promised about
    // what copy holds afterwards.
    Str moved(static_cast<Str&&>(copy));
    EXPECT_EQ(Text(moved), "jello");
    a = a;
    EXPECT_EQ(Text(a), "hello");
    // The source points into the string's own buffer, so the assignment must not free or overwrite
    // that text before it has been copied: "hello" from index 2 is "llo".
    a = a.GetString() + 2;  // a piece of itself
    EXPECT_EQ(Text(a), "llo");
    a = static_cast<TypeParam>('z');
    EXPECT_EQ(Text(a), "z");
    a.Empty();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetString()[0], 0);
}

TYPED_TEST(StringOps, ReadsAndWritesCharacters) {
    auto a = this->s("abc");
    EXPECT_EQ(a.GetAt(1), 'b');
    EXPECT_EQ(a[2], 'c');
    a.SetAt(1, 'X');
    EXPECT_EQ(Text(a), "aXc");
}

// One row serves three calls with the same count. first matters to Mid alone.
struct PieceCase {
    const char* name;
    int first, count;  // count < -100: Mid(first) without a count
    const char* mid;
    const char* left;   // Left(count)
    const char* right;  // Right(count)
};

TYPED_TEST(StringOps, TakesPiecesClampedToTheText) {
    // A negative start is moved to 0 without shortening the count: Mid(-2, 3) gives "abc", not
    // "a". A count beyond the end takes what there is, and a negative one takes nothing.
    const PieceCase cases[] = {
        {"inside", 2, 3, "cde", "abc", "efg"},
        {"to the end", 4, 10, "efg", "abcdefg", "abcdefg"},
        {"zero count", 3, 0, "", "", ""},
        {"negative count", 1, -1, "", "", ""},
        {"negative start", -2, 3, "abc", "abc", "efg"},
        {"start past the end", 9, 2, "", "ab", "fg"},
        {"no count", 5, -1000, "fg", "", ""},
    };
    auto text = this->s("abcdefg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a count has to leave here, because its left and right columns hold no
        // real expectation.
        if (c.count < -100) {
            EXPECT_EQ(Text(text.Mid(c.first)), c.mid);
            continue;
        }
        EXPECT_EQ(Text(text.Mid(c.first, c.count)), c.mid);
        EXPECT_EQ(Text(text.Left(c.count)), c.left);
        EXPECT_EQ(Text(text.Right(c.count)), c.right);
    }
}

TYPED_TEST(StringOps, FindsCharactersAndTexts) {
    auto text = this->s("one two one");
    // found is an index into the whole text, not an offset from start. The words begin at 0, 4 and
    // 8, so "one" searched from 1 is found at 8, and from 9 not at all. An empty text is found at
    // start itself, and a negative start means 0.
    struct Case {
        const char* what;
        int start;
        int found;
    } const cases[] = {
        {"one", 0, 0}, {"one", 1, 8}, {"one", 9, -1}, {"two", 0, 4},
        {"e t", 0, 2}, {"none", 0, -1}, {"", 3, 3}, {"one", -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " from " + std::to_string(c.start));
        EXPECT_EQ(text.Find(this->s(c.what).GetString(), c.start), c.found);
    }
    EXPECT_EQ(text.Find('o'), 0);
    EXPECT_EQ(text.Find('o', 1), 6);
    EXPECT_EQ(text.Find('x'), -1);
    // A start beyond the end is an ordinary miss and must not read past the text.
    EXPECT_EQ(text.Find('o', 100), -1);
    EXPECT_EQ(text.ReverseFind('o'), 8);
    EXPECT_EQ(text.ReverseFind('x'), -1);
    // The order within the set does not matter: 'w' is listed first, but 't' at 4 comes before 'w'
    // at 5 in the text.
    EXPECT_EQ(text.FindOneOf(this->s("wt").GetString()), 4);
    EXPECT_EQ(text.FindOneOf(this->s("xyz").GetString()), -1);
}

TYPED_TEST(StringOps, ReplacesRemovesInsertsAndDeletes) {
    auto text = this->s("a-b-c");
    // Replace and Remove return how many places they changed, whereas Insert and Delete return the
    // new length.
    EXPECT_EQ(text.Replace('-', '+'), 2);
    EXPECT_EQ(Text(text), "a+b+c");

    // An empty to deletes every match. An empty from matches nothing, so the text stays and the
    // count is 0; treating it as a match at each position would never advance.
    struct Case {
        const char *text, *from, *to, *result;
        int count;
    } const cases[] = {
        {"a.b.c", ".", "::", "a::b::c", 2},
        {"aaa", "a", "aa", "aaaaaa", 3},  // what was put in is not searched again
        {"abcabc", "bc", "", "aa", 2},
        {"abc", "x", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = this->s(c.text);
        EXPECT_EQ(s.Replace(this->s(c.from).GetString(), this->s(c.to).GetString()), c.count);
        EXPECT_EQ(Text(s), c.result);
    }

    text = this->s("a b  c ");
    EXPECT_EQ(text.Remove(' '), 4);
    EXPECT_EQ(Text(text), "abc");

    // Two characters go in before index 1, so the length returned is 3 + 2 = 5.
    EXPECT_EQ(text.Insert(1, this->s("XY").GetString()), 5);
    EXPECT_EQ(Text(text), "aXYbc");
    EXPECT_EQ(text.Insert(99, 'Z'), 6);  // past the end: appended
    EXPECT_EQ(text.Insert(-3, 'W'), 7);  // before the start: prepended
    EXPECT_EQ(Text(text), "WaXYbcZ");

    // Index 1 and count 3 take "aXY" out of "WaXYbcZ", which leaves 4 characters.
    EXPECT_EQ(text.Delete(1, 3), 4);
    EXPECT_EQ(Text(text), "WbcZ");
    // Only "cZ" is left from index 2, so the count of 50 is cut to 2. Without a count, as in the
    // next call, one character goes.
    EXPECT_EQ(text.Delete(2, 50), 2);
    EXPECT_EQ(Text(text), "Wb");
    EXPECT_EQ(text.Delete(0), 1);
    EXPECT_EQ(Text(text), "b");
}

TYPED_TEST(StringOps, TrimsWhiteSpaceOrGivenCharacters) {
    auto text = this->s(" \t\r\n text here \r\n");
    // Trimming changes the string itself, so each form gets its own copy.
    auto left = text, right = text, both = text;
    EXPECT_EQ(Text(left.TrimLeft()), "text here \r\n");
    EXPECT_EQ(Text(right.TrimRight()), " \t\r\n text here");
    EXPECT_EQ(Text(both.Trim()), "text here");

    auto quoted = this->s("\"\"path\"");
    EXPECT_EQ(Text(quoted.Trim('"')), "path");
    auto mixed = this->s("-+-x-+");
    // The argument is a set of characters, not a prefix: "-+-" goes although the set is written
    // "+-". The next call works on the "x-+" left by this one.
    EXPECT_EQ(Text(mixed.TrimLeft(this->s("+-").GetString())), "x-+");
    EXPECT_EQ(Text(mixed.TrimRight(this->s("+-").GetString())), "x");
    auto all = this->s("   ");
    EXPECT_TRUE(all.Trim().IsEmpty());
}

TYPED_TEST(StringOps, ComparesByCharacterCode) {
    auto abc = this->s("abc");
    // Only the sign of the result counts. When one text is the beginning of the other, the longer
    // one is greater.
    EXPECT_EQ(abc.Compare(this->s("abc").GetString()), 0);
    EXPECT_LT(abc.Compare(this->s("abd").GetString()), 0);
    EXPECT_GT(abc.Compare(this->s("ab").GetString()), 0);
    EXPECT_GT(abc.Compare(this->s("ABC").GetString()), 0);  // lower case sorts after upper
    EXPECT_EQ(abc.CompareNoCase(this->s("AbC").GetString()), 0);
    EXPECT_LT(abc.CompareNoCase(this->s("ABD").GetString()), 0);
    EXPECT_GT(abc.CompareNoCase(this->s("AB").GetString()), 0);

    EXPECT_TRUE(abc == this->s("abc"));
    // The pointer comes from a temporary string, which lives until the end of the full expression,
    // so it is valid for this comparison.
    EXPECT_TRUE(abc == this->s("abc").GetString());
    EXPECT_TRUE(this->s("abc").GetString() == abc);
    EXPECT_TRUE(abc != this->s("abC"));
    EXPECT_TRUE(abc < this->s("b"));
    EXPECT_TRUE(this->s("b") > abc);
}

TYPED_TEST(StringOps, JoinsTexts) {
    using Str = typename TestFixture::Str;
    Str a = this->s("ab"), b = this->s("cd");
    EXPECT_EQ(Text(a + b), "abcd");
    EXPECT_EQ(Text(a + b.GetString()), "abcd");
    EXPECT_EQ(Text(a.GetString() + b), "abcd");
    EXPECT_EQ(Text(a + static_cast<TypeParam>('!')), "ab!");
    EXPECT_EQ(Text(static_cast<TypeParam>('!') + a), "!ab");
    a += b;
    a += static_cast<TypeParam>('-');
    a += a;  // itself
    // By now a is "abcd-abcd-", and index 8 points at its last two characters, "d-". Growing the
    // buffer must not lose them before they are appended.
    a += a.GetString() + 8;  // a piece of itself
    EXPECT_EQ(Text(a), "abcd-abcd-d-");
    Str big;
    for (int i = 0; i < 1000; ++i) big += this->s("0123456789");
    EXPECT_EQ(big.GetLength(), 10000);
    // The last '9' is at 9999 with nothing after it, so there is no match. From 10 the match at 19
    // spans two appended pieces, which shows they join without a gap.
    EXPECT_EQ(big.Find(this->s("90").GetString(), 9990), -1);
    EXPECT_EQ(big.Find(this->s("90").GetString(), 10), 19);
}

TYPED_TEST(StringOps, ChangesCaseOfLatinLetters) {
    auto text = this->s("Mixed Case 123");
    auto upper = text, lower = text;
    EXPECT_EQ(Text(upper.MakeUpper()), "MIXED CASE 123");
    EXPECT_EQ(Text(lower.MakeLower()), "mixed case 123");
}

TYPED_TEST(StringOps, FormatsAndAppendsFormatted) {
    using Str = typename TestFixture::Str;
    Str text;
    // %s stands for a text in the string's own width, so format and argument must match. The
    // precision in %.2u pads 3 to "03".
    text.Format(this->s("%d|%u|%.2u|%s").GetString(), -5, 7u, 3u, this->s("txt").GetString());
    EXPECT_EQ(Text(text), "-5|7|03|txt");
    text.AppendFormat(this->s("+%c").GetString(), static_cast<TypeParam>('q'));
    EXPECT_EQ(Text(text), "-5|7|03|txt+q");
    Str name = this->s("name");
    text.Format(this->s("[%s]").GetString(), name);  // a string object goes in as its text
    EXPECT_EQ(Text(text), "[name]");
    text.Format(this->s("%0600d").GetString(), 42);  // longer than any first guess
    EXPECT_EQ(text.GetLength(), 600);
    EXPECT_EQ(Text(text.Right(3)), "042");
    // An empty format replaces the 600 characters with nothing instead of leaving them.
    text.Format(this->s("").GetString());
    EXPECT_TRUE(text.IsEmpty());
}

TYPED_TEST(StringOps, LendsItsBuffer) {
    auto text = this->s("keep");
    TypeParam* buffer = text.GetBuffer(100);
    EXPECT_EQ(buffer[0], 'k');  // the text so far is in the buffer
    for (int i = 0; i < 99; ++i) buffer[i] = static_cast<TypeParam>('a' + i % 26);
    buffer[99] = 0;
    // With no argument the length is measured up to the first zero, so the writer must have put
    // one in: at index 99 here, and at index 3 below, which cuts the text to "abc".
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 99);
    buffer = text.GetBuffer();
    buffer[3] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(Text(text), "abc");
    text.GetBuffer(10);
    // A given length is taken as it is, without a search for a zero: "abc" becomes "ab".
    text.ReleaseBuffer(2);
    EXPECT_EQ(Text(text), "ab");

    typename TestFixture::Str set;
    buffer = set.GetBufferSetLength(3);
    buffer[0] = 'x', buffer[1] = 'y', buffer[2] = 'z';
    set.ReleaseBuffer(3);
    EXPECT_EQ(Text(set), "xyz");
}

TYPED_TEST(StringOps, RunningOutOfMemoryThrowsTheMemoryException) {
    typename TestFixture::Str text;
    bool thrown = false;
    try {
        // The exception is thrown as a pointer, and the catcher must end it with Delete. The
        // request has to fail before the string is altered.
        text.GetBuffer(0x7FFFFFFF);
    } catch (CMemoryException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(text.IsEmpty());  // the string is as it was
}

// --- what only one width does ---

TEST(WideString, FoldsCyrillicCase) {
    // Ё and ё lie outside the contiguous Unicode range of the other Russian letters, so folding by
    // one fixed offset would miss them.
    CStringW text = L"Перевод Текста ёЁ";
    CStringW upper = text, lower = text;
    EXPECT_STREQ(upper.MakeUpper().GetString(), L"ПЕРЕВОД ТЕКСТА ЁЁ");
    EXPECT_STREQ(lower.MakeLower().GetString(), L"перевод текста ёё");
    EXPECT_EQ(text.CompareNoCase(L"ПЕРЕВОД текста Ёё"), 0);
}

TEST(WideString, FormatsWideTexts) {
    CStringW text;
    text.Format(L"file:%s#%s", L"\\My Documents\\файл.htm", L"якорь");
    EXPECT_STREQ(text.GetString(), L"file:\\My Documents\\файл.htm#якорь");
}

TEST(NarrowString, FoldsCaseInTheSystemCodePage) {
    ASSERT_EQ(GetACP(), 1251u);  // the device's code page
    CStringA text = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет"
    // In this code page these capitals are 0x20 below their small letters: F0 becomes D0.
    // MakeLower then starts from the capitals, so the first letter turns small too, CF to EF.
    EXPECT_STREQ(text.MakeUpper().GetString(), "\xCF\xD0\xC8\xC2\xC5\xD2");
    EXPECT_STREQ(text.MakeLower().GetString(), "\xEF\xF0\xE8\xE2\xE5\xF2");
}

TEST(StringTable, ReadsTheProgramsStringTable) {
    CString text;
    ASSERT_TRUE(text.LoadString(IDS_GREETING));
    EXPECT_STREQ(text.GetString(), L"Привет от программы");
    ASSERT_TRUE(text.LoadString(IDS_LONG));
    // The text is longer than 256 characters, so a load through a fixed buffer of that size would
    // cut off the ending checked next.
    EXPECT_GT(text.GetLength(), 256);
    EXPECT_EQ(text.Right(9), L"двадцать.");

    // The same resource, read into a narrow string, arrives converted to the system code page.
    CStringA narrow;
    ASSERT_TRUE(narrow.LoadString(IDS_GREETING));
    EXPECT_STREQ(narrow.GetString(), "\xCF\xF0\xE8\xE2\xE5\xF2 \xEE\xF2 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB");
}

TEST(StringTable, AMissingStringLeavesTheTextAlone) {
    CString text = L"before";
    EXPECT_FALSE(text.LoadString(IDS_ONLY_LIBRARY));  // only the test library has it
    EXPECT_STREQ(text.GetString(), L"before");
}

}  // namespace
