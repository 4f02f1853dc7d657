// Temporary objects for handles the caller does not own (CWnd::FromHandle, CDC::FromHandle ...):
// one per handle and thread, ended when the thread's message loop is next idle.
#pragma once
#include <map>
#include <memory>

namespace classlib {

template <typename T, typename H>
class TemporaryObjects {
public:
    // `make` fills in a new object for the handle.
    template <typename Make>
    static T* For(H handle, Make make) {
        auto& slot = Objects()[handle];
        if (!slot) {
            slot = std::make_unique<T>();
            make(*slot);
        }
        return slot.get();
    }
    // `release` lets the object go of its handle before it is deleted.
    template <typename Release>
    static void Clear(Release release) {
        for (auto& [handle, object] : Objects()) release(*object);
        Objects().clear();
    }

private:
    static std::map<H, std::unique_ptr<T>>& Objects() {
        thread_local std::map<H, std::unique_ptr<T>> objects;
        return objects;
    }
};

}  // namespace classlib
