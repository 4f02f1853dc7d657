// The part-of-speech model of a source language, counted from a corpus in the stream format of a
// language-pair package's analyser ("^surface/reading/reading$"), tagged or not.
#pragma once
#include <string>

namespace lingua::convert {

// LANG ("en", "ru", "fr", "de") names how the package's tags become the model's classes. A word the
// stream leaves ambiguous (no tagger ran, or a constraint grammar left several readings) is decided
// by the model itself, re-estimated from the corpus. false with *error when a file cannot be
// read or written, or LANG is unknown.
bool CountTaggerModel(const std::wstring& lang, const std::wstring& wordsOut, const std::wstring& classesOut,
                      const std::wstring& streamPath, std::wstring* error);

}  // namespace lingua::convert
