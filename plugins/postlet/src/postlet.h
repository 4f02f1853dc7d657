// The mail plug-in's own pieces, shared by its sources.
#pragma once
#include <windows.h>

#include "attach/host_attach.h"
#include "classlib/string.h"

// Runs a command of the button's menu (1, 3, 4, 5) for the current host window; any other
// identifier does nothing.
void OnPluginCommand(int command);

// The mail client's message view: the first of the top-level windows of class "Dialog" (at most
// eight, from the first one FindWindow gives) that holds the body and marker items.
HWND FindMessageView();
// Opens the message selected in the host's message list in the mail client's view and reads its
// body, subject and sender line; the view is closed again. FALSE when there is no host window,
// no list, or no view opened (nothing selected).
BOOL ReadOpenMessage(const HostFindRecord* record, CString* body, CString* sender, CString* subject);
// Stores a new message with these texts in the store's Drafts\VERDO folder (made when missing)
// through the device's messaging library. S_OK, or the failing call's HRESULT (negative).
HRESULT StoreTranslatedMessage(LPCWSTR sender, LPCWSTR subject, LPCWSTR body, LPCWSTR messageClass);
