// The exports of the class library's test library (classlib_testlib.dll), which links its own
// copy of the library the way every module of the suite does.
#pragma once
#include "classlib/classlib.h"

// Assigns a long text into the caller's string and grows it.
using FillTextFn = void (*)(CString* text);
// Fills the caller's array with `count` numbered texts.
using FillListFn = void (*)(CStringArray* list, int count);
// Loads string `id` with the library's code (its own module state).
using LoadOwnStringFn = BOOL (*)(UINT id, CString* text);
// What the library's application object saw: TRUE when its InitInstance ran; its title and
// the string it loaded in InitInstance.
using LibraryAppStateFn = BOOL (*)(CString* title, CString* loaded);
