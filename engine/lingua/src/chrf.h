// chrF: the character n-gram F-score (n = 1..6, beta = 2) of a translation against a reference,
// 0..100. Spaces are ignored, as the measure defines.
#pragma once
#include <string_view>

namespace lingua {

double ChrF(std::wstring_view hypothesis, std::wstring_view reference);

}  // namespace lingua
