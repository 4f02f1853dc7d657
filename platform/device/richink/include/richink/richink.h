// The rich-ink control's contract, for richink.dll and for the programs that load it by name.
//
// `InitInkX` (exported by name) registers two global window classes, so that a caller creates
// them with its own instance handle:
//   "InkX"     a frame around a rich-edit control. It answers WM_GETTEXT and WM_GETTEXTLENGTH
//              itself (paragraph breaks as CR LF), returns its inner window for
//              kInkGetTextWindow, takes the view settings below, passes the edit and rich-edit
//              messages on to the text inside and holds text without a limit.
//   "richink"  the rich-edit control under the name the word processor's document window has.
// Both read Rich Text only through the control's own check: a document the check finds damaged
// or out of bounds is refused (the stream's error set, the text unchanged), any other is read in
// a rewritten, safe form.
//
// EM_STREAMIN on "InkX" reads UTF-16 text (SF_TEXT | SF_UNICODE), Rich Text (SF_RTF), and with
// kInkStreamDocument the word processor's binary document or Rich Text; anything else, or a
// damaged document, fails with the stream's error set and the text unchanged. EM_STREAMOUT writes
// Rich Text for SF_RTF and for kInkStreamDocument, every letter of every language kept.
#pragma once
#include <windows.h>

namespace richink {

inline constexpr wchar_t kInkClass[] = L"InkX";
inline constexpr wchar_t kRichInkClass[] = L"richink";
inline constexpr wchar_t kLibraryName[] = L"richink.dll";
inline constexpr char kInitInkXName[] = "InitInkX";

// Registers both classes for every module of the process; TRUE when both exist.
using PFNINITINKX = BOOL (*)();

// The inner rich-edit window of an "InkX" window (LRESULT is its HWND).
inline constexpr UINT kInkGetTextWindow = 0x614;

// The view settings the callers send to "InkX" (the result window: view mode 5, page style 0,
// wrap 1, ink layer 16, zoom lParam 100). The control takes them and answers 0; its text and
// selection stay as they were.
inline constexpr UINT kInkSetPageStyle = 0x51C;
inline constexpr UINT kInkSetInkLayer = 0x51F;
inline constexpr UINT kInkSetViewMode = 0x520;
inline constexpr UINT kInkSetZoom = 0x522;
inline constexpr UINT kInkSetWrap = 0x549;

// The stream-format flag of documents: with SF_RTF, the word processor's binary document ("{\pwi"
// files: .pwi, .psw) or Rich Text, whichever the bytes are.
inline constexpr WPARAM kInkStreamDocumentFlag = 0x800;
// The format the file translator streams documents in (the flag with SF_RTF and 0x10000).
inline constexpr DWORD kInkStreamDocument = 0x10802;

// The most Rich Text the control reads from one stream; a longer one is refused.
inline constexpr size_t kMaxRichTextBytes = 32u << 20;

}  // namespace richink
