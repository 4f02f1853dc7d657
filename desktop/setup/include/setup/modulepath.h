// CModulePath: the path of a program module split into folder (ending with "\"), file name, title
// (the name without its extension) and extension (without the dot), rebuilt when the folder or
// the file name is replaced. The installer finds files that ship beside it this way:
//
//   CModulePath path;
//   path.FromModuleName("");                  // the running program
//   CStringA cab = path.SetFileName("pverdo.cab");
//
// All texts are 8-bit (the desktop's ANSI code page).
#pragma once
#include <windows.h>

#include <classlib/string.h>

class CModulePath {
public:
    CModulePath() = default;
    // Folder: up to and including the last "\" (empty without one); file name: the rest. The
    // title and extension split at the file name's last "." when that is not its first character.
    explicit CModulePath(const char* fullPath);

    // An empty folder throws CInvalidArgException*; "\" is added unless the folder ends with one.
    CStringA SetFolder(const char* folder);
    CStringA SetFileName(const char* fileName);
    // The file of `module` (at most MAX_PATH characters): folder and file name taken from it.
    CStringA FromModule(HMODULE module);
    // The module of that name already loaded, or the running program for an empty name.
    CStringA FromModuleName(const char* moduleName);

    const CStringA& GetFullPath() const { return m_fullPath; }
    const CStringA& GetFolder() const { return m_folder; }
    const CStringA& GetTitle() const { return m_title; }
    const CStringA& GetExtension() const { return m_extension; }
    const CStringA& GetFileName() const { return m_fileName; }

private:
    void SplitFileName();

    CStringA m_fullPath;
    CStringA m_folder;
    CStringA m_title;
    CStringA m_extension;
    CStringA m_fileName;
};
