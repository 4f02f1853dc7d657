/*
 * Wraps font and device context handles in objects. FromHandle gives a per-thread temporary object
 * for a handle somebody else owns; DeleteTemporaryGdiObjects ends those of the calling thread, so
 * such pointers must not be stored.
 */
#include "classlib/gdi.h"

#include "temporary.h"

CLASSLIB_WIDTH_BEGIN

namespace {
using TempFonts = classlib::TemporaryObjects<CFont, HFONT>;
using TempDCs = classlib::TemporaryObjects<CDC, HDC>;
}  // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    DeleteObject();
    m_hObject = ::CreateFontIndirect(logFont);
    return m_hObject != nullptr;
}

BOOL CFont::DeleteObject() {
    // A temporary font does not own its handle, so the font is left alone.
    if (!m_hObject || m_temporary) return FALSE;
    BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}

CFont* CFont::FromHandle(HFONT font) {
    if (!font) return nullptr;
    return TempFonts::For(font, [font](CFont& f) {
        f.m_hObject = font;
        f.m_temporary = true;
    });
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    return TempDCs::For(dc, [dc](CDC& d) { d.m_hDC = dc; });
}

int CDC::SetClipRect(LPCRECT rect) {
    HRGN region = ::CreateRectRgnIndirect(rect);
    // The device context takes a copy of the region, so this one can be deleted at once.
    int kind = ::SelectClipRgn(m_hDC, region);
    ::DeleteObject(region);
    return kind;
}

SIZE CDC::GetTextExtent(LPCTSTR text, int length) const {
    SIZE size{0, 0};
    ::GetTextExtentExPoint(m_hDC, text, length, 0, nullptr, nullptr, &size);
    return size;
}

void DeleteTemporaryGdiObjects() {
    TempFonts::Clear([](CFont& f) { f.m_hObject = nullptr; });
    TempDCs::Clear([](CDC& d) { d.m_hDC = nullptr; });
}

CLASSLIB_WIDTH_END
