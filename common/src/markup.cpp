/*
 * Copies the text one character at a time, turning ampersand, angle brackets and double quote into
 * entities, whose own ampersands are not escaped again.
 */
#include "common/markup.h"

CString HtmlEscape(const CString& text) {
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (wchar_t c = text[i]) {
            case L'&': escaped += L"&amp;"; break;
            case L'<': escaped += L"&lt;"; break;
            case L'>': escaped += L"&gt;"; break;
            case L'"': escaped += L"&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}
