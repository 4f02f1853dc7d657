// vrdoldb.dll: the dictionary database. It opens a direction's subject dictionaries (files named
// by their template names in the direction's folder) and keeps which of them are switched on;
// the direction engine asks it for that set before each translation.
#include <componentkit/com.h>
#include <glotta/code.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class DictionaryBase : public componentkit::Object<IDictionaryBase2, IDictionarySelection> {
public:
    HRESULT STDMETHODCALLTYPE OpenDictionaries(const char* prefix, const char* path, const char* userPath,
                                               const char* user, int reserved, int count,
                                               const char* const* names, HRESULT* statuses) override {
        (void)prefix, (void)userPath, (void)user, (void)reserved;
        // Null names and statuses are accepted when count is 0, which simply empties the set. A
        // refused call returns before opened_ is touched, so the earlier dictionaries stay as they
        // were.
        if (!path || count < 0 || (count > 0 && (!names || !statuses))) return E_INVALIDARG;
        std::wstring folder = glotta::BytesToWide(path);
        // "C:\ER" becomes "C:\ER\", ready for a file name to be appended.
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        opened_.clear();
        for (int k = 0; k < count; ++k) {
            // Each status starts as "not found" and turns to S_OK once the file is confirmed. One
            // missing file does not stop the rest, and the call itself still returns S_OK, so
            // callers must look at the statuses.
            statuses[k] = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            if (!names[k] || !*names[k]) continue;
            std::wstring name = glotta::BytesToWide(names[k]);
            // Checks just that the name exists and is not a folder; the dictionary's contents are
            // not read here.
            DWORD attributes = GetFileAttributesW((folder + name).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            statuses[k] = S_OK;
            // Every dictionary starts switched off, also when it was on before a reopening.
            opened_.push_back({name, false});
        }
        // A reopening counts as a change even if the same files are found, since it has switched
        // them all off.
        ++generation_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenDictionariesEx(int version, const char* prefix, const char* path,
                                                 const char* userPath, const char* user, int reserved, int count,
                                                 const char* const* names, HRESULT* statuses) override {
        // Another version is refused before the statuses or the open set are touched.
        if (version != kDictionaryBaseVersion) return E_NOTIMPL;
        return OpenDictionaries(prefix, path, userPath, user, reserved, count, names, statuses);
    }
    HRESULT STDMETHODCALLTYPE EnableDictionary(int index, BOOL on) override {
        // The index counts the dictionaries that opened, not the names passed in. If the second of
        // three names was missing, index 1 means the third.
        if (index < 0 || size_t(index) >= opened_.size()) return E_INVALIDARG;
        bool want = on != FALSE;
        // The generation moves on real changes alone: switching on a dictionary that is already on
        // leaves it as it was. Any nonzero BOOL counts as on.
        if (opened_[size_t(index)].on != want) {
            opened_[size_t(index)].on = want;
            ++generation_;
        }
        return S_OK;
    }

    // Lets a caller compare this number with the one it saw last and skip fetching the names when
    // they are equal.
    HRESULT STDMETHODCALLTYPE GetGeneration(ULONG* generation) override {
        if (!generation) return E_POINTER;
        *generation = generation_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEnabledNames(BSTR* names) override {
        if (!names) return E_POINTER;
        // Each name is followed by a line feed, the last one included: with A and C on and B off
        // the list is "A\nC\n". The names keep the order in which they were opened.
        std::wstring list;
        for (const Dictionary& d : opened_)
            if (d.on) list += d.name + L'\n';
        *names = componentkit::MakeBstr(list);
        return *names ? S_OK : E_OUTOFMEMORY;
    }

protected:
    // IDictionaryBase is the base of IDictionaryBase2, so the same pointer answers for it; all
    // other interface IDs go to Object.
    void* Find(REFIID iid) override {
        if (iid == IID_IDictionaryBase) return static_cast<IDictionaryBase*>(static_cast<IDictionaryBase2*>(this));
        return Object::Find(iid);
    }

private:
    struct Dictionary {
        std::wstring name;
        bool on;
    };
    std::vector<Dictionary> opened_;  // the dictionaries that opened, in the order asked for
    ULONG generation_ = 0;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return componentkit::GetClassObject(clsid, CLSID_DictionaryBase, iid, out, []() -> IUnknown* {
        // The cast goes through IDictionaryBase2 because the class has two interface bases and so
        // no single IUnknown to convert to. If the allocation fails, the null pointer stays null
        // through the cast.
        return static_cast<IDictionaryBase2*>(new (std::nothrow) DictionaryBase);
    });
}
