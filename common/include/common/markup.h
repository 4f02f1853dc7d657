// Text put into HTML or XML: &, <, > and " written as entities, so the text shows as typed (or
// stands inside a double-quoted attribute value) and never turns into markup.
#pragma once
#include "classlib/string.h"

CString HtmlEscape(const CString& text);
