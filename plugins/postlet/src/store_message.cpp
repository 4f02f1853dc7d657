// Storing a translated message through the device's messaging library.
#include "mailstore/mailstore.h"
#include "postlet.h"

namespace {

// Takes the pointer by reference and clears it, so null is accepted and a second call does
// nothing.
template <class T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

constexpr wchar_t kFolderName[] = L"VERDO";
constexpr wchar_t kFolderComment[] = L"VERDO Translated Messages";

}  // namespace

// Each step runs only if the result so far is a success, so the first failure skips to the cleanup
// and is what the caller gets. All pointers start as null so that the cleanup can run after any
// step.
HRESULT StoreTranslatedMessage(LPCWSTR sender, LPCWSTR subject, LPCWSTR body, LPCWSTR messageClass) {
    LPMAPISESSION session = nullptr;
    LPMDB store = nullptr;
    LPSPropValue drafts = nullptr;
    LPMAPIFOLDER draftsFolder = nullptr, folder = nullptr;
    LPMESSAGE message = nullptr;
    IStream* stream = nullptr;

    HRESULT result = MAPILogonEx(0, nullptr, nullptr, 0, &session);
    if (SUCCEEDED(result)) result = session->OpenMsgStore(0, 0, nullptr, nullptr, 0, &store);
    if (SUCCEEDED(result)) {
        SizedSPropTagArray(1, tags) = {1, {PR_CE_IPM_DRAFTS_ENTRYID}};
        ULONG count = 0;
        result = store->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &drafts);
        // A property the store lacks comes back as an error value within a success.
        if (SUCCEEDED(result) && (count != 1 || drafts[0].ulPropTag != PR_CE_IPM_DRAFTS_ENTRYID))
            result = MAPI_E_NOT_FOUND;
    }
    if (SUCCEEDED(result)) {
        ULONG type = 0;
        // The entry identifier points into the drafts buffer, which is therefore freed only at the
        // end.
        result = store->OpenEntry(drafts[0].Value.bin.cb, reinterpret_cast<LPENTRYID>(drafts[0].Value.bin.lpb),
                                  nullptr, 0, &type, reinterpret_cast<LPUNKNOWN*>(&draftsFolder));
    }
    // With OPEN_IF_EXISTS the folder made for an earlier message is opened again instead of
    // failing as a duplicate.
    if (SUCCEEDED(result))
        result = draftsFolder->CreateFolder(FOLDER_GENERIC, const_cast<LPWSTR>(kFolderName),
                                            const_cast<LPWSTR>(kFolderComment), nullptr,
                                            MAPI_UNICODE | OPEN_IF_EXISTS, &folder);
    if (SUCCEEDED(result)) result = folder->CreateMessage(nullptr, 0, &message);
    if (SUCCEEDED(result)) {
        SYSTEMTIME now;
        // UTC, as MAPI expects in its time properties; local time would shift the delivery time.
        GetSystemTime(&now);
        SPropValue values[6] = {};
        values[0].ulPropTag = PR_MSG_STATUS;
        values[0].Value.ul = 0;
        values[1].ulPropTag = PR_MESSAGE_FLAGS;
        // With no flags set the message is neither read nor unsent.
        values[1].Value.ul = 0;
        values[2].ulPropTag = PR_MESSAGE_CLASS_W;
        values[2].Value.lpszW = const_cast<LPWSTR>(messageClass);
        values[3].ulPropTag = PR_MESSAGE_DELIVERY_TIME;
        SystemTimeToFileTime(&now, &values[3].Value.ft);
        values[4].ulPropTag = PR_SENDER_EMAIL_ADDRESS_W;
        values[4].Value.lpszW = const_cast<LPWSTR>(sender);
        values[5].ulPropTag = PR_SUBJECT_W;
        values[5].Value.lpszW = const_cast<LPWSTR>(subject);
        result = message->SetProps(6, values, nullptr);
    }
    // A null body is allowed and leaves the message without a body property.
    if (SUCCEEDED(result) && body) {
        result = message->OpenProperty(PR_BODY_W, nullptr, 0, MAPI_CREATE | MAPI_MODIFY,
                                       reinterpret_cast<LPUNKNOWN*>(&stream));
        if (SUCCEEDED(result)) {
            // The terminating null is written too: "Hi" takes (2 + 1) * 2 = 6 bytes.
            ULONG bytes = static_cast<ULONG>((wcslen(body) + 1) * sizeof(wchar_t)), written = 0;
            result = stream->Write(body, bytes, &written);
            // A stream may report success after a short write, which would store a truncated text.
            if (SUCCEEDED(result) && written != bytes) result = MAPI_E_DISK_ERROR;
        }
        // The stream is committed before the message is saved, so that the save includes the body.
        if (SUCCEEDED(result)) result = stream->Commit(0);
    }
    // The message exists in the store only once it is saved; a failed save is a failed store.
    if (SUCCEEDED(result)) result = message->SaveChanges(0);

    // Released from the innermost object outwards, with the session logged off before its own
    // release.
    Release(stream);
    Release(message);
    Release(folder);
    Release(draftsFolder);
    if (drafts) MAPIFreeBuffer(drafts);
    Release(store);
    if (session) session->Logoff(0, 0, 0);
    Release(session);
    // Success codes other than S_OK, such as MAPI warnings, are reduced to S_OK.
    return FAILED(result) ? result : S_OK;
}
