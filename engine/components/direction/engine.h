// The direction engine object: one translation direction of the language engine behind the
// engine interfaces. Each direction library ("<Prefix>NOVTA32.DLL") serves one of these.
#pragma once
#include <engine/interfaces.h>

#include <string>

namespace direction {

// A new engine object for the direction `prefix` (one owned reference), or null.
IUnknown* CreateEngine(const std::wstring& prefix);

}  // namespace direction
