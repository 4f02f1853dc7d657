// shellpick.dll: the file explorer's menu extension for the documents the file translator reads.
// It adds "Перевести" to the menu of a plain text, rich text or word-processor document; choosing
// it starts the file translator (docverter.exe in the install folder) with that document.
//
// Exports: DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer (the
// uninstaller calls the last two by name).
#pragma once
#include <windows.h>

namespace shellpick {

// {B709DB05-E11C-4533-9DFA-24C93E6DB7D3}
inline constexpr CLSID kClassId = {0xB709DB05, 0xE11C, 0x4533, {0x9D, 0xFA, 0x24, 0xC9, 0x3E, 0x6D, 0xB7, 0xD3}};
inline constexpr wchar_t kClassIdText[] = L"{B709DB05-E11C-4533-9DFA-24C93E6DB7D3}";

// The file types whose menu carries the item, in the order they are registered.
inline constexpr const wchar_t* kFileTypes[] = {L"txtfile", L"pwifile", L"rtffile", L"pswfile"};

inline constexpr UINT kMenuTextId = 37009;  // "Перевести"

}  // namespace shellpick
