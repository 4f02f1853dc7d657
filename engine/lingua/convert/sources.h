// Readers of the Debian dictionary sources the converter turns into engine data.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lingua::convert {

// Text file in UTF-8, whole; empty with ok=false when it cannot be read.
bool ReadText(const std::wstring& path, std::wstring* text);
bool WriteUtf8(const std::wstring& path, const std::wstring& text);
// The messages of a compiled message catalogue (a gettext .mo file): each original (not the
// catalogue's header) with its translation, in the file's order.
bool ReadMessageCatalog(const std::wstring& path, std::vector<std::pair<std::wstring, std::wstring>>* messages);
// A path of this machine ("/usr/share/...") as the emulated system sees it ("Z:/usr/share/...").
std::wstring HostPath(const std::wstring& path);

// One sense of a source entry: part of speech, labels, translations in order.
struct SourceSense {
    std::wstring pos;
    std::vector<std::wstring> labels;
    std::vector<std::wstring> translations;
    // A verb written with its reflexive particle in brackets ("начинать(ся)": begin, of itself or
    // of something) is both: its translation above, its reflexive form here.
    std::map<std::wstring, std::wstring> reflexiveOf;
    // Which of the headword's homonyms (words of one spelling and other origins, "_I", "_II") the
    // sense is of, from 0.
    size_t homonym = 0;
};

struct SourceEntry {
    std::wstring headword;
    std::wstring gender;  // of a noun, when the source says it (m, f, nt)
    std::vector<SourceSense> senses;
    size_t bodyChars = 0;  // length of the entry, a rough measure of how common the word is
    // A spelling the dictionary only refers to another headword ("connection = connexion"): that
    // headword, whose senses are this one's too.
    std::wstring sameAs;
};

// Gives each entry without senses of its own that refers to another headword (sameAs) that
// headword's senses and size. Returns how many entries took them.
size_t FollowReferences(std::vector<SourceEntry>& entries);

struct PhrasePair {
    std::wstring source, target;
    std::vector<std::wstring> labels;
    // A phrase of several senses (a verb and its particle: "pick up" разрыхлять, поднимать, ...):
    // the first translation of each later one, of which the commonest may be given.
    std::vector<std::wstring> others;
};

// A dictd dictionary (index + uncompressed body): the entries in index order. The headword is the
// body's first line, since index keys are normalised.
// With `wanted`, only the entries whose folded index key it accepts are read.
std::vector<std::wstring> ReadDictdEntries(const std::wstring& index, const std::wstring& body,
                                           const std::function<bool(std::wstring_view)>& wanted = {});
// A verb's headword without the marks of the objects it takes before it ("etw. verbrauchen",
// "jdn./etw. prüfen", "sich erinnern": the verb); any other headword as it is.
std::wstring WithoutObjectMarks(std::wstring_view headword);
// How many index lines each folded single-word key has (a verb's without its objects' marks): a
// word of many senses is a common one.
std::map<std::wstring, size_t> DictdKeyCounts(const std::wstring& index);

// The English-Russian dictionary with numbered senses, part-of-speech marks and labels.
SourceEntry ParseMuellerEntry(const std::wstring& text, std::vector<PhrasePair>* phrases);
// The WikDict X-Russian dictionaries: "<pos, gender>" on the headword line, translation lines,
// gloss lines (a domain label may open a gloss).
SourceEntry ParseWikdictEntry(const std::wstring& text);
// The FreeDict X-English dictionaries: "<pos, gender>" (in any order) on the headword line, then
// lines of English translations ("food <n>, tucker <n> [Austr.]", "1. favor, favour"), each a
// sense; examples, synonyms and references are indented.
SourceEntry ParseEnglishGlossEntry(const std::wstring& text);

// The German forms a FreeDict German-English dictionary names (its entries' texts), listed as a
// generator's are ("lemma<tag><tag>:form" a line): a noun's gender and plural, a verb's third
// person present, past and participle. Counts the nouns and the verbs with forms of their own.
std::wstring GermanFormsListing(const std::vector<std::wstring>& texts, size_t* nouns, size_t* verbs);

// A hand-written rule table: lines of tab-separated fields (comments dropped), the subject labels
// and the penalised labels.
struct Rules {
    std::vector<std::vector<std::wstring>> lines;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> subjects;  // label -> (code, Russian name)
    std::set<std::wstring> penalised;
};

// Reads a rule table, checking each line against the tables' vocabulary (its kinds of line, their
// fields, the classes of closed-class words). false with *error "file:line: why" otherwise.
bool ReadRules(const std::wstring& path, Rules* rules, std::wstring* error);

}  // namespace lingua::convert
