// The synchronisation link's throughput: a 10 MB file copied from the desktop to the device in the
// installer's 65535-byte writes, then read back, through the real link between the two prefixes.
// Prints the figures; it fails only when the copy itself does.
#include <synclink/rapi.h>

#include <cstdio>
#include <vector>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

}  // namespace

int main() {
    if (CeRapiInit() != S_OK) {
        fprintf(stderr, "synclink_copy: no link to the device\n");
        return 1;
    }
    const DWORD size = 10 * 1024 * 1024, chunk = 65535;
    std::vector<char> data(size);
    for (DWORD i = 0; i < size; ++i) data[i] = static_cast<char>(i * 2654435761u >> 24);
    const wchar_t* path = L"\\Temp\\synclink_bench.bin";

    LARGE_INTEGER start, written, read;
    QueryPerformanceCounter(&start);
    HANDLE file = CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    for (DWORD done = 0; ok && done < size; done += chunk) {
        DWORD n = size - done < chunk ? size - done : chunk, wrote = 0;
        ok = CeWriteFile(file, data.data() + done, n, &wrote, nullptr) && wrote == n;
    }
    ok = CeCloseHandle(file) && ok;
    QueryPerformanceCounter(&written);

    std::vector<char> back(size);
    file = CeCreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD got = 0;
    for (DWORD done = 0; ok && done < size; done += got) {
        DWORD n = size - done < chunk ? size - done : chunk;
        ok = CeReadFile(file, back.data() + done, n, &got, nullptr) && got == n;
    }
    CeCloseHandle(file);
    QueryPerformanceCounter(&read);
    CeDeleteFile(path);
    CeRapiUninit();
    if (!ok || back != data) {
        fprintf(stderr, "synclink_copy: the copy failed or arrived changed\n");
        return 1;
    }
    double up = Seconds(start, written), down = Seconds(written, read);
    printf("synclink: 10 MB desktop to device in 65535-byte writes: %.2f s, %.1f MB/s\n", up, 10.0 / up);
    printf("synclink: 10 MB device to desktop in 65535-byte reads:  %.2f s, %.1f MB/s\n", down, 10.0 / down);
    return 0;
}
