// KernelIoControl with the one request the suite makes: the processor's description, taken from
// the device profile ("ProcessorName", "ProcessorCore"; "PXA270" and "ARMV5TE" when the
// profile names none).
#include <windows.h>

#include <cstring>

#include "../../src/profile.h"

namespace {

constexpr DWORD kProcessorInformation = 0x01010064;

// The kernel's processor record: a version, the core's name, its revision, the processor's name,
// its revision, a catalogue number, the vendor, the instruction set and the clock.
#pragma pack(push, 2)
struct ProcessorInfo {
    WORD version;
    wchar_t core[40];
    WORD coreRevision;
    wchar_t name[40];
    WORD nameRevision;
    wchar_t catalogNumber[100];
    wchar_t vendor[100];
    DWORD instructionSet;
    DWORD clockSpeed;
};
#pragma pack(pop)
static_assert(offsetof(ProcessorInfo, core) == 2 && offsetof(ProcessorInfo, name) == 84);
constexpr DWORD kRecordSize = 576;
static_assert(sizeof(ProcessorInfo) <= kRecordSize);

void ProfileText(const wchar_t* name, const wchar_t* fallback, wchar_t* out, DWORD chars) {
    if (!ReadDeviceProfile(name, out, chars) || !out[0]) lstrcpynW(out, fallback, static_cast<int>(chars));
}

}  // namespace

extern "C" BOOL WINAPI KernelIoControl(DWORD code, void*, DWORD, void* out, DWORD outSize, DWORD* returned) {
    if (code != kProcessorInformation || !out || outSize < kRecordSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memset(out, 0, kRecordSize);
    ProcessorInfo info{};
    info.version = 1;
    ProfileText(L"ProcessorCore", L"ARMV5TE", info.core, 40);
    ProfileText(L"ProcessorName", L"PXA270", info.name, 40);
    info.clockSpeed = 416000000;
    std::memcpy(out, &info, sizeof info);
    if (returned) *returned = kRecordSize;
    return TRUE;
}
