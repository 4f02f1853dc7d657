// cemapi.dll: the device's messaging library over the message store's files
// (mailstore/mailstore.h says what it answers).
#include <new>

#include "mailstore/mailstore.h"

using mailstore::Message;

namespace {

// --- buffers ------------------------------------------------------------------------------------
// A buffer from MAPIAllocateBuffer heads a chain of the buffers MAPIAllocateMore linked to it;
// freeing it frees the chain.
struct BufferHead {
    // Next buffer in the chain, or null at its end. The null comes from the zeroed memory in
    // Allocate, so a fresh buffer is a chain of one without further setup.
    BufferHead* more;
    // Start of the bytes a caller gets. The alignment places it at offset 16 whether pointers take
    // 4 or 8 bytes, and HeadOf subtracts that same offset to find the head again.
    alignas(16) unsigned char data[1];
};

// Works only for an address that Allocate handed out. Nothing marks a head as genuine, so a
// pointer from another allocator or into the middle of a buffer would give a meaningless head.
BufferHead* HeadOf(void* data) {
    return reinterpret_cast<BufferHead*>(static_cast<unsigned char*>(data) - offsetof(BufferHead, data));
}

SCODE Allocate(ULONG size, void** buffer) {
    if (!buffer) return MAPI_E_INVALID_PARAMETER;
    // Zeroed memory matters twice: it ends the chain at this buffer, and it leaves unset fields of
    // a returned SPropValue as zero. The size of the head is added on top of what the caller asked
    // for.
    auto* head = static_cast<BufferHead*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BufferHead) + size));
    *buffer = head ? head->data : nullptr;
    return head ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

SCODE AllocateMore(ULONG size, void* parent, void** buffer) {
    // Without a parent there is nothing to link to, so the result is a buffer of its own that the
    // caller must free.
    if (!parent) return Allocate(size, buffer);
    SCODE result = Allocate(size, buffer);
    if (FAILED(result)) return result;
    BufferHead* head = HeadOf(parent);
    BufferHead* added = HeadOf(*buffer);
    // The new buffer goes in directly behind its parent: a chain A, B becomes A, C, B when C is
    // added to A. No walk to the end is needed. A parent that is itself a linked buffer works too,
    // since whatever follows it is still reached from the first head.
    added->more = head->more;
    head->more = added;
    return S_OK;
}

// --- properties -----------------------------------------------------------------------------------

// Fills `out` with the property `tag` from `properties`, the value's data allocated onto `block`;
// a missing property becomes a PT_ERROR value. False when it was missing.
bool FillValue(const std::map<ULONG, mailstore::Value>& properties, ULONG tag, SPropValue& out, void* block) {
    // The tag is looked up whole, type included, so asking for a known property under another type
    // counts as missing. The error value keeps the property's id and puts PT_ERROR in place of its
    // type, which lets a caller see which one failed.
    auto found = properties.find(tag);
    if (found == properties.end()) {
        out.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tag));
        out.Value.err = MAPI_E_NOT_FOUND;
        return false;
    }
    const mailstore::Value& value = found->second;
    out.ulPropTag = tag;
    switch (PROP_TYPE(tag)) {
    case PT_LONG: out.Value.l = static_cast<LONG>(value.number); break;
    case PT_SYSTIME: out.Value.ft = value.time; break;
    case PT_UNICODE: {
        void* text = nullptr;
        // Size in bytes with the terminating zero: "Inbox" has 5 characters and takes 6 *
        // sizeof(wchar_t) = 12 bytes.
        ULONG size = static_cast<ULONG>((value.text.size() + 1) * sizeof(wchar_t));
        if (FAILED(AllocateMore(size, block, &text))) return false;
        memcpy(text, value.text.c_str(), size);
        out.Value.lpszW = static_cast<LPWSTR>(text);
        break;
    }
    case PT_BINARY: {
        void* bytes = nullptr;
        // The extra byte keeps the request above zero, so an empty binary value still gets a
        // pointer of its own. Its cb stays 0, as the byte is not counted.
        if (FAILED(AllocateMore(static_cast<ULONG>(value.bytes.size()) + 1, block, &bytes))) return false;
        if (!value.bytes.empty()) memcpy(bytes, value.bytes.data(), value.bytes.size());
        out.Value.bin.cb = static_cast<ULONG>(value.bytes.size());
        out.Value.bin.lpb = static_cast<LPBYTE>(bytes);
        break;
    }
    }
    return true;
}

// GetProps over a property map: the asked tags in their order (every property when none are
// asked), MAPI_W_ERRORS_RETURNED when some were missing.
HRESULT GetPropsOf(const std::map<ULONG, mailstore::Value>& properties, LPSPropTagArray tags, ULONG* count,
                   LPSPropValue* values) {
    if (!count || !values) return MAPI_E_INVALID_PARAMETER;
    std::vector<ULONG> wanted;
    // The order asked for is the order returned, and a tag asked twice is filled twice. Callers
    // may therefore read the result by index. Without a tag list the order is that of the map,
    // ascending by tag.
    if (tags) wanted.assign(tags->aulPropTag, tags->aulPropTag + tags->cValues);
    else
        for (const auto& entry : properties) wanted.push_back(entry.first);
    void* block = nullptr;
    // One element more than needed, so that an empty list also gives a real block. Strings and
    // binary data are linked to this block, which is why one MAPIFreeBuffer on the array releases
    // them as well.
    if (FAILED(Allocate(static_cast<ULONG>(sizeof(SPropValue) * (wanted.size() + 1)), &block)))
        return MAPI_E_NOT_ENOUGH_MEMORY;
    auto* out = static_cast<LPSPropValue>(block);
    bool missing = false;
    // FillValue runs for each tag even after one was missing, because the call sits on the right
    // of |= and not behind a short-circuiting operator. The array thus has no gaps.
    for (size_t i = 0; i < wanted.size(); ++i) missing |= !FillValue(properties, wanted[i], out[i], block);
    *count = static_cast<ULONG>(wanted.size());
    *values = out;
    // MAPI_W_ERRORS_RETURNED is a success code. A caller that tests with FAILED alone must still
    // look for PT_ERROR in the tags of the values.
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

// --- objects --------------------------------------------------------------------------------------

#define NOT_SUPPORTED override { return MAPI_E_NO_SUPPORT; }

// Reference counting shared by the session, store, folder, message and stream objects. They live
// on the heap and end in Release, so none of them may be deleted directly or placed on the stack
// and released.
template <class Interface>
class Object : public Interface {
public:
    virtual ~Object() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Just IUnknown is answered here. A class that offers more, as BodyStream does, handles
        // its own interfaces first and passes the rest on to this method.
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is taken from the decrement's result and not read again from the member,
        // because after the delete the member no longer exists, and another thread could change it
        // in between.
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

private:
    // Starts at 1: that reference belongs to whoever asked for the object. The functions that
    // create objects therefore return them without AddRef.
    LONG references_ = 1;
};

// Everything of IMAPIProp that the store does not offer.
template <class Interface>
class PropObject : public Object<Interface> {
public:
    // The MAPI header's macro declares each method of the interface and puts its argument behind
    // the declaration. Normally that is a pure specifier; here it is a body answering
    // MAPI_E_NO_SUPPORT.
    MAPI_IMAPIPROP_METHODS(NOT_SUPPORTED)
};

HRESULT OpenEntryOf(ULONG idSize, LPENTRYID id, ULONG* type, LPUNKNOWN* object);

// The stubs need a class of their own because one class cannot define the same method twice.
// Folder derives from this one and overrides the few methods it really answers. The message, store
// and session classes are split the same way.
class FolderBase : public PropObject<IMAPIFolder> {
public:
    MAPI_IMAPICONTAINER_METHODS(NOT_SUPPORTED)
    MAPI_IMAPIFOLDER_METHODS(NOT_SUPPORTED)
};

class Folder : public FolderBase {
public:
    // Takes the path as it is. The folder is not held open, so each later call works on what the
    // disk holds at that moment.
    explicit Folder(std::wstring path) : path_(std::move(path)) {}

    STDMETHODIMP GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* values) override {
        std::map<ULONG, mailstore::Value> properties;
        properties[PR_ENTRYID].bytes = mailstore::FolderEntryId(path_);
        // The last part of the path. For "Drafts\VERDO" rfind gives 6 and the name starts at 7.
        // For "Inbox" it gives npos, and npos + 1 wraps to 0, so the whole path is the name.
        properties[PR_DISPLAY_NAME_W].text = path_.substr(path_.rfind(L'\\') + 1);
        properties[PR_COMMENT_W].text = mailstore::FolderComment(path_);
        return GetPropsOf(properties, tags, count, values);
    }
    STDMETHODIMP OpenEntry(ULONG idSize, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* object) override {
        return OpenEntryOf(idSize, id, type, object);
    }
    STDMETHODIMP CreateFolder(ULONG type, LPTSTR name, LPTSTR comment, LPCIID, ULONG flags,
                              LPMAPIFOLDER* folder) override {
        if (!folder || !name) return MAPI_E_INVALID_PARAMETER;
        *folder = nullptr;
        if (type != FOLDER_GENERIC) return MAPI_E_NO_SUPPORT;
        std::wstring created;
        // The name's validity, the parent's existence and a collision are judged by the store,
        // whose code is passed on unchanged. The flags serve two purposes: MAPI_UNICODE decides
        // how both strings are read, OPEN_IF_EXISTS whether an existing folder is acceptable.
        HRESULT result = mailstore::CreateFolder(path_, Text(name, flags), comment ? Text(comment, flags) : L"",
                                                 (flags & OPEN_IF_EXISTS) != 0, &created);
        if (FAILED(result)) return result;
        *folder = new (std::nothrow) Folder(created);
        return *folder ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    }
    STDMETHODIMP CreateMessage(LPCIID, ULONG, LPMESSAGE* message) override;

private:
    // Names come wide with MAPI_UNICODE, else in the system's code page.
    static std::wstring Text(LPTSTR text, ULONG flags) {
        if (flags & MAPI_UNICODE) return reinterpret_cast<LPCWSTR>(text);
        const char* narrow = reinterpret_cast<const char*>(text);
        int chars = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
        // With length -1 the count includes the terminating zero: "Inbox" gives 6, so the string
        // gets 5 characters. The second call writes all 6, the last one being a zero onto the
        // string's own terminator. A count of 0, meaning failure, gives an empty name, which the
        // store refuses.
        std::wstring wide(chars > 0 ? chars - 1 : 0, L'\0');
        if (chars > 1) MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide.data(), chars);
        return wide;
    }

    // Path within the store, without the root, as FolderEntryId and CreateFolder expect it.
    std::wstring path_;
};

class MessageObject;

// A property of a message opened as a stream: written into the message on Commit.
class BodyStream : public Object<IStream> {
public:
    BodyStream(MessageObject* message, ULONG tag, std::vector<BYTE> data, bool writable);
    ~BodyStream() override;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object && (iid == IID_IStream || iid == IID_ISequentialStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        return Object<IStream>::QueryInterface(iid, object);
    }
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override {
        if (!buffer) return STG_E_INVALIDPOINTER;
        // The position may lie beyond the data after Seek or SetSize. The comparison prevents the
        // unsigned subtraction from wrapping, and the read then succeeds with 0 bytes.
        ULONG available = position_ < data_.size() ? static_cast<ULONG>(data_.size() - position_) : 0;
        ULONG count = size < available ? size : available;
        if (count) memcpy(buffer, data_.data() + position_, count);
        position_ += count;
        if (read) *read = count;
        return S_OK;
    }
    STDMETHODIMP Write(const void* buffer, ULONG size, ULONG* written) override {
        if (written) *written = 0;
        if (!writable_) return STG_E_ACCESSDENIED;
        if (!buffer) return STG_E_INVALIDPOINTER;
        // Grows the data only when the write passes its end. With 6 bytes held and the position at
        // 4, writing 4 bytes makes it 8 long and replaces the last 2 old ones. A gap left by
        // seeking past the end is filled with zeros.
        if (data_.size() < position_ + size) data_.resize(position_ + size);
        memcpy(data_.data() + position_, buffer, size);
        position_ += size;
        if (written) *written = size;
        return S_OK;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        LONGLONG base = origin == STREAM_SEEK_SET ? 0
                        : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position_)
                        : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(data_.size())
                                                    : -1;
        // An unknown origin has base -1 and is refused together with a target before the start;
        // the position then stays as it was. A target past the end is accepted.
        if (base < 0 || base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
        position_ = static_cast<size_t>(base + move.QuadPart);
        if (position) position->QuadPart = position_;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
        if (!writable_) return STG_E_ACCESSDENIED;
        // Shrinking cuts the data and growing adds zeros. The position is left alone, even when it
        // now lies past the end.
        data_.resize(static_cast<size_t>(size.QuadPart));
        return S_OK;
    }
    STDMETHODIMP Commit(DWORD) override;
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = data_.size();
        return S_OK;
    }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    // Holds a reference, taken in the constructor and dropped in the destructor, so a caller may
    // release the message before the stream.
    MessageObject* message_;
    ULONG tag_;
    // The stream's own copy of the text as bytes. Two streams on one message do not see each
    // other's writes, and the one committed last decides the body.
    std::vector<BYTE> data_;
    size_t position_ = 0;
    bool writable_;
};

class MessageBase : public PropObject<IMessage> {
public:
    MAPI_IMESSAGE_METHODS(NOT_SUPPORTED)
};

class MessageObject : public MessageBase {
public:
    explicit MessageObject(Message message) : message_(std::move(message)) {}

    STDMETHODIMP GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* values) override {
        // Works on a copy so that the entry id, which is derived from folder and file name, does
        // not become a stored property and end up in the message file. Before the first save there
        // is no name, hence no entry id to report.
        std::map<ULONG, mailstore::Value> properties = message_.properties;
        if (!message_.name.empty()) properties[PR_ENTRYID].bytes = mailstore::MessageEntryId(message_.folder, message_.name);
        return GetPropsOf(properties, tags, count, values);
    }
    STDMETHODIMP SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
        if (problems) *problems = nullptr;
        if (count && !values) return MAPI_E_INVALID_PARAMETER;
        // All types are checked before the first value is set. Checking inside the second loop
        // would leave the earlier values changed when a later one is refused.
        for (ULONG i = 0; i < count; ++i)
            if (!mailstore::KeepsType(values[i].ulPropTag)) return MAPI_E_INVALID_TYPE;
        for (ULONG i = 0; i < count; ++i) {
            const SPropValue& in = values[i];
            mailstore::Value value;
            switch (PROP_TYPE(in.ulPropTag)) {
            case PT_LONG: value.number = static_cast<ULONG>(in.Value.l); break;
            case PT_SYSTIME: value.time = in.Value.ft; break;
            // A null string is kept as an empty text, so the property exists afterwards. A null
            // binary pointer likewise gives an empty value, whatever its cb says.
            case PT_UNICODE: value.text = in.Value.lpszW ? in.Value.lpszW : L""; break;
            case PT_BINARY:
                if (in.Value.bin.lpb) value.bytes.assign(in.Value.bin.lpb, in.Value.bin.lpb + in.Value.bin.cb);
                break;
            }
            message_.properties[in.ulPropTag] = value;
        }
        return S_OK;
    }
    STDMETHODIMP OpenProperty(ULONG tag, LPCIID iid, ULONG, ULONG flags, LPUNKNOWN* object) override {
        if (!object) return MAPI_E_INVALID_PARAMETER;
        *object = nullptr;
        if (tag != PR_BODY_W) return MAPI_E_NO_SUPPORT;
        if (iid && *iid != IID_IStream && *iid != IID_IUnknown) return MAPI_E_INTERFACE_NOT_SUPPORTED;
        std::vector<BYTE> data;
        // With MAPI_CREATE the stream starts empty, but the message keeps its old body until
        // Commit. Writing depends on MAPI_MODIFY alone, so a caller that wants to fill a new body
        // passes both flags.
        if (!(flags & MAPI_CREATE)) {
            if (!message_.Has(tag)) return MAPI_E_NOT_FOUND;
            const std::wstring& text = message_.properties[tag].text;
            const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
            // The terminating zero is part of the stream: a body "Hi" is 3 characters, and Stat
            // reports 6 bytes.
            data.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
        }
        auto* stream = new (std::nothrow) BodyStream(this, tag, std::move(data), (flags & MAPI_MODIFY) != 0);
        if (!stream) return MAPI_E_NOT_ENOUGH_MEMORY;
        *object = static_cast<IStream*>(stream);
        return S_OK;
    }
    // The first successful save gives message_ its file name. Later saves then replace that same
    // file, and GetProps starts to report an entry id.
    STDMETHODIMP SaveChanges(ULONG) override { return mailstore::SaveMessage(message_); }

    void PutText(ULONG tag, std::wstring text) { message_.properties[tag].text = std::move(text); }

private:
    Message message_;
};

BodyStream::BodyStream(MessageObject* message, ULONG tag, std::vector<BYTE> data, bool writable)
    : message_(message), tag_(tag), data_(std::move(data)), writable_(writable) {
    message_->AddRef();
}

BodyStream::~BodyStream() { message_->Release(); }

STDMETHODIMP BodyStream::Commit(DWORD) {
    if (!writable_) return STG_E_ACCESSDENIED;
    // Bytes are taken as whole wide characters, so an odd byte at the end is dropped: 5 bytes give
    // 2 characters. The text then ends before its first zero. This changes the message in memory;
    // the file follows with SaveChanges.
    std::wstring text(reinterpret_cast<const wchar_t*>(data_.data()), data_.size() / sizeof(wchar_t));
    size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    message_->PutText(tag_, std::move(text));
    return S_OK;
}

STDMETHODIMP Folder::CreateMessage(LPCIID, ULONG, LPMESSAGE* message) {
    if (!message) return MAPI_E_INVALID_PARAMETER;
    // Nothing touches the disk yet. The empty name marks the message as new, and a folder deleted
    // in the meantime shows up as MAPI_E_NOT_FOUND from SaveChanges.
    Message fresh;
    fresh.folder = path_;
    *message = new (std::nothrow) MessageObject(std::move(fresh));
    return *message ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

HRESULT OpenEntryOf(ULONG idSize, LPENTRYID id, ULONG* type, LPUNKNOWN* object) {
    if (!object) return MAPI_E_INVALID_PARAMETER;
    *object = nullptr;
    std::wstring folder, name;
    // Store, folder and session share this function, so an id opens the same object from each of
    // them, and a folder also opens entries that lie outside it.
    if (!mailstore::ParseEntryId(reinterpret_cast<const BYTE*>(id), idSize, folder, name)) return MAPI_E_NOT_FOUND;
    if (name.empty()) {
        *object = new (std::nothrow) Folder(folder);
        if (type) *type = MAPI_FOLDER;
    } else {
        Message message;
        // The message is read completely here. The object keeps that state, so a later change to
        // the file by someone else is not seen, and saving this object replaces it.
        if (!mailstore::ReadMessage(folder, name, message)) return MAPI_E_NOT_FOUND;
        *object = new (std::nothrow) MessageObject(std::move(message));
        if (type) *type = MAPI_MESSAGE;
    }
    return *object ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

class StoreBase : public PropObject<IMsgStore> {
public:
    MAPI_IMSGSTORE_METHODS(NOT_SUPPORTED)
};

class Store : public StoreBase {
public:
    STDMETHODIMP GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* values) override {
        std::map<ULONG, mailstore::Value> properties;
        // Built from the folder's name without looking at the disk. OpenMsgStore has run
        // EnsureStore before a Store exists, and OpenEntry checks the folder again when the id
        // comes back.
        properties[PR_CE_IPM_DRAFTS_ENTRYID].bytes = mailstore::FolderEntryId(mailstore::kDrafts);
        properties[PR_DISPLAY_NAME_W].text = L"Messaging";
        return GetPropsOf(properties, tags, count, values);
    }
    STDMETHODIMP OpenEntry(ULONG idSize, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* object) override {
        return OpenEntryOf(idSize, id, type, object);
    }
};

// Everything of IMAPISession that the device's programs do not call.
class SessionBase : public Object<IMAPISession> {
public:
    MAPI_IMAPISESSION_METHODS(NOT_SUPPORTED)
};

class Session : public SessionBase {
public:
    STDMETHODIMP OpenEntry(ULONG idSize, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* object) override {
        // Logoff stops this session from opening more, but stores, folders and messages opened
        // earlier do not look at the flag and keep working until released.
        if (loggedOff_) return MAPI_E_LOGON_FAILED;
        return OpenEntryOf(idSize, id, type, object);
    }
    STDMETHODIMP OpenMsgStore(ULONG_PTR, ULONG idSize, LPENTRYID id, LPCIID, ULONG, LPMDB* store) override {
        if (!store) return MAPI_E_INVALID_PARAMETER;
        *store = nullptr;
        if (loggedOff_) return MAPI_E_LOGON_FAILED;
        if (idSize || id) return MAPI_E_NOT_FOUND;  // the device has the one store
        // The folders are made before the store object, so a caller that gets a store can open
        // Drafts right away.
        HRESULT ready = mailstore::EnsureStore();
        if (FAILED(ready)) return ready;
        *store = new (std::nothrow) Store;
        return *store ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    }
    STDMETHODIMP Logoff(ULONG_PTR, ULONG, ULONG) override {
        loggedOff_ = true;
        return S_OK;
    }

private:
    bool loggedOff_ = false;
};

}  // namespace

extern "C" HRESULT WINAPI MAPILogonEx(ULONG_PTR, LPTSTR, LPTSTR, ULONG, LPMAPISESSION* session) {
    // The arguments other than the result pointer are not looked at, and logging on does not touch
    // the disk. Disk errors first appear in OpenMsgStore.
    if (!session) return MAPI_E_INVALID_PARAMETER;
    *session = new (std::nothrow) Session;
    return *session ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

extern "C" SCODE WINAPI MAPIAllocateBuffer(ULONG size, LPVOID* buffer) { return Allocate(size, buffer); }

extern "C" SCODE WINAPI MAPIAllocateMore(ULONG size, LPVOID parent, LPVOID* buffer) {
    return AllocateMore(size, parent, buffer);
}

// Expects the first buffer of a chain. Given a linked one, it would free that buffer and those
// behind it while the buffer in front still pointed to them. Null is accepted and does nothing.
extern "C" ULONG WINAPI MAPIFreeBuffer(LPVOID buffer) {
    if (!buffer) return S_OK;
    BufferHead* head = HeadOf(buffer);
    while (head) {
        // The link must be read before HeapFree, since it lies inside the memory being freed.
        BufferHead* next = head->more;
        HeapFree(GetProcessHeap(), 0, head);
        head = next;
    }
    return S_OK;
}
