// Regular expressions as the programs write them to find parts of a page.
//
// The syntax is that of std::wregex (ECMAScript) with one change: "." matches every character,
// line breaks included, so "<head>(.*)</head>" finds a head written over many lines. "*", "+"
// and "?" are greedy. Matching is a search: a pattern matches when it occurs anywhere in the text.
//
// Built on std::wregex: the only semantics it lacks (a "." that crosses line breaks) come from
// rewriting each "." outside a bracket expression into "[\s\S]" before compiling. The pattern is
// run by the library's breadth-first matcher, whose depth does not grow with the text, so a page
// of megabytes cannot exhaust the stack; that matcher has no back-references ("\1" is refused).
#pragma once
#include <windows.h>

#include <memory>
#include <regex>

#include "classlib/string.h"

class CRegExp {
public:
    CRegExp() = default;
    explicit CRegExp(LPCWSTR pattern) { Compile(pattern); }

    // Compiles the pattern; FALSE (and nothing compiled) when it is not a valid expression.
    BOOL Compile(LPCWSTR pattern);
    BOOL IsCompiled() const { return m_regex != nullptr; }

    // TRUE when the compiled pattern occurs in the text; FALSE when it does not or nothing is
    // compiled. Every character of the text counts, NULs too.
    BOOL Match(const CString& text) const;
    BOOL Match(const wchar_t* text, int length) const;

private:
    std::shared_ptr<const std::wregex> m_regex;
};
