/*
 * Checks how CModulePath cuts a path into folder, file name, title and extension, and how it joins
 * the parts again after one is replaced. A table covers the cutting, while the later tests chain
 * calls on one object, so an expectation there depends on the calls before it. The last test
 * compares the results with what Windows itself reports for the running program and the system
 * folder.
 */
#include <gtest/gtest.h>

#include <setup/modulepath.h>

#include <classlib/exceptions.h>

namespace {

// The folder keeps its trailing backslash, so folder plus file name gives the full path back. The
// extension follows the last dot, but a leading dot starts no extension: "file.tar.gz" gives
// "file.tar" and "gz", ".profile" is all title.
TEST(ModulePath, SplitsAFullPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* title;
        const char* extension;
    } cases[] = {
        {"C:\\Setup\\setup.exe", "C:\\Setup\\", "setup.exe", "setup", "exe"},
        {"C:\\Kit\\file.tar.gz", "C:\\Kit\\", "file.tar.gz", "file.tar", "gz"},
        {"C:\\Users\\.profile", "C:\\Users\\", ".profile", ".profile", ""},
        {"C:\\Kit\\README", "C:\\Kit\\", "README", "README", ""},
        {"C:\\Kit\\name.", "C:\\Kit\\", "name.", "name", ""},
        {"setup.ini", "", "setup.ini", "setup", "ini"},
        {"C:\\Kit\\", "C:\\Kit\\", "", "", ""},
        {"C:\\\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0\\\xF4\xE0\xE9\xEB.cab", "C:\\\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0\\",
         "\xF4\xE0\xE9\xEB.cab", "\xF4\xE0\xE9\xEB", "cab"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CModulePath path(c.path);
        EXPECT_STREQ(path.GetFullPath().GetString(), c.path);
        EXPECT_STREQ(path.GetFolder().GetString(), c.folder) << c.path;
        EXPECT_STREQ(path.GetFileName().GetString(), c.fileName) << c.path;
        EXPECT_STREQ(path.GetTitle().GetString(), c.title) << c.path;
        EXPECT_STREQ(path.GetExtension().GetString(), c.extension) << c.path;
    }
}

TEST(ModulePath, RebuildsAfterAPartIsReplaced) {
    CModulePath path("C:\\Setup\\setup.exe");
    EXPECT_STREQ(path.SetFileName("pverdo.cab").GetString(), "C:\\Setup\\pverdo.cab");
    EXPECT_STREQ(path.GetTitle().GetString(), "pverdo");
    EXPECT_STREQ(path.GetExtension().GetString(), "cab");
    // A missing backslash is added and an existing one is not doubled, so both spellings of a
    // folder work.
    EXPECT_STREQ(path.SetFolder("D:\\Kit").GetString(), "D:\\Kit\\pverdo.cab");
    EXPECT_STREQ(path.SetFolder("E:\\").GetString(), "E:\\pverdo.cab");
    EXPECT_STREQ(path.SetFileName("README").GetString(), "E:\\README");
    EXPECT_STREQ(path.GetTitle().GetString(), "README");
    EXPECT_STREQ(path.GetExtension().GetString(), "");
    EXPECT_STREQ(path.GetFullPath().GetString(), "E:\\README");
}

TEST(ModulePath, AnEmptyFolderIsRefused) {
    CModulePath path("C:\\Setup\\setup.exe");
    bool thrown = false;
    try {
        path.SetFolder("");
    } catch (CInvalidArgException* e) {
        thrown = true;
        // The exception is caught by pointer, so the handler has to release it.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_STREQ(path.GetFullPath().GetString(), "C:\\Setup\\setup.exe");
}

TEST(ModulePath, FindsFilesBesideTheRunningProgram) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // The range ends one past the last backslash, which keeps it in the folder.
    std::string folder(program, strrchr(program, '\\') + 1);

    CModulePath path;
    // An empty module name stands for the running program.
    EXPECT_STREQ(path.FromModuleName("").GetString(), program);
    EXPECT_EQ(std::string(path.SetFileName("pverdo.cab").GetString()), folder + "pverdo.cab");

    CModulePath kernel;
    std::string kernelPath = kernel.FromModuleName("kernel32.dll").GetString();
    EXPECT_STRCASEEQ(kernel.GetFileName().GetString(), "kernel32.dll");
    EXPECT_STRCASEEQ(kernel.GetTitle().GetString(), "kernel32");
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_STRCASEEQ(kernel.GetFolder().GetString(), (std::string(system) + "\\").c_str());
}

}  // namespace
