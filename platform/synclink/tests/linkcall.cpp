// A device library for the link's tests, with exports in the remote-call form.
#include <windows.h>

struct IRAPIStream;

extern "C" {

// The input's bytes in reverse order; the input block is the function's to free.
__declspec(dllexport) HRESULT Reverse(DWORD inputSize, BYTE* input, DWORD* outputSize, BYTE** output,
                                      IRAPIStream*) {
    *outputSize = 0;
    *output = nullptr;
    if (inputSize) {
        *output = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, inputSize));
        if (!*output) return E_OUTOFMEMORY;
        for (DWORD i = 0; i < inputSize; ++i) (*output)[i] = input[inputSize - 1 - i];
        *outputSize = inputSize;
    }
    if (input) LocalFree(input);
    return S_OK;
}

// Fails as a device function does: its own result, no output.
__declspec(dllexport) HRESULT Refuse(DWORD, BYTE* input, DWORD* outputSize, BYTE** output, IRAPIStream*) {
    if (input) LocalFree(input);
    *outputSize = 0;
    *output = nullptr;
    return E_ACCESSDENIED;
}

}
