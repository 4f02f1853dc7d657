// CArray and its common forms: order of elements through inserts and removals, copies.
#include <gtest/gtest.h>

#include <string>

#include "classlib/collections.h"
#include "uiauto/window_reader.h"

namespace {

// The comma goes before each element but the first, so an empty list gives an empty string.
std::string Joined(const CStringArray& list) {
    std::string result;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) result += (i ? "," : "") + uiauto::Narrow(list[i].GetString());
    return result;
}

// Appends without clearing first, and returns the same list.
CStringArray& Fill(CStringArray& list, std::initializer_list<const wchar_t*> items) {
    for (auto item : items) list.Add(item);
    return list;
}

TEST(StringArray, KeepsOrderThroughInsertsAndRemovals) {
    CStringArray list;
    EXPECT_EQ(list.Add(L"b"), 0);
    EXPECT_EQ(list.Add(CString(L"d")), 1);
    list.InsertAt(0, L"a");
    // Index 2 holds "d" by now, so "c" goes in before it.
    list.InsertAt(2, L"c");
    list.InsertAt(4, L"e");  // at the end
    EXPECT_EQ(Joined(list), "a,b,c,d,e");
    EXPECT_EQ(list.GetSize(), 5);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetUpperBound(), 4);

    // The third argument is a count: two copies go in before "b".
    list.InsertAt(1, L"x", 2);
    EXPECT_EQ(Joined(list), "a,x,x,b,c,d,e");
    list.RemoveAt(1, 2);
    list.RemoveAt(4);
    EXPECT_EQ(Joined(list), "a,b,c,d");

    list.SetAt(0, L"A");
    list[1] = L"B";
    list.ElementAt(2) += L"!";
    EXPECT_EQ(Joined(list), "A,B,c!,d");
    EXPECT_EQ(list.GetAt(3), L"d");

    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(StringArray, InsertsAnElementOfItself) {
    CStringArray list;
    Fill(list, {L"a", L"b", L"c", L"d"});  // full to its first capacity: the insert moves it
    // The argument refers into the list's own storage, so its value has to survive the shifting of
    // elements: "d" must arrive in front, not whatever sits at index 3 by then.
    list.InsertAt(0, list[3]);
    list.Add(list[0]);
    EXPECT_EQ(Joined(list), "d,a,b,c,d,d");
}

TEST(StringArray, CopiesAndAppends) {
    CStringArray source, target;
    Fill(source, {L"1", L"2"});
    Fill(target, {L"old"});
    target.Copy(source);
    EXPECT_EQ(Joined(target), "1,2");
    // Append returns the index of the first element it added, here the old size.
    EXPECT_EQ(target.Append(source), 2);
    EXPECT_EQ(Joined(target), "1,2,1,2");
    target[0] = L"changed";
    EXPECT_EQ(Joined(source), "1,2");  // the copy is its own
    // Copying a list onto itself must keep the elements; emptying the target first would lose
    // them.
    target.Copy(target);
    EXPECT_EQ(Joined(target), "changed,2,1,2");
}

TEST(StringArray, GrowsToManyElements) {
    CStringArray list;
    for (int i = 0; i < 5000; ++i) {
        CString item;
        item.Format(L"%d", i);
        list.Add(item);
    }
    // The last 1000 elements move down by 4000 places, so "4000" lands at index 0 and "4999" at
    // 999.
    list.RemoveAt(0, 4000);
    EXPECT_EQ(list.GetSize(), 1000);
    EXPECT_EQ(list[0], L"4000");
    EXPECT_EQ(list[999], L"4999");
}

struct Span {
    int start, length;
};

TEST(Array, HoldsPlainRecordsPointersAndWords) {
    CArray<Span, const Span&> spans;
    spans.Add({0, 3});
    spans.InsertAt(0, {7, 1});
    spans.ElementAt(1).length = 9;
    EXPECT_EQ(spans[0].start, 7);
    EXPECT_EQ(spans.GetAt(1).length, 9);

    int a = 1, b = 2;
    CPtrArray pointers;
    pointers.Add(&a);
    pointers.Add(&b);
    // Only the stored address goes; a and b are locals that the array doesn't own.
    pointers.RemoveAt(0);
    EXPECT_EQ(pointers[0], &b);

    CWordArray words;
    words.Add(5);
    words.Add(6);
    // The largest WORD value: it must come back unsigned, not as -1.
    words.InsertAt(1, 0xFFFF);
    EXPECT_EQ(words.GetSize(), 3);
    EXPECT_EQ(words[1], 0xFFFF);
    EXPECT_EQ(words[2], 6);
}

}  // namespace
