// The plug-in service as other programs see it: a hidden window with this title, which ends the
// service on WM_CLOSE.
#pragma once
#include <windows.h>

inline constexpr wchar_t kServiceWindowTitle[] = L"PVERDOSERVICE";
inline constexpr UINT_PTR PLUGIN_POLL_TIMER = 0x8801;
inline constexpr UINT kPollIntervalMs = 800;
