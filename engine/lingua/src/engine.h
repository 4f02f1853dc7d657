// A loaded direction: its dictionaries, morphologies and transfer rules, and the pipeline.
#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "internal.h"
#include "tagger.h"
#include "lingua/lingua.h"
#include "tokens.h"

namespace lingua {

class Engine : public Direction {
public:
    bool Open(const std::wstring& folder, const std::wstring& prefix, std::wstring* error);

    Language Source() const override { return source_; }
    Language Target() const override { return target_; }
    std::vector<SubjectInfo> Subjects() const override { return subjects_; }
    bool UseSubjects(const std::vector<std::wstring>& templateNames, std::wstring* error) override;
    void Translate(std::wstring_view text, Sink& sink) const override;

    // For the benchmark: bytes of compiled data held.
    size_t DataBytes() const;

private:
    struct Unit;
    struct Clause;
    void TranslateSentence(const std::vector<Token>& tokens, size_t from, size_t to, Sink& sink,
                           std::set<std::wstring>& reported) const;
    std::vector<Analysis> Analyse(std::wstring_view word) const;
    std::vector<Sense> Senses(std::wstring_view key) const;
    bool StartsPhrase(std::wstring_view word) const;
    std::optional<std::wstring_view> Rule(std::wstring_view kind, std::wstring_view key) const;
    std::wstring Inflect(const Unit& unit, const Clause& clause) const;
    std::wstring InflectEnglish(const Unit& unit) const;
    std::wstring InflectFromRules(const Unit& unit, const Clause& clause) const;
    std::wstring NounSubject(const Unit& noun) const;
    std::wstring AdverbFromAdjective(const std::wstring& word) const;
    void CloseVerbBrackets(std::vector<Unit>& units) const;
    void AddArticles(std::vector<Unit>& units) const;
    std::wstring InflectAdjectiveNoun(const Unit& unit) const;

    Language source_ = Language::English, target_ = Language::Russian;
    std::wstring folder_;
    Dictionary general_;
    std::vector<std::unique_ptr<Dictionary>> enabled_;
    Morphology sourceMorph_;
    RussianMorphology russian_;
    Tagger tagger_;  // loaded when the direction's data has a model of its source language
    mutable std::mutex analysesLock_;
    mutable std::unordered_map<std::wstring, std::vector<Analysis>> analyses_;  // by folded word
    std::vector<SubjectInfo> subjects_;
};

}  // namespace lingua
