/*
 * Measures a window and its direct children and turns each misfit into a line of text.
 * LayoutFaults gathers the visible children once, in client coordinates, and runs its checks over
 * that one list: the window against the screen area, controls against the client area, controls
 * against each other, then text against its control. RoomFor decides which controls have their
 * text measured and how much width is lost to marks and frames; TextFault does the measuring with
 * the control's own font.
 */
#include "uiauto/layout.h"

#include <algorithm>

#include "uiauto/window_reader.h"

namespace uiauto {

namespace {

struct Control {
    HWND hwnd;
    int id;
    RECT rect;  // in the window's client coordinates
    std::wstring className;
    LONG style;
};

std::wstring Describe(const RECT& r) {
    return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L")-(" + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom) + L")";
}

std::wstring Name(const Control& c) {
    std::wstring text = WindowText(c.hwnd);
    // Long texts are cut to 24 characters to keep a fault on a readable line.
    if (text.size() > 24) text = text.substr(0, 24) + L"...";
    return L"control " + std::to_wstring(c.id) + L" (" + c.className + (text.empty() ? L"" : L" \"" + text + L"\"") +
           L") at " + Describe(c.rect);
}

// Shared edges count as inside, so a control that exactly fills the client area is no fault.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsButtonOfType(const Control& c, std::initializer_list<LONG> types) {
    if (_wcsicmp(c.className.c_str(), L"Button") != 0) return false;
    // The button types are values within BS_TYPEMASK, not separate flags, so they are masked out
    // and compared whole.
    return std::find(types.begin(), types.end(), c.style & BS_TYPEMASK) != types.end();
}

bool IsGroupBox(const Control& c) { return IsButtonOfType(c, {BS_GROUPBOX}); }

// The room the control's text needs beside it (the check mark, a button's frame), and whether
// its text wraps; nothing when the control's text is not measured.
struct TextRoom {
    // Stays false for kinds of control that RoomFor does not know, and TextFault then reports
    // nothing for them.
    bool measured = false;
    int beside = 0;
    bool wraps = false;
};

TextRoom RoomFor(const Control& c) {
    if (_wcsicmp(c.className.c_str(), L"Static") == 0) {
        // These are values under a mask too. The left, centred and right kinds wrap at the
        // control's width, while SS_SIMPLE keeps to one line.
        switch (c.style & SS_TYPEMASK) {
            case SS_LEFT: case SS_CENTER: case SS_RIGHT: return {true, 0, true};
            case SS_SIMPLE: return {true, 0, false};
        }
        return {};  // (a label that does not wrap ends at its edge by design: a separator line)
    }
    const bool multiline = (c.style & BS_MULTILINE) != 0;
    // The mark's width comes from the system metrics, so the room follows the machine's settings:
    // with a metric of 13, 17 pixels are taken from the text.
    if (IsButtonOfType(c, {BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_3STATE, BS_AUTO3STATE, BS_AUTORADIOBUTTON}))
        return {true, GetSystemMetrics(SM_CXMENUCHECK) + 4, multiline};
    if (IsGroupBox(c)) return {true, 2 * GetSystemMetrics(SM_CXEDGE) + 8, false};
    if (IsButtonOfType(c, {BS_PUSHBUTTON, BS_DEFPUSHBUTTON})) return {true, 2 * GetSystemMetrics(SM_CXEDGE) + 4, multiline};
    return {};
}

// The fault of a control whose text does not fit it, or "".
std::wstring TextFault(const Control& c) {
    const TextRoom room = RoomFor(c);
    std::wstring text = WindowText(c.hwnd);
    if (!room.measured || text.empty()) return L"";
    RECT client;
    GetClientRect(c.hwnd, &client);
    // Can be zero or negative in a very narrow control. The rectangle below is held to at least 1,
    // but the comparison uses this value: a client width of 10 with 17 beside gives -7, so a text
    // 30 wide is reported as needing 47 and having 10.
    const int width = client.right - room.beside;
    HDC dc = GetDC(c.hwnd);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(c.hwnd, WM_GETFONT, 0, 0));
    // WM_GETFONT returns null for a control that draws in the system font, so that font is
    // measured instead.
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT needed{0, 0, std::max(width, 1), 0};
    // DT_CALCRECT draws nothing and only resizes the rectangle. With word breaks the text grows
    // downwards, and the width grows only when a single word is too wide; on a single line the
    // width grows.
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (room.wraps ? DT_WORDBREAK : DT_SINGLELINE);
    // Without SS_NOPREFIX an ampersand marks the shortcut letter and takes no width, so the
    // measuring must treat it as the label does.
    if (_wcsicmp(c.className.c_str(), L"Static") == 0 && (c.style & SS_NOPREFIX)) format |= DT_NOPREFIX;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
    // The control's font must be out of the device context before that is released.
    SelectObject(dc, previous);
    ReleaseDC(c.hwnd, dc);
    // The room beside the text is added back so that both numbers are widths of the whole control.
    if (needed.right > width) return Name(c) + L": its text needs " + std::to_wstring(needed.right + room.beside) +
                                      L" pixels of width, it has " + std::to_wstring(client.right);
    // A group box's caption sits on its frame; everything else must show every line it wraps to.
    if (!IsGroupBox(c) && needed.bottom > client.bottom)
        return Name(c) + L": its text needs " + std::to_wstring(needed.bottom) + L" pixels of height, it has " +
               std::to_wstring(client.bottom);
    return L"";
}

}  // namespace

std::vector<std::wstring> LayoutFaults(HWND window, const RECT& area) {
    std::vector<std::wstring> faults;
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    if (!Inside(frame, area))
        faults.push_back(L"the window at " + Describe(frame) + L" is not inside the screen's area " + Describe(area));

    std::vector<Control> shown;
    // Walks direct children only; controls nested inside a child window are not checked.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        // Tests the child's own style bit, not IsWindowVisible, so the controls count even while
        // the window itself is hidden.
        if (!(style & WS_VISIBLE)) continue;
        Control c{child, GetDlgCtrlID(child), {}, WindowClass(child), style};
        GetWindowRect(child, &c.rect);
        // Converts both corners from screen to client coordinates in one call, the RECT being
        // taken as two points.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&c.rect), 2);
        if (IsRectEmpty(&c.rect)) continue;
        shown.push_back(c);
    }

    for (const Control& c : shown)
        if (!Inside(c.rect, client)) faults.push_back(Name(c) + L" is not inside the client area " + Describe(client));

    // Starting j after i compares each pair once and no control with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Control& a = shown[i];
            const Control& b = shown[j];
            RECT both;
            // Controls that only touch do not intersect: one ending at x = 50 and one starting at
            // 50 pass.
            if (!IntersectRect(&both, &a.rect, &b.rect)) continue;
            // Either control of the pair may be the group box, as the order of the children does
            // not tell which.
            if ((IsGroupBox(a) && Inside(b.rect, a.rect)) || (IsGroupBox(b) && Inside(a.rect, b.rect))) continue;
            faults.push_back(Name(a) + L" lies over " + Name(b));
        }

    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        for (const Control& c : shown)
            if (std::wstring fault = TextFault(c); !fault.empty()) faults.push_back(fault);
    return faults;
}

std::string DescribeLayoutFaults(const std::vector<std::wstring>& faults) {
    std::string text;
    for (const std::wstring& fault : faults) text += Narrow(fault) + "\n";
    return text;
}

}  // namespace uiauto
