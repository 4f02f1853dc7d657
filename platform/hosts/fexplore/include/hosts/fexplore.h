// The device's file explorer as its imitation ("fexplore.exe") shows itself to other programs.
//
// Main window: class "Explore", title "Проводник". It shows the folder it lists (item kFolderId,
// a label) and that folder's files (item kFileListId, a list box, one file name per entry, sorted).
// A tap and hold on a file, or the menu key with a file selected (WM_CONTEXTMENU at -1, -1 from
// the list), opens the file's menu: the extensions registered for the file's type come first
// (the type is the default value of HKEY_CLASSES_ROOT ".<extension>"), then a separator and the
// explorer's own "Копировать" (which puts the file's path on the clipboard as text). Each extension
// gets the selection as its site (IObjectWithSite): the site answers IID_IDataObject, whose
// CF_HDROP data lists the chosen file. A chosen extension item goes to that extension's
// InvokeCommand (verb: the item's offset from the first identifier it was given).
//
// Command line: the folder to list (a device path); without one, "\My Documents".
#pragma once

namespace hosts::fexplore {

inline constexpr wchar_t kMainClass[] = L"Explore";
inline constexpr wchar_t kMainTitle[] = L"Проводник";
inline constexpr int kFolderId = 100;
inline constexpr int kFileListId = 101;
inline constexpr int kCommandCopy = 42001;
// The identifiers the explorer offers its extensions: each its own range from here on.
inline constexpr unsigned kFirstExtensionId = 0x6000;
inline constexpr unsigned kExtensionIdSpan = 0x100;

}  // namespace hosts::fexplore
