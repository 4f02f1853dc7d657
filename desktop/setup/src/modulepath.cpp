/*
 * Keeps a path together with its folder, file name, title and extension, and rebuilds the full
 * path whenever a setter changes one part.
 */
#include "setup/modulepath.h"

#include <classlib/exceptions.h>

// Without a backslash ReverseFind gives -1, so the folder is empty and the whole text is the file
// name.
CModulePath::CModulePath(const char* fullPath) : m_fullPath(fullPath) {
    int slash = m_fullPath.ReverseFind('\\');
    m_folder = m_fullPath.Left(slash + 1);
    m_fileName = m_fullPath.Mid(slash + 1);
    SplitFileName();
}

void CModulePath::SplitFileName() {
    int dot = m_fileName.ReverseFind('.');
    // "a.b.dll" splits into "a.b" and "dll"; a leading dot starts no extension, so ".cfg" is all
    // title.
    if (dot > 0) {
        m_title = m_fileName.Left(dot);
        m_extension = m_fileName.Mid(dot + 1);
    } else {
        m_title = m_fileName;
        m_extension.Empty();
    }
}

CStringA CModulePath::SetFolder(const char* folder) {
    if (!folder || !*folder) AfxThrowInvalidArgException();
    m_folder = folder;
    if (m_folder[m_folder.GetLength() - 1] != '\\') m_folder += "\\";
    m_fullPath = m_folder + m_fileName;
    return m_fullPath;
}

CStringA CModulePath::SetFileName(const char* fileName) {
    m_fileName = fileName;
    SplitFileName();
    m_fullPath = m_folder + m_fileName;
    return m_fullPath;
}

CStringA CModulePath::FromModule(HMODULE module) {
    char name[MAX_PATH + 1] = {};
    GetModuleFileNameA(module, name, MAX_PATH);
    CModulePath found(name);
    // SetFolder throws on an empty folder, so this also happens when the module's path could not
    // be obtained.
    SetFolder(found.GetFolder().GetString());
    return SetFileName(found.GetFileName().GetString());
}

CStringA CModulePath::FromModuleName(const char* moduleName) {
    return FromModule(GetModuleHandleA(moduleName && *moduleName ? moduleName : nullptr));
}
