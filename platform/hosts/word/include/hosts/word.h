// The device's word processor as its imitation ("pword.exe") shows itself to other programs.
//
// Main window: class "Worker", title "Pocket Word" on systems below 5.0; class "WordPad", title
// "Word Mobile" from 5.0. Its first child is the formatting bar (class "ToolbarWindow32", id 971
// up to 4.20 and 13057 from 4.21), its next sibling the document: class "richink", id 525 below
// 5.0; class "RICHEDIT50W", id 151 from 5.0. The document copies its selection to the clipboard
// on WM_COPY (nothing when the selection is empty), answers WM_GETTEXT with its whole text
// (paragraphs ending in CR LF) and takes a new text with WM_SETTEXT.
//
// The menu bar along the bottom of the screen is the window SHFindMenuBar finds; its first child
// holds the bar's buttons: from 5.0 the soft keys "Правка" and "Меню", below 5.0 the menus "Файл"
// and "Правка". Each menu is a popup owned by the main window. The file menu ("Меню" from 5.0,
// "Файл" below) is announced to the main window with WM_INITMENUPOPUP whose lParam's low word is
// kFileMenuAnnounce before it opens (the one popup the word processor lets others add to).
//
// Documents: the word processor's own (".pwi", read by the rich-ink control) and Rich Text
// (".rtf"); both are saved as the rich-ink control writes documents (Rich Text). Command line:
// the document to open.
#pragma once

namespace hosts::word {

inline constexpr wchar_t kMainClassBelow50[] = L"Worker";
inline constexpr wchar_t kMainTitleBelow50[] = L"Pocket Word";
inline constexpr wchar_t kMainClassFrom50[] = L"WordPad";
inline constexpr wchar_t kMainTitleFrom50[] = L"Word Mobile";

inline constexpr int kFormatBarId420 = 971;  // up to 4.20
inline constexpr int kFormatBarId = 13057;   // from 4.21
inline constexpr int kDocumentIdBelow50 = 525;
inline constexpr int kDocumentIdFrom50 = 151;
inline constexpr wchar_t kDocumentClassBelow50[] = L"richink";
inline constexpr wchar_t kDocumentClassFrom50[] = L"RICHEDIT50W";

inline constexpr unsigned kFileMenuAnnounce = 400;

// The bar's buttons (ids of its first child's buttons, sent to the bar as WM_COMMAND).
inline constexpr int kBarEdit = 40001;  // "Правка", every version
inline constexpr int kBarFile = 40002;  // "Меню" from 5.0, "Файл" below

// The formatting bar's buttons.
inline constexpr int kFormatBold = 42001;
inline constexpr int kFormatItalic = 42002;
inline constexpr int kFormatUnderline = 42003;

// The word processor's own menu commands.
inline constexpr int kCommandNew = 41001;
inline constexpr int kCommandOpen = 41002;
inline constexpr int kCommandSave = 41003;
inline constexpr int kCommandSaveAs = 41004;
inline constexpr int kCommandClose = 41005;
inline constexpr int kCommandUndo = 41011;
inline constexpr int kCommandCut = 41012;
inline constexpr int kCommandCopy = 41013;
inline constexpr int kCommandPaste = 41014;
inline constexpr int kCommandSelectAll = 41015;

}  // namespace hosts::word
