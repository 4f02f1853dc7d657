// pagepick.dll: the web browser's document-menu extension. It adds "Настройка перевода" and
// "Перевести" (with a separator after them) to the document menu: "Перевести" translates the
// text selected in the page and shows the translation in the result window, "Настройка перевода"
// starts the translation settings program. Its switch is the setting "pagepick"/"enabled" (0 or
// missing: the extension hands out no menu object, so the menu shows nothing of it).
//
// The browser runs a command by asking for its command string (GetCommandString with the
// command's identifier); InvokeCommand runs nothing.
//
// Exports: DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer (the
// uninstaller calls the last two by name).
#pragma once
#include <windows.h>

namespace pagepick {

// {EF15444E-5BD5-41CA-9830-C06B055802C9}
inline constexpr CLSID kClassId = {0xEF15444E, 0x5BD5, 0x41CA, {0x98, 0x30, 0xC0, 0x6B, 0x05, 0x58, 0x02, 0xC9}};
inline constexpr wchar_t kClassIdText[] = L"{EF15444E-5BD5-41CA-9830-C06B055802C9}";
inline constexpr wchar_t kProgId[] = L"VERDO.pagepick";

// The menu's commands: fixed identifiers, whatever range the browser offers.
inline constexpr UINT kCommandTranslate = 21281;
inline constexpr UINT kCommandSettings = 21282;

inline constexpr wchar_t kSection[] = L"pagepick";
inline constexpr wchar_t kEnabledKey[] = L"enabled";

}  // namespace pagepick
