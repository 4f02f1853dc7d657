// A message store of the test's own for as long as the object lives: a fresh folder that the
// store's root variable names in this process, and so in every program the test starts from now
// on (they inherit the environment). Removed with everything in it when the object goes.
#pragma once
#include <windows.h>

#include <string>

#include "mailstore/mailstore.h"

namespace mailstore {

class ScopedStore {
public:
    ScopedStore() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static LONG serial = 0;
        root_ = std::wstring(temp) + L"mailstore-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(InterlockedIncrement(&serial));
        RemoveTree(root_);  // left by an earlier program of the same id that was ended before its time
        SetEnvironmentVariableW(kRootVariable, root_.c_str());
        EnsureStore();
    }
    ~ScopedStore() {
        SetEnvironmentVariableW(kRootVariable, nullptr);
        RemoveTree(root_);
    }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

    const std::wstring& Root() const { return root_; }

    // Saves a message with these texts into `folder` (made with its parents when missing).
    static Message Put(const std::wstring& folder, const std::wstring& sender, const std::wstring& subject,
                       const std::wstring& body) {
        std::wstring made;
        for (size_t start = 0; start <= folder.size();) {
            size_t end = folder.find(L'\\', start);
            if (end == std::wstring::npos) end = folder.size();
            std::wstring parent = made;
            CreateFolder(parent, folder.substr(start, end - start), L"", true, &made);
            start = end + 1;
        }
        Message message;
        message.folder = folder;
        message.SetText(PR_SENDER_EMAIL_ADDRESS_W, sender);
        message.SetText(PR_SUBJECT_W, subject);
        message.SetText(PR_BODY_W, body);
        message.SetText(PR_MESSAGE_CLASS_W, L"IPM.Note");
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        message.SetTime(PR_MESSAGE_DELIVERY_TIME, now);
        SaveMessage(message);
        return message;
    }

    static void RemoveTree(const std::wstring& path) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring inner = path + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(inner);
                else DeleteFileW(inner.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path.c_str());
    }

private:
    std::wstring root_;
};

}  // namespace mailstore
