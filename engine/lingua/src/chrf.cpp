/*
 * Folds case and drops whitespace, then counts the n-grams of both texts order by order. Precision
 * and recall are averaged over the orders before they are combined, so each order counted weighs
 * the same however many n-grams it has.
 */
#include "chrf.h"

#include <algorithm>
#include <map>
#include <string>

#include "text.h"

namespace lingua {

double ChrF(std::wstring_view hypothesis, std::wstring_view reference) {
    auto squeeze = [](std::wstring_view s) {
        std::wstring out;
        for (wchar_t c : s)
            if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r') out += ToLower(c);
        return out;
    };
    std::wstring h = squeeze(hypothesis), r = squeeze(reference);
    const int maxOrder = 6;
    const double beta = 2.0;
    double precision = 0, recall = 0;
    int orders = 0;
    for (int n = 1; n <= maxOrder; ++n) {
        std::map<std::wstring, int> hc, rc;
        for (size_t i = 0; i + n <= h.size(); ++i) ++hc[h.substr(i, n)];
        for (size_t i = 0; i + n <= r.size(); ++i) ++rc[r.substr(i, n)];
        // A text shorter than n has no n-grams, and its total would be a zero divisor below. "ab"
        // against "abcd" is scored on orders 1 and 2 alone.
        if (hc.empty() || rc.empty()) continue;
        int common = 0, hTotal = 0, rTotal = 0;
        for (auto& [g, c] : hc) {
            hTotal += c;
            auto it = rc.find(g);
            // Repeats count only as often as the other text has them: "aaa" against "a" matches
            // once, for a precision of 1/3.
            if (it != rc.end()) common += std::min(c, it->second);
        }
        for (auto& [g, c] : rc) rTotal += c;
        precision += double(common) / hTotal;
        recall += double(common) / rTotal;
        ++orders;
    }
    // No order counts only when a squeezed text is empty: two empty texts agree fully, one does
    // not.
    if (orders == 0) return h == r ? 100.0 : 0.0;
    precision /= orders;
    recall /= orders;
    if (precision + recall == 0) return 0;
    return 100.0 * (1 + beta * beta) * precision * recall / (beta * beta * precision + recall);
}

}  // namespace lingua
