// How a translated message's subject and sender are made from the message read in the mail
// client.
#pragma once
#include <string>

// The read subject followed directly by the parenthesised word ("Hello" -> "Hello(перевод)").
std::wstring TranslatedSubject(const std::wstring& subject, const std::wstring& word);
// The read sender line without its ";" ("Anna; Boris;" -> "Anna Boris"); `fallback` when
// nothing else is left.
std::wstring StoredSender(const std::wstring& senderLine, const std::wstring& fallback);
