// The input panel's language key: where it sits on the on-screen keyboards the program knows,
// so that the turn passing to the other participant can switch the keyboard's language.
#pragma once
#include <windows.h>

// The point (in the keyboard window's terms) at which the language key of input method
// `inputMethod` (its class id as text, braces and capitals as the system writes it) is tapped,
// for a keyboard window at `keyboard` (window rectangle). FALSE for an input method the
// program does not know.
BOOL LanguageKeyTapPoint(LPCWSTR inputMethod, const RECT& keyboard, BOOL highDensity, POINT* tap);

// Taps the language key of the current input panel keyboard: nothing happens on a landscape
// screen, with an unknown input method or without the panel's keyboard window.
void TapLanguageKey();
