// Files streamed into and out of a rich-edit or rich-ink window (EM_STREAMIN / EM_STREAMOUT),
// with every read and write checked: a failed or short write ends the stream as an error.
#pragma once
#include <windows.h>

namespace richink {

// Reads the file at `path` into `window` in `format`. FALSE when the file cannot be opened,
// reading it fails or the window refuses the stream.
BOOL StreamFileIn(HWND window, DWORD format, LPCWSTR path);

// Writes the window's content in `format` into the file at `path`, created or emptied. FALSE when
// the file cannot be created, a write fails (a full disk) or the window reports an error; the
// file is then removed, so no half-written file is left.
BOOL StreamFileOut(HWND window, DWORD format, LPCWSTR path);

}  // namespace richink
