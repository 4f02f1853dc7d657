// The device's message store through its messaging library, as a program stores a message in it,
// and the files it leaves, as the mail client reads them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "mailstore/mailstore.h"
#include "mailstore/scoped_store.h"

namespace {

// Releases a MAPI object when it goes.
template <class T>
struct Held {
    // Stays null until a call fills it, so a test can check after a refused call that no object
    // was handed out, as with refused.p or none.p.
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    // The call writes its object straight over p and nothing held before is released, so one Held
    // takes at most one object.
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// Counts the files lying directly in the folder. Subfolders are neither counted nor entered, and
// the "." and ".." entries drop out with them because they carry the directory attribute. A path
// that cannot be searched gives 0, the same as an empty folder.
size_t FilesIn(const std::wstring& path) {
    size_t count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    // FindFirstFileW has already delivered the first entry, so it is examined before the next one
    // is asked for.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

// Each test gets its own fixture object and with it a fresh store folder. The Held objects are
// locals of the test body, so they are released before store_ goes and takes the folder away.
class MessageStore : public ::testing::Test {
protected:

    // Logon, the default store and its Drafts folder, as a program reaches them.
    void OpenDrafts(Held<IMAPISession>& session, Held<IMsgStore>& store, Held<IMAPIFolder>& drafts) {
        // A failed ASSERT leaves only this helper, not the test that called it. That is why the
        // tests wrap the call in ASSERT_NO_FATAL_FAILURE; without it they would go on with null
        // pointers.
        ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, session.out()), S_OK);
        ASSERT_EQ(session->OpenMsgStore(0, 0, nullptr, nullptr, 0, store.out()), S_OK);
        // The macro declares a structure with room for one tag, laid out like SPropTagArray, which
        // is why its address can be cast for GetProps.
        SizedSPropTagArray(1, tags) = {1, {PR_CE_IPM_DRAFTS_ENTRYID}};
        ULONG count = 0;
        LPSPropValue values = nullptr;
        ASSERT_EQ(store->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
        ASSERT_EQ(count, 1u);
        // A property that cannot be returned comes back with PT_ERROR as the type in its tag.
        // Comparing the whole tag therefore proves that Value.bin is the member that was filled.
        ASSERT_EQ(values[0].ulPropTag, ULONG(PR_CE_IPM_DRAFTS_ENTRYID));
        ULONG type = 0;
        // The result is kept instead of asserted at once: the entry id lies inside the values
        // buffer, so the buffer must outlive this call, yet must be freed before an ASSERT can
        // leave the function.
        HRESULT opened = store->OpenEntry(values[0].Value.bin.cb, reinterpret_cast<LPENTRYID>(values[0].Value.bin.lpb),
                                          nullptr, 0, &type, reinterpret_cast<LPUNKNOWN*>(drafts.out()));
        MAPIFreeBuffer(values);
        ASSERT_EQ(opened, S_OK);
        EXPECT_EQ(type, ULONG(MAPI_FOLDER));
    }

    // The flags must include MAPI_UNICODE, since name and comment are wide strings merely cast to
    // LPTSTR. The fixed comment is what the first test reads back with FolderComment, and it
    // accounts for one of the files counted in OnlyASavedMessageReachesTheStore.
    HRESULT MakeFolder(IMAPIFolder* parent, const wchar_t* name, ULONG flags, Held<IMAPIFolder>& folder) {
        return parent->CreateFolder(FOLDER_GENERIC, reinterpret_cast<LPTSTR>(const_cast<wchar_t*>(name)),
                                    reinterpret_cast<LPTSTR>(const_cast<wchar_t*>(L"VERDO Translated Messages")),
                                    nullptr, flags, folder.out());
    }

    // A new message with a subject and a body written through its body stream.
    void Compose(IMAPIFolder* folder, const std::wstring& subject, const std::wstring& body, Held<IMessage>& message) {
        // Nothing here calls SaveChanges; whether and when the message reaches the store is left
        // to the test.
        ASSERT_EQ(folder->CreateMessage(nullptr, 0, message.out()), S_OK);
        SPropValue values[2] = {};
        values[0].ulPropTag = PR_MESSAGE_CLASS_W;
        values[0].Value.lpszW = const_cast<wchar_t*>(L"Translate");
        values[1].ulPropTag = PR_SUBJECT_W;
        values[1].Value.lpszW = const_cast<wchar_t*>(subject.c_str());
        ASSERT_EQ(message->SetProps(2, values, nullptr), S_OK);
        Held<IStream> stream;
        // A new message has no body yet, so MAPI_CREATE is needed or the call ends in
        // MAPI_E_NOT_FOUND, as the Properties test expects. MAPI_MODIFY makes the stream writable;
        // without it Write gives STG_E_ACCESSDENIED.
        ASSERT_EQ(message->OpenProperty(PR_BODY_W, nullptr, 0, MAPI_CREATE | MAPI_MODIFY,
                                        reinterpret_cast<LPUNKNOWN*>(stream.out())),
                  S_OK);
        ULONG written = 0;
        // The stream counts bytes and gets the terminating zero too: the body "text" is (4 + 1) *
        // 2 = 10 bytes.
        ULONG bytes = static_cast<ULONG>((body.size() + 1) * sizeof(wchar_t));
        ASSERT_EQ(stream->Write(body.c_str(), bytes, &written), S_OK);
        EXPECT_EQ(written, bytes);
        ASSERT_EQ(stream->Commit(0), S_OK);
    }

    // Must stay declared before root_, which is bound to a string inside it; members are
    // initialised in the order of their declaration.
    mailstore::ScopedStore store_;
    const std::wstring& root_ = store_.Root();
};

// Writes through the MAPI interfaces but checks with the mailstore functions, which read the store
// directly, so a mistake made alike in MAPI writing and reading would still show. Only the last
// part goes back through MAPI, by entry id.
TEST_F(MessageStore, AMessageStoredInANewDraftsFolderIsReadBackWhole) {
    Held<IMAPISession> session;
    Held<IMsgStore> store;
    Held<IMAPIFolder> drafts, folder;
    ASSERT_NO_FATAL_FAILURE(OpenDrafts(session, store, drafts));
    // The name is streamed so that a failure tells which default folder is missing.
    for (const wchar_t* name : mailstore::kDefaultFolders) EXPECT_TRUE(mailstore::FolderExists(name)) << name;
    ASSERT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE | OPEN_IF_EXISTS, folder), S_OK);

    Held<IMessage> message;
    // Cyrillic letters, a line break, a backslash and quotation marks must all come back
    // unchanged, whatever way the text is kept in the file.
    const std::wstring body = L"Дом большой.\r\nВторая строка с \\ и \"кавычками\".";
    ASSERT_NO_FATAL_FAILURE(Compose(folder.p, L"Hello(перевод)", body, message));
    // Zeroed, so status and flags are set to 0. A property that is present with the value 0 must
    // not be taken for a missing one, which the Has checks below rely on.
    SPropValue more[4] = {};
    more[0].ulPropTag = PR_MSG_STATUS;
    more[1].ulPropTag = PR_MESSAGE_FLAGS;
    more[2].ulPropTag = PR_MESSAGE_DELIVERY_TIME;
    // The low half has its top bit set and differs from the high half, so swapped halves or a sign
    // carried from one into the other would be noticed.
    more[2].Value.ft = FILETIME{0x89abcdef, 0x01d9f00d};
    more[3].ulPropTag = PR_SENDER_EMAIL_ADDRESS_W;
    more[3].Value.lpszW = const_cast<wchar_t*>(L"anna@example.com boris@example.com");
    ASSERT_EQ(message->SetProps(4, more, nullptr), S_OK);
    ASSERT_EQ(message->SaveChanges(0), S_OK);

    auto stored = mailstore::ListMessages(L"Drafts\\VERDO");
    ASSERT_EQ(stored.size(), 1u);
    const mailstore::Message& m = stored[0];
    EXPECT_EQ(m.Text(PR_MESSAGE_CLASS_W), L"Translate");
    EXPECT_EQ(m.Text(PR_SUBJECT_W), L"Hello(перевод)");
    EXPECT_EQ(m.Text(PR_SENDER_EMAIL_ADDRESS_W), L"anna@example.com boris@example.com");
    EXPECT_EQ(m.Text(PR_BODY_W), body) << "the body without its terminating zero";
    EXPECT_TRUE(m.Has(PR_MSG_STATUS) && m.Has(PR_MESSAGE_FLAGS));
    FILETIME time = m.properties.at(PR_MESSAGE_DELIVERY_TIME).time;
    EXPECT_EQ(time.dwLowDateTime, 0x89abcdefu);
    EXPECT_EQ(time.dwHighDateTime, 0x01d9f00du);
    EXPECT_EQ(mailstore::FolderComment(L"Drafts\\VERDO"), L"VERDO Translated Messages");

    // The saved message's entry id opens it again, with its body as a stream.
    SizedSPropTagArray(2, tags) = {2, {PR_ENTRYID, PR_SUBJECT_W}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    // S_OK, not MAPI_W_ERRORS_RETURNED, means that both properties were found, so values[0] can be
    // used as an entry id without looking at its tag.
    ASSERT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
    Held<IMessage> reopened;
    ULONG type = 0;
    // The same OpenEntry serves folders and messages; the type it reports tells which interface
    // came back and so whether the cast to IMessage holds.
    ASSERT_EQ(store->OpenEntry(values[0].Value.bin.cb, reinterpret_cast<LPENTRYID>(values[0].Value.bin.lpb), nullptr,
                               0, &type, reinterpret_cast<LPUNKNOWN*>(reopened.out())),
              S_OK);
    MAPIFreeBuffer(values);
    EXPECT_EQ(type, ULONG(MAPI_MESSAGE));
    Held<IStream> stream;
    ASSERT_EQ(reopened->OpenProperty(PR_BODY_W, nullptr, 0, 0, reinterpret_cast<LPUNKNOWN*>(stream.out())), S_OK);
    // Zeroed, and read one character short: of 256 bytes at most 254 are asked for. The last
    // element stays zero, so the text is terminated even if the stream delivers no zero of its
    // own.
    wchar_t read[128] = {};
    ULONG got = 0;
    ASSERT_EQ(stream->Read(read, sizeof read - sizeof(wchar_t), &got), S_OK);
    EXPECT_EQ(std::wstring(read), body);
    EXPECT_EQ(stream->Write(L"x", 2, nullptr), STG_E_ACCESSDENIED) << "opened without MAPI_MODIFY";
    EXPECT_EQ(session->Logoff(0, 0, 0), S_OK);
}

// The parts build on each other: the folder made in the first block is still there for the later
// listing, and so is the one folder that the table adds.
TEST_F(MessageStore, FolderCreation) {
    Held<IMAPISession> session;
    Held<IMsgStore> store;
    Held<IMAPIFolder> drafts;
    ASSERT_NO_FATAL_FAILURE(OpenDrafts(session, store, drafts));
    {
        Held<IMAPIFolder> first, again, refused;
        ASSERT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE | OPEN_IF_EXISTS, first), S_OK);
        Held<IMessage> message;
        ASSERT_NO_FATAL_FAILURE(Compose(first.p, L"one", L"text", message));
        ASSERT_EQ(message->SaveChanges(0), S_OK);
        EXPECT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE | OPEN_IF_EXISTS, again), S_OK) << "opened, not made again";
        // Without OPEN_IF_EXISTS a name already taken is an error, and no folder is handed out.
        EXPECT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE, refused), MAPI_E_COLLISION);
        EXPECT_EQ(refused.p, nullptr);
        EXPECT_EQ(mailstore::ListFolders(L"Drafts"), std::vector<std::wstring>{L"VERDO"});
        EXPECT_EQ(mailstore::ListMessages(L"Drafts\\VERDO").size(), 1u) << "what it held is kept";
    }
    // Names are checked before anything is made.
    const struct {
        // The rows refused as invalid are an empty name, names that climb out of the parent, and
        // names holding a separator or a drive colon. "Search" is a usable name refused for its
        // folder type. Only the last row makes a folder.
        const wchar_t* name;
        ULONG type;
        ULONG flags;
        HRESULT result;
    } cases[] = {
        {L"", FOLDER_GENERIC, MAPI_UNICODE, MAPI_E_INVALID_PARAMETER},
        {L"..", FOLDER_GENERIC, MAPI_UNICODE, MAPI_E_INVALID_PARAMETER},
        {L"..\\..\\Escape", FOLDER_GENERIC, MAPI_UNICODE, MAPI_E_INVALID_PARAMETER},
        {L"a/b", FOLDER_GENERIC, MAPI_UNICODE, MAPI_E_INVALID_PARAMETER},
        {L"C:Temp", FOLDER_GENERIC, MAPI_UNICODE, MAPI_E_INVALID_PARAMETER},
        {L"Search", FOLDER_SEARCH, MAPI_UNICODE, MAPI_E_NO_SUPPORT},
        {L"Translations", FOLDER_GENERIC, MAPI_UNICODE | OPEN_IF_EXISTS, S_OK},
    };
    for (const auto& c : cases) {
        // The row number comes from the address of c, so the loop must take the rows by reference;
        // a copy would lie outside the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Held<IMAPIFolder> folder;
        EXPECT_EQ(drafts->CreateFolder(c.type, reinterpret_cast<LPTSTR>(const_cast<wchar_t*>(c.name)), nullptr, nullptr,
                                       c.flags, folder.out()),
                  c.result);
        EXPECT_EQ(folder.p != nullptr, c.result == S_OK);
    }
    // Sorted by name, not by age: VERDO was made first but is listed second. None of the refused
    // rows left a folder behind.
    EXPECT_EQ(mailstore::ListFolders(L"Drafts"), (std::vector<std::wstring>{L"Translations", L"VERDO"}));
    // Without MAPI_UNICODE the name is text of the system's code page.
    Held<IMAPIFolder> narrow;
    // Both kinds of text travel through the same LPTSTR parameter, so the missing flag alone tells
    // the store to read single bytes here.
    ASSERT_EQ(drafts->CreateFolder(FOLDER_GENERIC, reinterpret_cast<LPTSTR>(const_cast<char*>("Narrow")), nullptr,
                                   nullptr, OPEN_IF_EXISTS, narrow.out()),
              S_OK);
    EXPECT_TRUE(mailstore::FolderExists(L"Drafts\\Narrow"));
}

// Composes three messages, saves two of them and saves one of those twice; the store must end up
// with exactly two.
TEST_F(MessageStore, OnlyASavedMessageReachesTheStore) {
    Held<IMAPISession> session;
    Held<IMsgStore> store;
    Held<IMAPIFolder> drafts, folder;
    ASSERT_NO_FATAL_FAILURE(OpenDrafts(session, store, drafts));
    ASSERT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE | OPEN_IF_EXISTS, folder), S_OK);
    {
        // The inner scope releases the message before the folder is listed, so the check also
        // covers that letting go of a message does not save it.
        Held<IMessage> unsaved;
        ASSERT_NO_FATAL_FAILURE(Compose(folder.p, L"never saved", L"text", unsaved));
    }
    EXPECT_TRUE(mailstore::ListMessages(L"Drafts\\VERDO").empty()) << "committing the body stream does not save";

    Held<IMessage> first, second;
    ASSERT_NO_FATAL_FAILURE(Compose(folder.p, L"first", L"one", first));
    ASSERT_NO_FATAL_FAILURE(Compose(folder.p, L"second", L"two", second));
    // Saved in the reverse of the order they were composed in, so that the listing can tell the
    // order of saving from the order of creation.
    ASSERT_EQ(second->SaveChanges(0), S_OK);
    ASSERT_EQ(first->SaveChanges(0), S_OK);
    SPropValue subject{};
    subject.ulPropTag = PR_SUBJECT_W;
    subject.Value.lpszW = const_cast<wchar_t*>(L"first, changed");
    ASSERT_EQ(first->SetProps(1, &subject, nullptr), S_OK);
    // The second save of the same object must replace its file and keep its place: had it counted
    // as new, there would be three messages.
    ASSERT_EQ(first->SaveChanges(0), S_OK);

    auto stored = mailstore::ListMessages(L"Drafts\\VERDO");
    ASSERT_EQ(stored.size(), 2u) << "saved again: the same message";
    EXPECT_EQ(stored[0].Text(PR_SUBJECT_W), L"second") << "in the order they were first saved";
    EXPECT_EQ(stored[1].Text(PR_SUBJECT_W), L"first, changed");
    EXPECT_EQ(FilesIn(root_ + L"\\Drafts\\VERDO"), 3u) << "two messages and the folder's comment, no leftovers";
}

// Works on a single message that is never saved, so each step sees the properties left by the ones
// before it.
TEST_F(MessageStore, Properties) {
    Held<IMAPISession> session;
    Held<IMsgStore> store;
    Held<IMAPIFolder> drafts;
    ASSERT_NO_FATAL_FAILURE(OpenDrafts(session, store, drafts));
    Held<IMessage> message;
    ASSERT_EQ(drafts->CreateMessage(nullptr, 0, message.out()), S_OK);

    // A value of a type the store does not keep refuses the whole call.
    SPropValue values[2] = {};
    values[0].ulPropTag = PR_SUBJECT_W;
    values[0].Value.lpszW = const_cast<wchar_t*>(L"kept?");
    // The acceptable subject stands before the refused value on purpose. A store that set values
    // one by one would already have kept the subject, and the GetProps below would find it.
    values[1].ulPropTag = PROP_TAG(PT_DOUBLE, 0x6601);
    EXPECT_EQ(message->SetProps(2, values, nullptr), MAPI_E_INVALID_TYPE);

    // Asked properties come back in the asked order; missing ones as errors.
    SizedSPropTagArray(3, tags) = {3, {PR_SUBJECT_W, PR_MSG_STATUS, PR_MESSAGE_CLASS_W}};
    ULONG count = 0;
    LPSPropValue got = nullptr;
    // This code is a warning, not a failure: the array is still returned with one entry for each
    // tag asked for, and still has to be freed.
    EXPECT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &got), MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(count, 3u);
    for (ULONG i = 0; i < count; ++i) {
        EXPECT_EQ(PROP_TYPE(got[i].ulPropTag), ULONG(PT_ERROR)) << "nothing was set";
        EXPECT_EQ(got[i].Value.err, MAPI_E_NOT_FOUND);
    }
    MAPIFreeBuffer(got);

    const struct {
        // Each row fills the union member that belongs to its tag's type: l for the numbers, lpszW
        // for text, ft for the time.
        SPropValue value;
    } kinds[] = {
        {{PR_MSG_STATUS, 0, {.l = 7}}},
        {{PR_MESSAGE_FLAGS, 0, {.l = 0}}},
        {{PR_MESSAGE_CLASS_W, 0, {.lpszW = const_cast<wchar_t*>(L"IPM.Note")}}},
        {{PR_MESSAGE_DELIVERY_TIME, 0, {.ft = {1, 2}}}},
    };
    for (const auto& kind : kinds) {
        // SetProps takes a pointer to a value that is not const, while the table is const, so each
        // row is copied first.
        SPropValue value = kind.value;
        ASSERT_EQ(message->SetProps(1, &value, nullptr), S_OK);
    }
    // Still the warning, because the refused subject is missing although status and class are now
    // found. A missing property does not shift the others: status stays at index 1 and class at
    // index 2.
    ASSERT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &got), MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(PROP_TYPE(got[0].ulPropTag), ULONG(PT_ERROR)) << "the refused subject";
    EXPECT_EQ(got[1].ulPropTag, ULONG(PR_MSG_STATUS));
    EXPECT_EQ(got[1].Value.l, 7);
    EXPECT_STREQ(got[2].Value.lpszW, L"IPM.Note");
    MAPIFreeBuffer(got);

    // A body opened without MAPI_CREATE must exist; only the body is a stream.
    Held<IStream> stream;
    EXPECT_EQ(message->OpenProperty(PR_BODY_W, nullptr, 0, 0, reinterpret_cast<LPUNKNOWN*>(stream.out())),
              MAPI_E_NOT_FOUND);
    // The subject is not set at this point, so MAPI_CREATE is passed to make sure the refusal is
    // about the property itself and not about its absence.
    EXPECT_EQ(message->OpenProperty(PR_SUBJECT_W, nullptr, 0, MAPI_CREATE, reinterpret_cast<LPUNKNOWN*>(stream.out())),
              MAPI_E_NO_SUPPORT);
    EXPECT_EQ(stream.p, nullptr);
}

TEST_F(MessageStore, FailuresAreReportedAndLeaveNothingHalfWritten) {
    Held<IMAPISession> session;
    Held<IMsgStore> store;
    Held<IMAPIFolder> drafts;
    ASSERT_NO_FATAL_FAILURE(OpenDrafts(session, store, drafts));

    // A file where the folder would go.
    HANDLE file = CreateFileW((root_ + L"\\Drafts\\VERDO").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    // CREATE_NEW fails when the path exists, so a valid handle also proves that nothing by that
    // name was there before.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    Held<IMAPIFolder> blocked;
    // OPEN_IF_EXISTS opens folders only; a plain file of that name remains a collision.
    EXPECT_EQ(MakeFolder(drafts.p, L"VERDO", MAPI_UNICODE | OPEN_IF_EXISTS, blocked), MAPI_E_COLLISION);
    DeleteFileW((root_ + L"\\Drafts\\VERDO").c_str());

    // The folder removed while a message for it is being written.
    Held<IMAPIFolder> folder;
    ASSERT_EQ(MakeFolder(drafts.p, L"Gone", MAPI_UNICODE | OPEN_IF_EXISTS, folder), S_OK);
    Held<IMessage> message;
    ASSERT_NO_FATAL_FAILURE(Compose(folder.p, L"lost", L"text", message));
    // The message was composed while its folder existed. Saving must report the loss and not
    // quietly make the folder again, which the FolderExists check confirms.
    mailstore::ScopedStore::RemoveTree(root_ + L"\\Drafts\\Gone");
    EXPECT_EQ(message->SaveChanges(0), MAPI_E_NOT_FOUND);
    EXPECT_FALSE(mailstore::FolderExists(L"Drafts\\Gone"));

    // Entry ids of nothing in the store.
    const std::vector<BYTE> unknown[] = {{}, {'F', 0}, mailstore::FolderEntryId(L"No such folder"),
                                         mailstore::MessageEntryId(L"Drafts", L"00000099.msg"),
                                         mailstore::FolderEntryId(L"..\\..")};
    // The ids are an empty one, one of only two bytes, a folder that does not exist, a missing
    // message in an existing folder, and a path leading above the store's root. All must give the
    // same answer and no object.
    for (const auto& id : unknown) {
        Held<IUnknown> opened;
        ULONG type = 0;
        EXPECT_EQ(store->OpenEntry(static_cast<ULONG>(id.size()), reinterpret_cast<LPENTRYID>(const_cast<BYTE*>(id.data())),
                                   nullptr, 0, &type, opened.out()),
                  MAPI_E_NOT_FOUND);
        EXPECT_EQ(opened.p, nullptr);
    }

    // A file in a folder that is not a message of the store is passed over.
    file = CreateFileW((root_ + L"\\Drafts\\00000005.msg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The file is named like a message, so only its content can give it away. 13 is the length of
    // the text without its terminating zero.
    WriteFile(file, "not a message", 13, &written, nullptr);
    CloseHandle(file);
    EXPECT_TRUE(mailstore::ListMessages(L"Drafts").empty());

    // A store whose folder cannot be made.
    SetEnvironmentVariableW(mailstore::kRootVariable, (root_ + L"\\Drafts\\00000005.msg\\store").c_str());
    // The root now lies beneath a plain file, where no folder can be made. The session was opened
    // earlier, so opening the store has to look at the variable again. Cleaning up is not
    // affected: ScopedStore removes the path it remembers, not the one the variable names.
    Held<IMsgStore> none;
    EXPECT_EQ(session->OpenMsgStore(0, 0, nullptr, nullptr, 0, none.out()), MAPI_E_DISK_ERROR);
    EXPECT_EQ(none.p, nullptr);
}

}  // namespace
