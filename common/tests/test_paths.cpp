/*
 * Checks the path helpers on tables of literal paths, and the file test on a real file in the
 * temporary folder. The string helpers need no file to exist: they go by separators, dots and
 * length alone. Both "\" and "/" count as separators, and the tables fix how empty, root and drive
 * paths come out.
 */
#include <gtest/gtest.h>

#include "common/paths.h"

namespace {

TEST(Paths, AddBackslashAndAppend) {
    // An empty path stays empty, because adding a backslash would turn it into the root. A closing
    // "/" is enough and gets no second separator.
    struct Case { const wchar_t* path; const wchar_t* added; } cases[] = {
        {L"", L""}, {L"\\Windows", L"\\Windows\\"}, {L"\\Windows/", L"\\Windows/"}, {L"\\x\\", L"\\x\\"},
    };
    for (const Case& c : cases) {
        CString p(c.path);
        AddBackslash(p);
        EXPECT_EQ(p, CString(c.added)) << c.path;
    }
    struct Append { const wchar_t* path; const wchar_t* result; } appends[] = {
        {L"", L"a.dll"}, {L"\\x", L"\\x\\a.dll"}, {L"\\x\\", L"\\x\\a.dll"},
    };
    for (const Append& c : appends) {
        CString p(c.path);
        EXPECT_EQ(AppendToPath(p, L"a.dll"), CString(c.result));
        // AppendToPath changes its argument and also returns the result; CombinePath below returns
        // the same text but leaves its argument alone.
        EXPECT_EQ(p, CString(c.result));
        CString q(c.path);
        EXPECT_EQ(CombinePath(q, L"a.dll"), CString(c.result));
        EXPECT_EQ(q, CString(c.path));  // unchanged
    }
}

TEST(Paths, StripBackslash) {
    // A separator is not always removed: the paths of three characters or fewer keep theirs, and
    // so does the longer one that starts with a drive.
    struct Case { const wchar_t* path; const wchar_t* result; } cases[] = {
        {L"\\dir\\sub\\", L"\\dir\\sub"}, {L"\\", L"\\"}, {L"C:\\", L"C:\\"}, {L"C:\\dir\\", L"C:\\dir\\"},
        {L"\\a\\", L"\\a\\"}, {L"ab/", L"ab/"}, {L"\\dir/", L"\\dir"}, {L"\\dir", L"\\dir"}, {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripBackslash(CString(c.path)), CString(c.result)) << c.path;
}

TEST(Paths, SplittingAPath) {
    // The last dot decides: "a.b.txt" gives the title "a.b" and the extension "txt", in the case
    // as written. A path that ends in a separator gives four empty parts, the folder included.
    struct Case { const wchar_t* path; const wchar_t* name; const wchar_t* ext; const wchar_t* title; const wchar_t* folder; } cases[] = {
        {L"\\My Documents\\a.b.txt", L"a.b.txt", L"txt", L"a.b", L"\\My Documents\\"},
        {L"a.txt", L"a.txt", L"txt", L"a", L""},
        {L"\\dir\\", L"", L"", L"", L""},
        {L"", L"", L"", L"", L""},
        {L"\\d\\a.b.TXT", L"a.b.TXT", L"TXT", L"a.b", L"\\d\\"},
        {L"\\d\\readme", L"readme", L"", L"readme", L"\\d\\"},  // no dot: the whole name
        {L"\\d\\e\\a.txt", L"a.txt", L"txt", L"a", L"\\d\\e\\"},
        {L"\\d/e/f.rtf", L"f.rtf", L"rtf", L"f", L"\\d/e/"},
        {L"\\d\\name.", L"name.", L"", L"name", L"\\d\\"},
    };
    for (const Case& c : cases) {
        CString p(c.path);
        EXPECT_EQ(GetFileNameFromPath(p), CString(c.name)) << c.path;
        EXPECT_EQ(GetFileExtension(p), CString(c.ext)) << c.path;
        EXPECT_EQ(GetFileTitleFromPath(p), CString(c.title)) << c.path;
        EXPECT_EQ(GetFolderFromPath(p), CString(c.folder)) << c.path;
    }
}

TEST(Paths, FileExistsOnlyForAFileThatOpens) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    CString path = CombinePath(CString(temp), L"exists-probe.txt");
    DeleteFileW(path);
    EXPECT_FALSE(FileExists(path));
    HANDLE held = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);  // no sharing
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The file is there, but the open handle shares nothing, so a second open fails and the answer
    // is FALSE.
    EXPECT_FALSE(FileExists(path));
    CloseHandle(held);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(temp));  // a folder is no file
    DeleteFileW(path);
}

}  // namespace
