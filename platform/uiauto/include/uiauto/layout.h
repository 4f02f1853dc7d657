// Checking a window's layout as a user sees it: nothing cut off, nothing lying over another.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace uiauto {

// What a user would see wrong in how `window` shows on a screen whose usable area is `area`
// (screen coordinates), one line per fault, empty when all is well:
// - the window not wholly inside the area;
// - a shown control not wholly inside the window's client area;
// - two shown controls over each other (a control wholly inside a group box is in it; one across
//   the box's frame is over it);
// - for a window of this process, a label, button, check box, radio button or group box whose
//   text does not fit it in the control's font (another process's fonts cannot be measured here;
//   a label that does not wrap, SS_LEFTNOWORDWRAP, ends at its edge by design).
std::vector<std::wstring> LayoutFaults(HWND window, const RECT& area);

// The faults as one text, for a test's failure message.
std::string DescribeLayoutFaults(const std::vector<std::wstring>& faults);

}  // namespace uiauto
