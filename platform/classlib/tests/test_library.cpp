// A library with its own copy of the class library: it writes into the caller's objects.
#include "test_library.h"

extern "C" __declspec(dllexport) void FillText(CString* text) {
    *text = L"Текст, выделенный библиотекой: ";
    for (int i = 0; i < 200; ++i) text->AppendFormat(L"%d;", i);
}

extern "C" __declspec(dllexport) void FillList(CStringArray* list, int count) {
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format(L"элемент %d", i);
        list->Add(item);
    }
}

extern "C" __declspec(dllexport) BOOL LoadOwnString(UINT id, CString* text) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return text->LoadString(id);
}
