// One direction library: built once per direction with ENGINE_PREFIX set to its two letters.
#include "engine.h"

#include <componentkit/com.h>

#define DIRECTION_JOIN2(a, b) a##b
#define DIRECTION_JOIN(a, b) DIRECTION_JOIN2(a, b)
#define DIRECTION_TEXT2(x) L## #x
#define DIRECTION_TEXT(x) DIRECTION_TEXT2(x)

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return componentkit::GetClassObject(clsid, engine::DIRECTION_JOIN(CLSID_Engine, ENGINE_PREFIX), iid, out,
                                        []() { return direction::CreateEngine(DIRECTION_TEXT(ENGINE_PREFIX)); });
}
