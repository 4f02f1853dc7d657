// The device's mail client as its imitation ("tmail.exe") shows itself to other programs.
//
// Main window: class "Inbox.MainWnd". Its children, in this order: the folder choice (a drop-down
// list of the message store's folders, id kFolderBoxId), the message list (id kListId, a list
// box: one entry per message of the chosen folder, its text the message's subject, oldest first)
// and the status bar ("msctls_statusbar32", the folder and its number of messages). The list is
// read again from the store when a folder is chosen and whenever the main window is activated;
// the folders when the main window is activated and when the folder choice drops down.
//
// Enter in the message list (WM_KEYDOWN VK_RETURN, also sent by another program) or a double tap
// on an entry opens the selected message in the message view before the message returns; with
// no message selected nothing opens. The view is a top-level window of class "Dialog": the sender
// line (kViewSenderId, each sender followed by ";"), the subject (kViewSubjectId), the time it was
// delivered (kViewMarkerId) and the body (kViewBodyId, WM_GETTEXT gives it whole). WM_CLOSE (or
// Escape, or its close box) closes it; one view is open at a time.
//
// A slow device: when the environment variable kViewDelayVariable holds a number of milliseconds,
// Enter opens the view that much later (after the key's message has returned).
//
// Command line: the folder to show first ("Drafts\VERDO"); without one, the Inbox.
#pragma once

namespace hosts::mail {

inline constexpr wchar_t kMainClass[] = L"Inbox.MainWnd";
inline constexpr wchar_t kMainTitle[] = L"Сообщения";
inline constexpr int kFolderBoxId = 101;
inline constexpr int kListId = 100;
inline constexpr int kStatusBarId = 102;

inline constexpr wchar_t kViewClass[] = L"Dialog";
inline constexpr int kViewBodyId = 32909;
inline constexpr int kViewMarkerId = 33100;
inline constexpr int kViewSubjectId = 33089;
inline constexpr int kViewSenderId = 33085;

inline constexpr wchar_t kViewDelayVariable[] = L"SUITE_MAIL_VIEW_DELAY";

}  // namespace hosts::mail
