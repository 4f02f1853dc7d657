// The device's message store: the folders and messages of the mail client, kept as files, and
// the device's messaging library "cemapi.dll" (in \Windows) through which programs reach them.
//
// Files. The store lives in the folder kDefaultRoot of the device (another folder when the
// environment variable kRootVariable names one). Each mail folder is a folder of files under it
// ("Inbox", "Drafts", "Drafts\VERDO"); its comment is the UTF-8 file kFolderInfoFile in it. Each
// message is one file "<number>.msg" (numbers rise in the order messages are first saved): UTF-8
// lines "message 1", then one line per property, "<tag, 8 hex digits> <value>" (PT_LONG decimal,
// PT_UNICODE with "\\", "\n" and "\r" escaped, PT_SYSTIME and PT_BINARY as hex). A message file is
// written whole under another name and then renamed, so a reader never sees half a message.
// The default folders (kDefaultFolders) are made when the store is first opened.
//
// Messaging library. MAPILogonEx (no window, profile, password or flags needed) gives a session;
// its OpenMsgStore with no entry id opens the default store. The store answers GetProps with
// PR_CE_IPM_DRAFTS_ENTRYID (the Drafts folder's entry id, PT_BINARY) and PR_DISPLAY_NAME_W, and
// OpenEntry with the folder or message of an entry id. A folder answers GetProps (PR_ENTRYID,
// PR_DISPLAY_NAME_W, PR_COMMENT_W), CreateFolder (FOLDER_GENERIC; MAPI_UNICODE for wide names;
// OPEN_IF_EXISTS opens a folder of that name, without it such a folder is MAPI_E_COLLISION),
// CreateMessage and OpenEntry. A message answers GetProps, SetProps (PT_LONG, PT_UNICODE,
// PT_SYSTIME and PT_BINARY values; any other type refuses the whole call with
// MAPI_E_INVALID_TYPE and sets nothing), OpenProperty of PR_BODY_W (an IStream: MAPI_CREATE
// starts an empty body, MAPI_MODIFY allows writing; Commit puts what was written, up to a
// terminating zero, into the message's body) and SaveChanges. A new or changed message reaches
// the store only through SaveChanges: a message released unsaved leaves nothing behind. Buffers
// the library returns are freed with MAPIFreeBuffer. Anything else answers MAPI_E_NO_SUPPORT.
#pragma once
#include <windows.h>
#include <mapix.h>
#include <mapicode.h>
#include <mapitags.h>

#include <map>
#include <string>
#include <vector>

// The Drafts folder's entry id, a property of the device's message store.
#ifndef PR_CE_IPM_DRAFTS_ENTRYID
#define PR_CE_IPM_DRAFTS_ENTRYID PROP_TAG(PT_BINARY, 0x8104)
#endif

namespace mailstore {

inline constexpr wchar_t kDefaultRoot[] = L"\\Windows\\Messaging";
inline constexpr wchar_t kRootVariable[] = L"SUITE_MAIL_STORE";
inline constexpr wchar_t kFolderInfoFile[] = L"folder.info";
inline constexpr wchar_t kInbox[] = L"Inbox";
inline constexpr wchar_t kDrafts[] = L"Drafts";
inline constexpr const wchar_t* kDefaultFolders[] = {L"Inbox", L"Outbox", L"Drafts", L"Sent Items", L"Deleted Items"};

// The store's folder on the device.
std::wstring Root();

// One property's value; which member holds it follows PROP_TYPE of its tag.
struct Value {
    ULONG number = 0;          // PT_LONG
    std::wstring text;         // PT_UNICODE
    FILETIME time{};           // PT_SYSTIME
    std::vector<BYTE> bytes;   // PT_BINARY
};

// True for the property types the store keeps.
bool KeepsType(ULONG tag);

struct Message {
    std::wstring folder;  // the folder's path in the store ("Drafts\VERDO")
    std::wstring name;    // its file in the folder ("00000001.msg"); empty until first saved
    std::map<ULONG, Value> properties;

    bool Has(ULONG tag) const { return properties.count(tag) != 0; }
    std::wstring Text(ULONG tag) const;  // "" when missing
    ULONG Number(ULONG tag) const;       // 0 when missing
    void SetText(ULONG tag, const std::wstring& text) { properties[tag].text = text; }
    void SetNumber(ULONG tag, ULONG number) { properties[tag].number = number; }
    void SetTime(ULONG tag, const FILETIME& time) { properties[tag].time = time; }
};

// Makes the root and the default folders when missing; S_OK, or MAPI_E_DISK_ERROR.
HRESULT EnsureStore();
// True when `folder` ("Drafts\VERDO") is a folder of the store.
bool FolderExists(const std::wstring& folder);
// Makes the folder `name` in `parent` with its comment, or (openIfExists) takes the one that is
// there. `path` receives the new folder's path. MAPI_E_INVALID_PARAMETER for an empty name or one
// holding a path character (\ / : * ? " < > |) or "." / ".."; MAPI_E_NOT_FOUND without the
// parent; MAPI_E_COLLISION when it exists and !openIfExists (or a message file has the name);
// MAPI_E_DISK_ERROR when the file system refuses.
HRESULT CreateFolder(const std::wstring& parent, const std::wstring& name, const std::wstring& comment,
                     bool openIfExists, std::wstring* path);
std::wstring FolderComment(const std::wstring& folder);
// The folders directly in `folder` ("" for the top), by name.
std::vector<std::wstring> ListFolders(const std::wstring& folder);
// Every folder of the store, parents before their folders ("Drafts", "Drafts\VERDO", ...).
std::vector<std::wstring> AllFolders();
// The messages of a folder in the order they were first saved. A file that is not a message of
// the store is passed over.
std::vector<Message> ListMessages(const std::wstring& folder);
bool ReadMessage(const std::wstring& folder, const std::wstring& name, Message& message);
// Writes the message whole: a new file when it has no name yet (and gives it one), else in place
// of its file. MAPI_E_NOT_FOUND when the folder is gone, MAPI_E_DISK_ERROR when writing fails
// (the store then holds what it held before).
HRESULT SaveMessage(Message& message);

// Entry ids as the messaging library hands them out.
std::vector<BYTE> FolderEntryId(const std::wstring& folder);
std::vector<BYTE> MessageEntryId(const std::wstring& folder, const std::wstring& name);
// What an entry id names: a folder (name empty) or a message; false for an id of no store.
bool ParseEntryId(const BYTE* id, ULONG size, std::wstring& folder, std::wstring& name);

}  // namespace mailstore
