// The language engine: one translation direction's compiled data, loaded from the direction's
// folder, translating UTF-16 text. The component libraries (the direction engines, the
// dictionary database) are built on this and nothing else of the engine.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lingua {

enum class Language { English, Russian, German, French };

// Receives one translation, in output order, on the translating thread.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Text(std::wstring_view text) = 0;         // translated output (and copied spacing, numbers...)
    virtual void UnknownWord(std::wstring_view word) = 0;  // a source word left untranslated; once per word per call
};

// A subject (thematic) dictionary that the data of a direction offers.
struct SubjectInfo {
    std::wstring templateName;  // file stem of the compiled subject dictionary, e.g. "ER_TECH"
    std::wstring displayName;   // Russian name shown to the user, e.g. "Техника"
};

class Direction {
public:
    // Loads the direction with this prefix ("ER", "RE", "GR", "FR", "RG", "RF") from `folder`,
    // which holds its compiled data. nullptr with *error set when the data is missing or damaged.
    static std::unique_ptr<Direction> Load(const std::wstring& folder, const std::wstring& prefix,
                                           std::wstring* error);
    virtual ~Direction() = default;

    virtual Language Source() const = 0;
    virtual Language Target() const = 0;
    // The subject dictionaries in this direction's data (each a file `<templateName>` beside the data).
    virtual std::vector<SubjectInfo> Subjects() const = 0;
    // Subject dictionaries to consult before the general one, first = highest priority; replaces
    // the previous set (empty: general dictionary only). false with *error when one cannot be read.
    virtual bool UseSubjects(const std::vector<std::wstring>& templateNames, std::wstring* error) = 0;
    // Translates `text` (any length, several sentences, line breaks kept) into the sink.
    virtual void Translate(std::wstring_view text, Sink& sink) const = 0;
};

}  // namespace lingua
