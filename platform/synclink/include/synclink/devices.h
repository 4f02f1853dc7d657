// The link's desktop object for finding the cradled devices: an in-process COM object of
// "rapi.dll", registered in the desktop under kLinkDesktopClsid.
//
//   ILinkDesktop* desktop;  CoCreateInstance(kLinkDesktopClsid, nullptr, CLSCTX_INPROC_SERVER,
//                                            kLinkDesktopIid, (void**)&desktop);
//   ILinkDeviceEnum* devices;  desktop->EnumDevices(&devices);
//   ILinkDevice* device;  devices->Next(&device);  // S_FALSE and no device when none is cradled
//   LinkDeviceInfo info;  device->GetDeviceInfo(&info);  ... FreeLinkDeviceInfo(&info);
//
// A device is cradled when its link agent answers the pairing; its information comes from the
// device itself (its profile: name, platform text such as "PocketPC" or "Smartphone", version).
#pragma once
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

// {35440327-1517-4B72-865E-3FFE8E97002F}
inline constexpr CLSID kLinkDesktopClsid = {0x35440327, 0x1517, 0x4B72, {0x86, 0x5E, 0x3F, 0xFE, 0x8E, 0x97, 0x00, 0x2F}};
// {DCBEB807-14D0-4CBD-926C-B991F4FD1B91}
inline constexpr IID kLinkDesktopIid = {0xDCBEB807, 0x14D0, 0x4CBD, {0x92, 0x6C, 0xB9, 0x91, 0xF4, 0xFD, 0x1B, 0x91}};
// {79FA14E7-A9AF-4F7D-985E-428CB87239DC}
inline constexpr IID kLinkDeviceEnumIid = {0x79FA14E7, 0xA9AF, 0x4F7D, {0x98, 0x5E, 0x42, 0x8C, 0xB8, 0x72, 0x39, 0xDC}};
// {52C0A3BF-DD33-4A47-A669-F54110B692D0}
inline constexpr IID kLinkDeviceIid = {0x52C0A3BF, 0xDD33, 0x4A47, {0xA6, 0x69, 0xF5, 0x41, 0x10, 0xB6, 0x92, 0xD0}};

struct LinkDeviceInfo {
    DWORD osVersionMajor;
    DWORD osVersionMinor;
    BSTR name;      // the device's name
    BSTR platform;  // "PocketPC", "Smartphone", ...
};

inline void FreeLinkDeviceInfo(LinkDeviceInfo* info) {
    SysFreeString(info->name);
    SysFreeString(info->platform);
    info->name = info->platform = nullptr;
}

struct ILinkDevice : IUnknown {
    // Fills `info`; the caller frees its texts (FreeLinkDeviceInfo).
    virtual HRESULT STDMETHODCALLTYPE GetDeviceInfo(LinkDeviceInfo* info) = 0;
};

struct ILinkDeviceEnum : IUnknown {
    // The next device: S_OK with it, S_FALSE and nullptr after the last.
    virtual HRESULT STDMETHODCALLTYPE Next(ILinkDevice** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) = 0;
};

struct ILinkDesktop : IUnknown {
    // The devices cradled now.
    virtual HRESULT STDMETHODCALLTYPE EnumDevices(ILinkDeviceEnum** devices) = 0;
};
