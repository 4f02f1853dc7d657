// Where the tests find the compiled data: the directions' folders in the device's install folder.
#pragma once
#include <string>

inline std::wstring DirectionFolder(const std::wstring& prefix) {
    return L"C:\\Program Files\\VERDO Mobile\\" + prefix;
}
