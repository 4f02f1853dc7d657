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

// What the engine knows of a folded word, kept in its store of analysed words.
struct AnalysedWord {
    std::vector<Analysis> readings;
    mutable std::once_flag tagged;
    mutable Tagger::WordClasses classes;  // what the tagger says of it, at the first question
};

// A word's readings, shared with the engine's store of analysed words: a sentence holds them
// without copying, and a store emptied meanwhile does not take them away.
class Readings {
public:
    Readings() = default;
    explicit Readings(std::shared_ptr<const AnalysedWord> word) : word_(std::move(word)) {}
    size_t size() const { return word_ ? word_->readings.size() : 0; }
    bool empty() const { return size() == 0; }
    const Analysis& operator[](size_t i) const { return word_->readings[i]; }
    const Analysis* begin() const { return word_ ? word_->readings.data() : nullptr; }
    const Analysis* end() const { return word_ ? word_->readings.data() + word_->readings.size() : nullptr; }
    // The tagger's classes of the word: `make()` the first time, kept for the next.
    template <typename Make>
    const Tagger::WordClasses& Classes(Make make) const {
        std::call_once(word_->tagged, [&] { word_->classes = make(); });
        return word_->classes;
    }

private:
    std::shared_ptr<const AnalysedWord> word_;
};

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
    // One translated piece of a sentence: a word, a phrase or a closed-class word.
    struct Unit {
        size_t first = 0, last = 0;  // tokens covered
        std::wstring source;
        std::wstring cls;       // closed class, "open", "phrase" or "unknown"
        std::wstring lemma;     // target lemma or fixed text
        std::wstring sourceLemma;  // lemma of the source reading (a verb's, for its separable particle)
        std::wstring pos;       // part of speech of the source reading
        std::wstring features;  // source features (pl, past, ing...) and the closed class's
        std::wstring grammaticalCase;
        std::wstring countNumber;  // a noun counted by a numeral: the number the numeral asks for
        bool infinitive = false;
        bool imperative = false;
        bool perfective = false;
        std::wstring governedPreposition;
        std::wstring prepositionBefore;  // said before the unit's word: a phrase's own preposition (в прошлом году)
        bool possessor = false;    // opens the group of an owner: у before it ("у наших соседей")  // written after the word: the preposition its object takes   // a finished action or one single act: the perfective partner
        bool negated = false;      // a verb after a negative word ("nobody came": никто не пришёл)
        bool conditional = false;  // a Russian past with бы: the target's conditional (könnten, pourriez)
        bool existential = false;  // "there is": the verb "be" that says something exists
        bool passive = false;      // a participle after "be" ("is saved"): the reflexive verb in be's tense
        bool perfect = false;      // an auxiliary whose participle closes the clause ("hat ... verkauft")
        bool state = false;        // a passive participle that says a state (ist geöffnet: открыт, war geschlossen: был закрыт)
        bool clauseEnd = false;    // the last unit before punctuation or the sentence's end
        bool bare = false;         // a noun said without its article ("en congé", "am Montag")
        bool denied = false;       // a noun group said not to be had or to exist: the rules' "article none" (keine Zeit, pas de temps)
        bool instrumental = false; // a predicative adjective after a verb that asks the instrumental (становится зелёной)
        std::wstring attribute;    // a word said after the unit's own, as formed (Reifendruck: давление шины; идёт дождь)
        bool ofNoun = false;       // a noun group that owns or makes up the noun before it: de in French
        bool nounAttribute = false;  // a noun English puts before another as its attribute, said after it in the genitive (настройки сети)
        std::wstring clitics;      // object pronouns said before this verb (French "me", "le")
        std::wstring closing;      // the participle a German perfect closes its clause with ("habe ... gekauft")
        bool saysSubject = false;  // a verb whose text opens with the subject pronoun its ending names ("you want")
        std::wstring out;
    };

    // What the words of a clause agree with.
    struct Clause {
        std::wstring subject = L"p3.sg";  // person, number, gender of the subject
        bool past = false, future = false;
    };

    // One sentence on its way through the passes, each filling what the next reads.
    struct Sentence {
        const std::vector<Token>& tokens;
        size_t from = 0, to = 0;  // its tokens
        std::vector<size_t> words;                    // the tokens that are words
        std::vector<std::wstring> folded;             // analysis: each word as a lookup key (FoldKey)
        std::vector<Readings> readings;               // analysis: each word's readings
        std::vector<std::wstring> posTags;            // disambiguation: each word's part of speech
        std::vector<Unit> units;                      // lexical selection onwards
        // Selection, kept as units are added so that no word looks back over the whole sentence:
        // how many units are verbs, and how many adjectives end the list.
        size_t verbUnits = 0, trailingAdjectives = 0;
    };

    void TranslateSentence(const std::vector<Token>& tokens, size_t from, size_t to, Sink& sink,
                           std::set<std::wstring>& reported) const;
    // The most tokens (words, spaces, marks: some two hundred words) translated as one sentence,
    // and where a longer run's piece of tokens [from, to) ends.
    static constexpr size_t kLongestSentence = 400;
    static size_t PieceEnd(const std::vector<Token>& tokens, size_t from, size_t to);
    // The passes, one file each.
    void ExpandContractions(std::vector<Token>& tokens) const;                        // analysis.cpp
    void AnalyseWords(Sentence& s) const;                                             // analysis.cpp
    void TagWords(Sentence& s) const;                                                 // disambiguation.cpp
    std::wstring WantedPos(const Sentence& s, size_t word) const;
    // Whether the source's model decides a word's part of speech before the hand rules (English),
    // or only where they say nothing.
    bool ModelDecidesFirst() const;
    bool OrderPossible(const Sentence& s, size_t word) const;
    bool EndsNounGroup(const Sentence& s, size_t word) const;
    bool VerbAfterNounSubject(const Sentence& s, size_t word) const;
    const Analysis& PreferredNounReading(const Sentence& s, size_t word, const Analysis& best) const;
    bool SaidAsParticiple(const Readings& readings, const std::vector<Sense>& adjectiveSenses) const;
    bool AmountNear(const Sentence& s, size_t word) const;
    std::optional<std::wstring> CuedSense(const Sentence& s, size_t word, const std::wstring& lemma, std::wstring_view pos) const;
    void SelectUnits(Sentence& s, Sink& sink, std::set<std::wstring>& reported) const;  // selection.cpp
    bool ReadName(const Sentence& s, size_t word, const std::vector<Unit>& units, Unit& unit) const;
    void TakeName(std::wstring spelt, std::wstring features, Unit& unit) const;
    void Transfer(Sentence& s) const;                                                 // transfer.cpp
    void Generate(Sentence& s) const;                                                 // generation.cpp
    void OrderClauses(Sentence& s) const;                                             // order.cpp
    void OrderVerbs(Sentence& s) const;
    void SupplyDroppedSubjects(Sentence& s) const;
    void AskQuestions(Sentence& s) const;
    void PlaceAdjectives(std::vector<Unit>& units) const;
    void ChoosePrepositions(std::vector<Unit>& units) const;
    void PlaceObjectPronouns(std::vector<Unit>& units) const;
    bool IsPreposition(const Unit& unit) const;
    bool IsSourcePreposition(const Unit& unit) const;
    void MarkNounGenitives(std::vector<Unit>& units) const;
    void SayNounGenitives(std::vector<Unit>& units) const;
    std::wstring BeforeWord(const std::wstring& small, const std::wstring& word) const;
    void ElideBeforeVowels(std::vector<Unit>& units) const;
    void Write(const Sentence& s, Sink& sink) const;                                  // output.cpp
    Readings Analyse(std::wstring key) const;  // key: the word folded
    std::vector<Sense> Senses(std::wstring_view key) const;
    bool StartsPhrase(std::wstring_view word) const;
    bool ClauseFollows(const Sentence& s, size_t w) const;
    std::optional<std::wstring_view> Rule(std::wstring_view kind, std::wstring_view key) const;
    std::wstring Inflect(const Unit& unit, const Clause& clause) const;
    std::wstring InflectEnglish(const Unit& unit) const;
    std::wstring InflectFromRules(const Unit& unit, const Clause& clause, std::wstring* closing = nullptr) const;
    std::wstring NounSubject(const Unit& noun) const;
    std::wstring OwnPossessive(const std::vector<Unit>& units, size_t u) const;
    static bool AfterInOrOn(const std::vector<Unit>& units, size_t noun);
    static void VocalisePrepositions(std::vector<Unit>& units);
    void AskInStatementOrder(Sentence& s) const;
    std::wstring AdverbFromAdjective(const std::wstring& word) const;
    std::wstring RussianAdverbOf(std::wstring_view adjective) const;
    std::wstring RussianComparative(std::wstring_view adjective) const;
    std::wstring RussianSuperlative(std::wstring_view adjective, const std::wstring& wanted, const std::wstring& form) const;
    void SayPlainAdjectivesBesideVerbsAsAdverbs(std::vector<Unit>& units) const;
    void ReadPostpositions(std::vector<Unit>& units) const;
    bool SplitCompound(const std::wstring& word, Unit& unit) const;
    void Govern(std::vector<Unit>& units) const;
    void SayWhoHasWhat(std::vector<Unit>& units) const;
    void SayThereIsNone(std::vector<Unit>& units) const;
    void SayOwnersHave(std::vector<Unit>& units) const;
    void SayWhatExists(Sentence& s) const;
    void MarkInfinitives(std::vector<Unit>& units) const;
    void SayDativeSubjects(std::vector<Unit>& units) const;
    bool SaysSubstanceAtLarge(const std::vector<Unit>& units, size_t noun) const;
    void SayWhen(std::vector<Unit>& units) const;
    void SayWhereMotionGoes(std::vector<Unit>& units) const;
    void SayPluralOnlyNounsAsOne(std::vector<Unit>& units) const;
    void SayObligationsAsVerbs(std::vector<Unit>& units) const;
    void SayBareInstrumentals(std::vector<Unit>& units) const;
    void SayGenitivesOfComparison(std::vector<Unit>& units) const;
    void SayPrepositionsVerbsTake(std::vector<Unit>& units) const;
    void SayRecipients(std::vector<Unit>& units) const;
    size_t GroupStartInCase(const std::vector<Unit>& units, size_t noun, std::wstring_view grammaticalCase) const;
    std::wstring ComparedAdjective(const std::wstring& key) const;
    bool SaysWhatNeuterIs(const Sentence& s, size_t w) const;
    bool TakesAnObject(const std::vector<Unit>& units, size_t verb) const;
    std::wstring PerfectivePartner(const std::wstring& verb) const;
    static std::wstring ShortPassiveParticiple(const std::wstring& perfective);
    void PutSubjectPronounsFirst(Sentence& s) const;
    void PutFiniteVerbsAfterSubordinateSubjects(std::vector<Unit>& units) const;
    void ReadGermanRelativeClauses(std::vector<Unit>& units) const;
    void ReadDemonstrativePronouns(std::vector<Unit>& units) const;
    void ReadGenitiveAttributes(std::vector<Unit>& units) const;
    bool WeakNoun(const std::wstring& lemma) const;
    bool PerfectWithSein(const Unit& participle) const;
    void LeaveOutModalParticles(std::vector<Unit>& units) const;
    void LeaveOutReflexivePronouns(std::vector<Unit>& units) const;
    void SayImpersonalStates(std::vector<Unit>& units) const;
    void ReadPrepositionsBeforePersons(std::vector<Unit>& units) const;
    void SayImpersonalVerbsWithoutSubject(std::vector<Unit>& units) const;
    bool GermanFinite(const Unit& x) const;
    std::optional<std::wstring_view> DeterminerGenders(const std::vector<Unit>& units) const;
    void ReadNounNumberFromDeterminers(std::vector<Unit>& units) const;
    void ReadDirectionsFromDeterminers(std::vector<Unit>& units) const;
    void CloseVerbBrackets(std::vector<Unit>& units) const;
    void MarkPoliteOrders(Sentence& s) const;
    void NegateVerbsBeforeTheirNegation(std::vector<Unit>& units) const;
    void JoinVerbGroups(std::vector<Unit>& units) const;
    void ReadInvertedSubjects(Sentence& s) const;
    void SayWhatThereIs(std::vector<Unit>& units) const;
    void DropPartitiveArticles(std::vector<Unit>& units) const;
    void PutAdverbsBeforeVerbs(std::vector<Unit>& units) const;
    bool AdverbBeforeVerb(const Unit& unit) const;
    void SayTheWeather(std::vector<Unit>& units) const;
    void SayTheEnglishWeather(std::vector<Unit>& units) const;
    void SaySuggestions(std::vector<Unit>& units) const;
    void SayNounAttributesAfterTheirNoun(std::vector<Unit>& units) const;
    void SayWhatItIsByTheAdverb(std::vector<Unit>& units) const;
    void ReadBeParticiples(std::vector<Unit>& units) const;
    void SayComparisons(std::vector<Unit>& units) const;
    void ReadAdverbialPronouns(std::vector<Unit>& units) const;
    void ReadRelativePronouns(std::vector<Unit>& units) const;
    void ReadGerunds(std::vector<Unit>& units) const;
    void SayWishedActsInThePast(std::vector<Unit>& units) const;
    bool PluralSubject(const std::vector<Unit>& units, size_t u) const;
    void SayTimesAndPlaces(std::vector<Unit>& units) const;
    bool MarkUnrealConditions(std::vector<Unit>& units) const;
    // Moves units[from] to index `to`: each place keeps its source words, the units take new places.
    static void MoveUnit(std::vector<Unit>& units, size_t from, size_t to);
    static bool SubjectPronounInClause(const std::vector<Unit>& units, size_t u);
    void ReadPronounNumberFromVerbs(std::vector<Unit>& units) const;
    bool OpensAClause(const std::vector<Unit>& units, size_t u) const;
    bool FinishedPassive(const std::vector<Unit>& units, size_t be) const;
    bool SaysAHabit(const std::vector<Unit>& units) const;
    void SayWhatThingsDo(std::vector<Unit>& units) const;
    bool GovernsThePrepositionAfter(const std::vector<Unit>& units, size_t verb) const;
    bool AsksAQuestion(const Sentence& s, size_t lastUnit) const;
    void PutAdjectivesBeforeNouns(std::vector<Unit>& units) const;
    void AddArticles(std::vector<Unit>& units) const;
    std::wstring GroupKey(const std::vector<Unit>& units, size_t first, const Unit& noun) const;
    void Contract(std::vector<Unit>& units) const;
    void SupplyCopula(Sentence& s) const;
    void SupportNegation(std::vector<Unit>& units) const;
    void MarkConditionals(Sentence& s) const;
    bool Feminine(const std::wstring& lemma) const;
    std::wstring InflectAdjectiveNoun(const Unit& unit) const;

    Language source_ = Language::English, target_ = Language::Russian;
    std::wstring folder_;
    Dictionary general_;
    std::vector<std::unique_ptr<Dictionary>> enabled_;
    Morphology sourceMorph_;
    RussianMorphology russian_;
    Tagger tagger_;  // loaded when the direction's data has a model of its source language
    mutable std::mutex analysesLock_;
    mutable std::unordered_map<std::wstring, Readings> analyses_;  // by folded word
    std::vector<SubjectInfo> subjects_;
};

}  // namespace lingua
