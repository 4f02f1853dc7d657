/*
 * Builds new strings from the texts read; a sender line of semicolons alone yields the fallback,
 * but one with blanks left does not.
 */
#include "stored_texts.h"

#include <algorithm>

std::wstring TranslatedSubject(const std::wstring& subject, const std::wstring& word) {
    return subject + L"(" + word + L")";
}

std::wstring StoredSender(const std::wstring& senderLine, const std::wstring& fallback) {
    std::wstring sender = senderLine;
    sender.erase(std::remove(sender.begin(), sender.end(), L';'), sender.end());
    return sender.empty() ? fallback : sender;
}
