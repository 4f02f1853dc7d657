#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "chrf.h"
#include "lingua/lingua.h"
#include "lingua_test_data.h"
#include "text.h"

using namespace lingua;

namespace {

struct Collect : Sink {
    std::wstring text;
    std::vector<std::wstring> unknown;
    void Text(std::wstring_view t) override { text += t; }
    void UnknownWord(std::wstring_view w) override { unknown.emplace_back(w); }
};

Direction& Loaded(const std::wstring& prefix) {
    static std::map<std::wstring, std::unique_ptr<Direction>> directions;
    auto& d = directions[prefix];
    if (!d) {
        std::wstring error;
        d = Direction::Load(DirectionFolder(prefix), prefix, &error);
        if (!d) ADD_FAILURE() << ToUtf8(prefix) << ": " << ToUtf8(error);
    }
    return *d;
}

std::string Translate(const std::wstring& prefix, const std::wstring& text) {
    Collect out;
    Loaded(prefix).Translate(text, out);
    return ToUtf8(out.text);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
// One of the parts separated by '|' ("будем|законч": either form of the future).
bool ContainsOneOf(const std::string& text, const std::string& parts) {
    for (size_t start = 0;;) {
        size_t bar = parts.find('|', start);
        if (text.find(parts.substr(start, bar - start)) != std::string::npos) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

// A sentence of a direction, a part its translation must have (or one of its parts separated by
// '|') and, when given, a part it must not have.
struct TranslationCase {
    const wchar_t* prefix;
    const wchar_t* source;
    const char* part;
    const char* absent = nullptr;
};

// The translation of `source` has `part` in it (or one of its parts separated by '|') and, when
// given, not `absent`.
void ExpectTranslation(const std::wstring& prefix, const wchar_t* source, const char* part,
                       const char* absent = nullptr) {
    std::string out = Translate(prefix, source);
    EXPECT_TRUE(ContainsOneOf(out, part)) << ToUtf8(source) << " -> " << out;
    if (absent) {
        EXPECT_FALSE(Contains(out, absent)) << ToUtf8(source) << " -> " << out;
    }
}

TEST(TranslationTest, LoadsEachDirectionWithItsLanguagesAndSubjects) {
    const struct {
        const wchar_t* prefix;
        Language source, target;
        size_t subjects;  // the French dictionary carries no domain labels to build subjects from
    } cases[] = {
        {L"ER", Language::English, Language::Russian, 3}, {L"RE", Language::Russian, Language::English, 3},
        {L"GR", Language::German, Language::Russian, 3},  {L"FR", Language::French, Language::Russian, 0},
        {L"RG", Language::Russian, Language::German, 3},  {L"RF", Language::Russian, Language::French, 0},
    };
    for (const auto& c : cases) {
        Direction& d = Loaded(c.prefix);
        EXPECT_EQ(d.Source(), c.source) << ToUtf8(c.prefix);
        EXPECT_EQ(d.Target(), c.target) << ToUtf8(c.prefix);
        auto subjects = d.Subjects();
        EXPECT_GE(subjects.size(), c.subjects) << ToUtf8(c.prefix);
        for (const auto& s : subjects) {
            EXPECT_TRUE(s.templateName.starts_with(c.prefix)) << ToUtf8(s.templateName);
            EXPECT_FALSE(s.displayName.empty());
        }
    }
    std::wstring error;
    EXPECT_EQ(Direction::Load(L"C:\\no such folder", L"ER", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(TranslationTest, PhrasesWinOverWords) {
    std::string out = Translate(L"ER", L"Good morning!");
    EXPECT_TRUE(Contains(out, "оброе утро")) << out;
    EXPECT_FALSE(Contains(out, "хорош")) << out;
    // Phrases are found by lemmas: "went to bed" is the phrase "go to bed".
    out = Translate(L"ER", L"She went to bed.");
    EXPECT_TRUE(Contains(out, "спать")) << out;
}

TEST(TranslationTest, AgreesAndInflects) {
    const TranslationCase cases[] = {
        {L"ER", L"The weather is good today.", "Погода хорошая"},
        {L"ER", L"We are going to the old town.", "идём в старый город"},
        {L"ER", L"We saw an old man.", "видели старого человека"},
        {L"ER", L"They were in the big house.", "в большом доме"},
        {L"ER", L"She went home.", "шла"},
        // An ordinal agrees like an adjective with the noun it counts.
        {L"ER", L"On the fifth day he came.", "пятом"},
        {L"ER", L"I live on the second floor.", "втором"},
        // The generator's forms: a stem spelt with е though the generator writes ё, a perfective
        // with вы- stressed on it, the first of two homonyms (пишут, not писают; нажмите, not
        // нажните), a noun that has only a plural, a verb said with the words after it.
        {L"ER", L"Her mother sang a quiet song.", "песню", "пёсн"},
        {L"ER", L"The light went out.", "вышел", "вышёл"},
        {L"ER", L"They write letters.", "пишут"},
        {L"ER", L"Press the button.", "Нажмите"},
        {L"ER", L"The company needs money.", "в деньгах"},
        {L"ER", L"The price includes delivery.", "включает"},
        {L"ER", L"They test it.", "подвергают", "подвергать"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Every form of a source verb is analysed with its tense, and the Russian verb takes it: the
// imperfect and the compound past, the conditional (past with бы), an auxiliary's own tenses.
TEST(TranslationTest, SourceVerbFormsKeepTheirTense) {
    const TranslationCase cases[] = {
        {L"FR", L"Ils ont vendu leur vieille voiture.", "старую машину"},
        {L"FR", L"Ils ont vendu leur vieille voiture.", "продали"},
        {L"FR", L"Elle viendrait si elle pouvait.", "бы"},
        {L"FR", L"Elle viendrait si elle pouvait.", "могла"},
        {L"FR", L"Nous parlions avec les enfants.", "говорили"},
        {L"FR", L"Demain nous finirons le travail.", "будем|законч"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// French words written together are translated apart: an elided word ("J'ai"), a pronoun after
// its verb ("Pouvez-vous", not an order), a phrase as French writes it ("s'il vous plaît",
// "rendez-vous" though cut where a pronoun may follow a verb).
TEST(TranslationTest, FrenchJoinedWordsAreTranslatedApart) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"J'ai acheté trois pommes.", "Я ", "Як"},
        {L"Ma fille va à l'école.", "в школу", "вшколу"},
        {L"Pouvez-vous m'aider ?", "Вы можете", "Pouvez"},
        {L"Aimez-vous le café ?", "Вы", "ьтесь"},
        {L"J'ai un rendez-vous demain.", "встреч", "возвра"},
        {L"Fermez la porte, s'il vous plaît.", "пожалуйста", "он"},
    };
    for (const auto& c : cases) ExpectTranslation(L"FR", c.source, c.part, c.absent);
}

// Nouns in a row are the dictionary's hyphenated compound, a noun in its own right; a noun
// translated by an adjective and a noun takes its case, the adjective agreeing.
TEST(TranslationTest, CompoundNounsAndWordGroupsTakeTheirCase) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Is there a post office in this village?", "почта"},
        {L"We met near the post office.", "почты"},
        {L"He teaches history at a college.", "университетском колледже"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part);
}

// A German or French numeral, or a number in digits, puts its noun in the case and number Russian
// asks of it.
TEST(TranslationTest, NumeralsCountTheirNouns) {
    const TranslationCase cases[] = {
        {L"GR", L"Er wartet fünf Minuten.", "пять минут"},
        {L"FR", L"Il attend cinq minutes.", "пять минут"},
        {L"FR", L"Il attend deux minutes.", "две минуты"},
        // Before a number German "um" is в; a number in digits counts its noun too.
        {L"GR", L"Der Bus kommt um acht Uhr an.", "в восемь часов"},
        {L"GR", L"Wir essen um sieben Uhr.", "в семь часов"},
        {L"GR", L"Das Geschäft öffnet um 9 Uhr.", "в 9 часов"},
        {L"GR", L"Er wartet 3 Minuten.", "3 минуты"},
        {L"FR", L"Il attend 25 minutes.", "25 минут"},
        // The generator's homonym mark on a form (год¹а) is not part of the word.
        {L"ER", L"He left two years ago.", "два года", "¹"},
        // In another case than the nominative or accusative the numeral takes its noun's case;
        // "for" a counted unit of time is the accusative alone.
        {L"ER", L"He came with three friends.", "с тремя друзьями", "три"},
        {L"ER", L"I spoke to five students.", "пяти студентам", "пять"},
        {L"ER", L"I lived there for two years.", "два года", "для"},
        {L"ER", L"We talked for an hour.", "час", "для"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A sentence opening with a verb's plain form and an article or preposition after it is an
// order; a noun followed by its finite verb is not.
TEST(TranslationTest, OpeningVerbBeforeAnArticleGivesAnOrder) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Walk past the church and cross the square.", "Ходите"},
        {L"Heat the metal until it becomes soft.", "Нагре"},
        {L"Snow fell all night.", "Снег"},
        {L"Water boils at one hundred degrees.", "Вода"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part);
}

// A verb after its subject is a verb though the word is more often a noun ("needs", "watches",
// "moves"), and a noun whose dictionary senses carry no part of speech stays a noun ("ship").
TEST(TranslationTest, VerbsAfterTheirSubjectAreVerbs) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"The plant needs more light.", "нуждается"},
        {L"The old man watches the birds.", "наблюдает"},
        {L"The pump moves water from the well to the tank.", "двигает"},
        {L"The ship left the port.", "Корабль"},
        {L"He lives in a small town.", "живёт"},
        {L"I work in an office.", "работаю"},
        // A word that is also a noun's plural, after a noun subject, in a clause with no verb yet
        // (not a compound's modifier: "the system logs show").
        {L"The program checks the data.", "проверяет"},
        {L"My father works in a hospital.", "работает"},
        {L"How much does this shirt cost?", "стоит"},
        {L"The bus stops here.", "останавливается"},
        {L"The system logs show errors.", "показывают"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part);
}

// Russian and French source words told apart by their language's learned model: an adjective
// before a noun whose form is also a verb's (новые правила), an adjective standing as a noun
// (рабочие: the workers), a noun after a determiner and an adjective, a verb after its subject
// that is also a noun (offre), the demonstrative as a determiner; an adverb that is also a noun
// still opens its sentence as the adverb (завтра).
TEST(TranslationTest, LearnedModelsTellTheSourceWordsPartOfSpeech) {
    const TranslationCase cases[] = {
        {L"RE", L"Новые правила вступают в силу.", "new rules", "redaction"},
        {L"RE", L"Рабочие строят новый мост.", "workers", "Working"},
        {L"RG", L"Рабочие строят новый мост.", "Arbeiter", "Berufstätig"},
        {L"RE", L"Завтра мы поедем в город.", "Tomorrow", "morrows"},
        {L"RG", L"Завтра мы поедем в город.", "Morgen", "Die Morgen"},
        {L"RF", L"Эта машина новая.", "Cette voiture", "celui"},
        {L"FR", L"Il habite dans une grande maison.", "большом доме", "домашн"},
        {L"FR", L"Le magasin offre des prix bas.", "предлагает", "предложение"},
        {L"FR", L"Le vent a ouvert la porte.", "открыл", "открыт"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// English words whose class the sentence decides: a quantity before a noun takes it in the
// genitive (больше света, много книг) and is a degree before an adjective (более интересный); a
// word that can be a noun and ends the group a determiner opened is that noun; after a verb, a
// word that can be a preposition before a determiner is one, in the case its Russian one governs.
TEST(TranslationTest, QuantitiesNounGroupsAndPrepositions) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"He bought more bread.", "больше хлеба", "более"},
        {L"He has many books.", "много книг", "многие"},
        // In a case or after a preposition its verb governs, a quantity is an amount in that case.
        {L"The plant needs more light.", "нуждается в большем количестве света", "светл"},
        {L"We need more time.", "в большем количестве времени", "более"},
        {L"The city needs more schools.", "в большем количестве школ", "больше школ"},
        {L"She helps more people.", "большему количеству людей", "больше людей"},
        {L"This film is more interesting.", "более интересн", "больше"},
        {L"Walk past the church and cross the square.", "мимо церкви", "квадратн"},
        {L"He walked past the house.", "мимо дома", "прошл"},
        {L"Switch off the light.", "свет", "светл"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// A finished action or one single act asked for takes the perfective partner of the dictionary's
// verb: after "have" (the present perfect), a modal, "will" or "did" with an object, an order or
// a purpose (чтобы) with an object, a simple past done to a determined object. An ability without
// an object, an activity with a bare noun and a negated order keep the imperfective.
TEST(TranslationTest, SingleActsTakeThePerfectiveVerb) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Could you open the window?", "открыть", "открывать"},
        {L"We have received your letter.", "получили", "получали"},
        {L"Where can I sign the form?", "подписать", "подписывать"},
        {L"You must close the window.", "закрыть", "закрывать"},
        {L"I will send the report tomorrow.", "пошлю", "буду"},
        {L"Please open the door.", "откройте", "открывайте"},
        {L"I can swim.", "плавать", "поплыть"},
        {L"Don't open the door.", "Не открывайте", "надо"},
        {L"The bank opened a new branch.", "открыл", "открывал"},
        {L"We heard a strange noise.", "услышали", "Мы слышали"},
        {L"Did you close the window?", "закрыли", "закрывали"},
        {L"The children played football.", "играли", "сыграли"},
        {L"Press the button to start the machine.", "чтобы", "нажать кнопку начинать"},
        // A labial before -лять is the perfective's own, without л.
        {L"I attached the file.", "прикрепил", "прикреплял"},
        {L"We have sent the letter.", "отправили|послали", "отправляли"},
        // After a verb of wishing or deciding, an act on an object is one act.
        {L"Do you want to save the changes?", "сохранить", "сохранять"},
        {L"He decided to buy a new car.", "купить", "покупать"},
        {L"She likes to read books.", "читать", "прочитать"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// English says the weather with "it" (идёт дождь, было холодно), a suggestion with "let's" (давайте
// and the first person plural), and a verb of becoming takes what one becomes in the instrumental.
TEST(TranslationTest, WeatherSuggestionsAndBecoming) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"It is raining again.", "Идёт дождь", "Это"},
        {L"It snowed all night.", "Шёл снег", "Это"},
        {L"It was very cold yesterday.", "Было очень холодно", "Это"},
        {L"It is dark in the room.", "Темно", "Это"},
        {L"It is a good idea.", "Это", "Хорошо"},
        {L"Let's go home.", "Давайте пойдём домой", "Позвольте"},
        {L"Let's discuss the plan tomorrow.", "Давайте обсудим план", "нас"},
        {L"He became a famous writer.", "стал знаменитым", "становился"},
        {L"The weather became warm.", "Погода стала тёплой", "сталась"},
        {L"She wants to become a teacher.", "учителем", "учителя"},
        {L"This is my brother.", "Это мой брат", "Этот"},
        // What "it" or "this" is, by the adjective's adverb.
        {L"It is very important.", "Это очень важно", "важное"},
        {L"It is easy to use.", "легко", "лёгкое"},
        // Greetings and apologies are the phrases Russian says.
        {L"How are you?", "Как дела", "Здравствуйте"},
        {L"I'm sorry.", "Извините", "жалк"},
        {L"My name is Anna.", "Меня зовут", "Моё имя"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// English puts a noun before another as its attribute; Russian says it after its noun in the
// genitive, a run of them from the last, and a word no dictionary knows as it is; names and nouns
// of time keep their place.
TEST(TranslationTest, NounAttributesFollowTheirNoun) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Enter the user name.", "имя пользователя", "пользователь имя"},
        {L"Press the power button.", "кнопку питания", "питание кнопку"},
        {L"Click the OK button.", "кнопку OK", "OK кнопку"},
        {L"The computer screen is dark.", "Экран компьютера", "Компьютер экран"},
        {L"John Smith works here.", "Джон Смит", "Смит Джон"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// A question about what exists opens with "есть ли", and "any" or "some" before its noun say what
// Russian leaves unsaid; a language after a verb of speaking is an
// adverb (по-немецки); what English capitalises inside a sentence ("I", a language) Russian
// writes small; a comparative before its noun is более and the agreeing adjective.
TEST(TranslationTest, ExistenceQuestionsLanguagesCapitalsAndComparatives) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Is there a post office in this village?", "Есть ли", "Там"},
        {L"Are there any shops near the station?", "Есть ли магазины", "какой"},
        {L"Do you have any questions?", "У вас есть вопросы", "какие"},
        {L"Add some salt.", "соль", "некотор"},
        {L"There is a cafe near the station.", "Есть кафе", " ли "},
        {L"Does your brother speak German?", "по-немецки", "ерманск"},
        {L"Do you speak English?", "по-английски", "Английск"},
        {L"She speaks French well.", "по-французски", "Франц"},
        {L"I think that I know the answer.", "я знаю", "Я знаю"},
        {L"I would prefer a quieter room, thank you.", "более спокойную комнату", "вспомогательный"},
        // A superlative is самый agreeing beside the adjective, or the adjective's own superlative.
        {L"This is the most important question.", "самый важный вопрос", "наибол"},
        {L"Where is the nearest station?", "ближайшая станция", "самая"},
        {L"She chose the best solution.", "лучшее решение", "хорошее"},
        {L"This is the biggest room in the hotel.", "самая большая комната", "Этот"},
        // A predicate's comparative is the Russian one word: -ее, or a stem of its own.
        {L"Steel is stronger than iron.", "сильнее", "более"},
        {L"This road is longer.", "длиннее", "более"},
        {L"The new phone is cheaper.", "дешевле", "более"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// Each clause has its own subject: after a comma or a joining word a noun before its verb is in
// the nominative and the verb and predicate agree with it; a list after a comma stays the object.
TEST(TranslationTest, EachClauseHasItsOwnSubject) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Snow fell all night, and in the morning the streets were white.", "улицы были", "улицы был "},
        {L"The light turns green when the device is ready.", "устройство готов", "готовый"},
        {L"I bought apples, pears and plums.", "груши", "грушам"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// English contractions are their two words, and a possessive "'s" is the owner in the genitive
// after the thing owned.
TEST(TranslationTest, ContractionsAndPossessivesAreReadAsTheirWords) {
    const TranslationCase cases[] = {
        {L"ER", L"I'm a teacher and she's a doctor.", "Я учитель", "'s"},
        {L"ER", L"We can't go.", "Мы не можем", "can"},
        {L"ER", L"He doesn’t know.", "Он не знает", "doesn"},
        {L"ER", L"They won't wait.", "не будут|не подожд", "won"},
        {L"ER", L"You're welcome and we've finished.", "Вы", "'re"},
        {L"ER", L"My brother's car is new.", "моего брата", "brother"},
        {L"ER", L"The boy's father works here.", "Отец мальчика", "Быть"},
        // "'s" after a closed-class word is "is"; a word that only has an apostrophe stays as it is.
        {L"ER", L"What's the time?", "Что", "What"},
        {L"ER", L"It's five o'clock.", "Это", "It's"},
        // "'d" before a participle is "had", else "would".
        {L"ER", L"We'd finished before noon.", "кончили", "бы"},
        {L"ER", L"I'd like a coffee.", "бы хотел", "I'd"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Of two objects after a verb, the first, a person, is whom the thing goes to: the dative.
TEST(TranslationTest, TheFirstOfTwoObjectsIsTheDative) {
    const TranslationCase cases[] = {
        {L"ER", L"Show us the way, please.", "Покажите нам путь", "нас"},
        {L"ER", L"Tell him the truth.", "ему правду", "его"},
        {L"ER", L"She gave her brother a present.", "брату подарок", "брата"},
        // One object stays in the accusative.
        {L"ER", L"We saw the dog in the garden.", "собаку", "собаке"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian says there is none of a thing: нет, не было, не будет and the thing in the genitive.
TEST(TranslationTest, ThereIsNoneTakesTheGenitive) {
    const TranslationCase cases[] = {
        {L"ER", L"There is no time.", "Нет времени", "Есть"},
        {L"ER", L"There isn't any milk.", "Нет молока", "Есть"},
        {L"ER", L"There are no free rooms.", "Нет свободных комнат", "Есть"},
        {L"ER", L"There were no problems.", "Не было проблем", "Есть"},
        {L"ER", L"There will be no meeting tomorrow.", "Не будет собрания", "Там"},
        {L"ER", L"There is a problem.", "Есть проблема", "Нет"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// What someone has is what there is at them: у and the owner in the genitive, есть (был, будет,
// нет with the genitive when denied) and the thing had as the subject; "have to" is must; "have"
// before a participle stays the perfect.
TEST(TranslationTest, HavingIsBeingAtTheOwner) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Our neighbours have a big dog.", "У наших соседей есть большая собака", "имеют"},
        {L"Do you have a pen?", "У вас есть", "имеете"},
        {L"I don't have a car.", "У меня нет автомобиля", "имею"},
        {L"I didn't have time.", "У меня не было времени", "нет"},
        {L"I have no time.", "У меня нет времени", "имею"},
        {L"He had a good idea.", "У него была хорошая идея", "имел"},
        {L"They will have a new house.", "У них будет новый дом", "иметь"},
        {L"I have to go.", "должен", "имею"},
        {L"We have received your letter.", "Мы получили", "У нас"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// A Russian word asks its object for a preposition and case of its own (помочь мне, нуждаться в
// помощи, играть в футбол, спасибо за ответ, ждать меня); a person something goes to is in the
// dative, a motion's goal person takes к; a third person after a preposition begins with н.
TEST(TranslationTest, WordsGovernTheirObjects) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Can you help me with my bag?", "помочь мне", "меня"},
        {L"I will help you.", "вам", " вы."},
        {L"The plant needs help.", "нуждается в помощи", "помощь"},
        {L"The children played football in the yard.", "играли в футбол", "играли футбол"},
        {L"Thank you for your quick answer.", "за ваш быстрый ответ", "для"},
        {L"Wait for me.", "меня", "для"},
        {L"I gave the book to my sister.", "моей сестре", "в мою"},
        {L"I went to the doctor.", "к врачу", "в врача"},
        {L"He talked about them.", "о них", "о их"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// The dictionary's example phrases are used only where their words are the sentence's: not one
// whose words in brackets were left out ("to ask for (trouble)"), not the British count of floors;
// "thank you" is спасибо.
TEST(TranslationTest, DictionaryExamplesOnlyWhereTheirWordsAre) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"We live on the third floor.", "третьем", "четвёрт"},
        {L"The manager asked for a new plan.", "нов", "напрашива"},
        {L"She asked for help.", "помощ", "неприятност"},
        {L"Thank you for the letter.", "Спасибо", "Благодарю"},
        // the dictionary's notes beside a translation ("as a noun", "and the like") are not words
        {L"Add some salt.", "соль", "сущ"},
        {L"We had dinner at a restaurant.", "ресторане", "т.п"},
    };
    for (const auto& c : cases) ExpectTranslation(L"ER", c.source, c.part, c.absent);
}

// A Russian present clause without a verb gets the target's "be" in its subject's person and
// number ("Он врач": he is); one with a verb gets none. English says "not" with an auxiliary: do's
// in the verb's tense and person, or the verb's own ("cannot"); French around the verb. A Russian
// infinitive is the target's.
TEST(TranslationTest, RussianVerblessClausesNegationAndInfinitivesInTheTarget) {
    const TranslationCase cases[] = {
        {L"RE", L"Он врач.", "He is", "He the"},
        {L"RE", L"Я голоден.", "I am", "I hungry"},
        {L"RE", L"Погода хорошая.", "is good", "are"},
        {L"RE", L"Где ближайшая станция?", "Where is", "Where the"},
        {L"RE", L"Я читаю книгу.", "I read", " am "},
        // A short neuter adjective after a neuter subject says what it is, not the adverb of its
        // form; a subordinate clause's subject is read as one too.
        {L"RE", L"Окно открыто.", "window is open", "openly"},
        {L"RE", L"Окно было открыто.", "was open", "openly"},
        {L"RE", L"Лампа горит, когда устройство готово.", "device is ready", "device ready"},
        {L"RG", L"Погода хорошая.", "ist gut", "Wetter gut"},
        {L"RF", L"Погода хорошая.", "est bon", "temps bon"},
        {L"RE", L"Он не понял вопроса.", "did not", "He not"},
        {L"RE", L"Она не читает.", "does not read", "not reads"},
        {L"RE", L"Я не мог найти ключи.", "could not", "caned"},
        {L"RE", L"Не забудьте зонт.", "Do not forget", "Not forget"},
        // French says it around the finite verb, ne elided before a vowel; a modal is conjugated
        // and the Russian infinitive after it stays one.
        {L"RF", L"Я не знаю.", "ne sais pas", "ne pas sais"},
        {L"RF", L"Я не читал книгу.", "n'ai pas lu", "ne pas ai"},
        {L"RF", L"Я не могу найти ключи.", "ne peux pas trouver", "pouvoir"},
        {L"RF", L"Вы можете изменить меню.", "pouvez changer", "changez"},
        {L"RG", L"Я хочу читать.", "will lesen", "lese."},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A participle after a form of "be" is a passive: what is done, or done again and again, is the
// reflexive verb in be's tense (an infinitive after a modal); what was or will be done once is
// быть and the perfective's short participle, agreeing with the subject.
TEST(TranslationTest, PassiveIsTheReflexiveVerbOrTheParticiple) {
    const TranslationCase cases[] = {
        {L"ER", L"The letters are sent every morning.", "посылаются"},
        {L"ER", L"The door is closed every evening.", "закрывается"},
        {L"ER", L"The battery must be charged every day.", "заряжаться"},
        {L"ER", L"The house was sold last year.", "был продан", "продавался"},
        {L"ER", L"The bridge was built of stone.", "был построен"},
        {L"ER", L"The letters must be sent today.", "должны быть посланы"},
        {L"ER", L"The contract must be signed.", "должен быть подписан"},
        {L"ER", L"The window was opened by the wind.", "было открыто"},
        {L"ER", L"The tickets were bought yesterday.", "были куплены"},
        {L"ER", L"The house was not sold.", "не был продан", "был не"},
        {L"ER", L"The report will be sent tomorrow.", "будет послан"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// German: "Sie" capitalised inside a sentence is the polite you, with its possessive; a modal
// verb in any person governs the infinitive at the clause's end; possessives take their endings.
TEST(TranslationTest, GermanPoliteYouModalsAndPossessives) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Vergessen Sie Ihren Regenschirm nicht.", "ваш", "они"},
        {L"Können Sie mir helfen?", "Вы можете", "они"},
        {L"Die Kinder wollen draußen spielen.", "хотят", "шерст"},
        {L"In der Nähe unseres Hauses", "наш", "unseres"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// German: a clause opening with its verb and the polite "Sie" that asks nothing is an order (the
// imperative, no pronoun); "nicht" after the finite verb negates it (не before the verb, the
// modal or a perfect's participle), elsewhere it stays where it is.
TEST(TranslationTest, GermanPoliteOrdersAndNegation) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Bitte schließen Sie die Tür.", "Пожалуйста закройте дверь", " вы "},
        {L"Vergessen Sie Ihren Regenschirm nicht.", "Не забывайте", "зонт не"},
        {L"Können Sie mir helfen?", "Вы можете", "Можете мне"},
        {L"Ich kann meine Schlüssel nicht finden.", "не могу", "ключ не"},
        {L"Er hat den Brief nicht gelesen.", "не прочитал", "прочитал не"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// French says "not" after the finite verb (ne ... pas): Russian не goes before the verb, or before
// the participle a perfect closes with; a verb follows "ne", and an imperative may open past it.
TEST(TranslationTest, FrenchNegationGoesBeforeTheVerb) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"L'imprimante ne marche pas.", "не идёт", "марш"},
        {L"N'oubliez pas votre parapluie.", "Не забывайте", "забывает не"},
        {L"Je n'ai pas lu le livre.", "не прочитал", "прочитал не"},
        // ne with another negative word: the verb is negated, the word says what is denied.
        {L"Il ne fume plus.", "больше не курит", "более"},
        {L"Je n'ai rien vu.", "ничего не", "видел ничего"},
        {L"Il ne dit jamais la vérité.", "никогда не говорит", "говорит никогда"},
        {L"Personne n'a ouvert la porte.", "Никто не открыл", "Лицо"},
        {L"Nous ne mangeons jamais de viande.", "никогда", "не не"},
        {L"Il n'a jamais vu ce film.", "никогда не", "имеет"},
        // ne ... que says "only".
        {L"Je n'ai que deux euros.", "только", "не "},
    };
    for (const auto& c : cases) ExpectTranslation(L"FR", c.source, c.part, c.absent);
}

// A French verb group: the infinitive after a verb stays one (never an order); aller + infinitive
// is the future, venir de + infinitive an act just done, veuillez + infinitive a polite order; a
// participle after avoir is the perfect, not an adjective; an order to do something to an object
// is one act; object pronouns, said before the verb, go after it, a reflexive one makes the verb
// reflexive; a verb of weather or need has no subject.
TEST(TranslationTest, FrenchVerbGroups) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Les enfants veulent jouer dehors.", "хотят играть", "играют"},
        {L"Il veut vérifier le moteur.", "хочет провер", "проверяет"},
        {L"Vous pouvez aider mon frère.", "можете помочь", "помогает"},
        {L"Je vais acheter une voiture.", "куплю", "еду"},
        {L"Ils vont partir demain.", "будут|уйдут|отбудут", "едут"},
        {L"Nous venons d'arriver.", "только что пр", "приходим"},
        {L"Elle vient de partir.", "только что", "приходит"},
        {L"Veuillez fermer la porte.", "Пожалуйста закройте", "Хотите"},
        {L"Le vent a ouvert la fenêtre.", "Ветер открыл", "есть"},
        {L"La banque a ouvert une nouvelle agence.", "Банк открыл", "У банка"},
        {L"Fermez la porte.", "Закройте", "Закрывайте"},
        {L"Vérifiez la pression des pneus.", "Проверьте", "Останавл"},
        {L"Je le vois.", "вижу его", "его вижу"},
        {L"Je ne le connais pas.", "не знаю его", "его не"},
        {L"Il m'a aidé hier.", "помог м", "меня помог"},
        {L"Je me lève tôt.", "встаю", "меня"},
        {L"Il pleut encore.", "Дождь идёт|идёт дождь", "Он"},
        {L"Il faut vérifier le moteur.", "Нужно провер", "Он"},
    };
    for (const auto& c : cases) ExpectTranslation(L"FR", c.source, c.part, c.absent);
}

// The French partitive article (du lait, de la viande) has no Russian word: the object is the noun
// alone, in its usual case; de stays a preposition after a verb that governs it and after a
// negation. An adverb of manner or frequency after the verb goes before it; depuis and pendant
// before a counted span of time say how long, with no preposition.
TEST(TranslationTest, FrenchPartitivesAdverbsAndDurations) {
    const TranslationCase cases[] = {
        {L"FR", L"Il boit du lait.", "пьёт молоко", "молока"},
        {L"FR", L"Je mange de la viande.", "ем мясо", "мяса"},
        {L"FR", L"Je bois du thé et du café.", "пью чай и кофе", "чая"},
        {L"FR", L"Il y a du pain sur la table.", "хлеб на", "хлеба"},
        {L"FR", L"Nous avons du temps.", "есть время", "времени"},
        {L"FR", L"Il parle de la guerre.", "о войне", nullptr},
        {L"FR", L"Il ne boit pas de lait.", "не пьёт молока", nullptr},
        {L"FR", L"Il boit toujours du lait le matin.", "всегда пьёт молоко", nullptr},
        {L"FR", L"Il marchait lentement.", "медленно шёл", nullptr},
        {L"FR", L"Je le vois souvent.", "часто вижу его", nullptr},
        {L"FR", L"Il est déjà parti.", "уже ", nullptr},
        {L"FR", L"Il mange beaucoup de pain.", "много хлеба", nullptr},
        {L"FR", L"Parlez lentement.", "Говорите медленно", nullptr},
        {L"FR", L"Il ne vient pas souvent.", "не ", "часто не"},
        {L"FR", L"J'habite ici depuis trois ans.", "три года", " с "},
        {L"FR", L"Il travaille ici depuis cinq ans.", "пять лет", "годов"},
        {L"FR", L"Il a attendu pendant une heure.", "ждал час", "во время"},
        {L"FR", L"Je travaille depuis lundi.", "с понедельника", nullptr},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French says the weather with "il fait" (Russian: a word of its own, no subject, быть in the past
// and future); a reflexive verb takes its own sense where French has one (se lever: вставать, se
// trouver: находиться) in the verb's tense; a preposition of several words governs the case of its
// last Russian word, also when its de is written with the article (autour du lac).
TEST(TranslationTest, FrenchWeatherReflexivesAndPrepositionPhrases) {
    const TranslationCase cases[] = {
        {L"FR", L"Il fait froid.", "Холодно", "Он"},
        {L"FR", L"Il faisait beau hier.", "Была хорошая погода", "делал"},
        {L"FR", L"Il fera chaud demain.", "Будет жарко", "сделает"},
        {L"FR", L"Il ne fait pas froid.", "Не холодно", "Он"},
        {L"FR", L"Il fait ses devoirs.", "Он делает", nullptr},
        {L"FR", L"Elle se lève tôt.", "Она встаёт", "вставать"},
        {L"FR", L"La maison se trouvait près de la forêt.", "находился", "находил "},
        {L"FR", L"Comment s'appelle ce village ?", "называется", "звонит"},
        {L"FR", L"Il marchait le long de la rivière.", "вдоль реки", "длинн"},
        {L"FR", L"Nous avons marché autour du lac.", "вокруг озера", nullptr},
        {L"FR", L"La lampe est à côté du lit.", "рядом с кроватью", nullptr},
        {L"FR", L"Le match a été annulé à cause de la pluie.", "из-за дождя", nullptr},
        {L"FR", L"Les ordinateurs consomment beaucoup d'électricité.", "потребляют много", "много потребляют"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French clitics en and y have no Russian word, but after a verb of motion say where to or from;
// a relative pronoun after a noun is который in the noun's gender and number and in the case of
// its part in its clause; the subjonctif after a conjunction of aim or need is чтобы and the past;
// en before a present participle is the adverbial participle; se with a plural subject of a
// verb of the "reciprocal" lines is друг друга, and se beside an object of the verb's own has no
// word; "tout le monde" takes a plural verb.
TEST(TranslationTest, FrenchPronounsRelativesAndSubjunctives) {
    const TranslationCase cases[] = {
        {L"FR", L"J'en ai besoin.", "нуждаюсь", " в "},
        {L"FR", L"Il y en a trois.", "Три|три", " в "},
        {L"FR", L"J'y vais demain.", "туда", nullptr},
        {L"FR", L"Il y a un chat dans le jardin.", "Есть|есть", "туда"},
        {L"FR", L"L'homme qui parle est mon père.", "который говорит", "кто"},
        {L"FR", L"La lettre que j'ai reçue est longue.", "которое", "что"},
        {L"FR", L"Les fichiers qui sont ouverts", "которые", "кто"},
        {L"FR", L"Je cherche la femme qui travaille ici.", "которая работает", "работаю"},
        {L"FR", L"Je n'ai que deux minutes.", "только", "котор"},
        {L"FR", L"Je vous envoie le fichier pour que vous puissiez le vérifier.", "чтобы вы могли", "можете"},
        {L"FR", L"Il faut que vous partiez.", "чтобы вы", nullptr},
        {L"FR", L"Bien qu'il soit malade, il travaille.", "Хотя", "Хорошо"},
        {L"FR", L"En appuyant sur le bouton, vous ouvrez la fenêtre.", "Нажимая", "В нажим"},
        {L"FR", L"Ils se connaissent depuis longtemps.", "знают друг друга", "знаются"},
        {L"FR", L"Tout le monde sait la vérité.", "Все знают", "знает"},
        {L"FR", L"Je me lave les mains.", "мою руки|чищу руки", "моюсь"},
        {L"FR", L"Copiez le fichier dans le dossier.", "в папку", "в папке"},
        {L"FR", L"Cliquez sur le bouton Enregistrer.", "Сохранить", "Сохранять"},
        {L"FR", L"Tout le monde est content.", "Все довольны", "доволен"},
        {L"FR", L"Il est parti car il était fatigué.", "потому что", nullptr},
        {L"FR", L"J'ai l'impression que le programme est lent.", "впечатление, что", "котор"},
        // avoir denied: what one has none of (у меня нет времени), "J'" a capital, not capitals.
        {L"FR", L"Je n'ai pas le temps.", "У меня нет времени", "У МЕНЯ"},
        {L"FR", L"Il n'a pas de voiture.", "У него нет машины", nullptr},
        // French sets a question mark off by a space; Russian does not.
        {L"FR", L"Où est la gare la plus proche ?", "вокзал?", "вокзал ?"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// The words of computers, networks and messages in today's sense.
TEST(TranslationTest, FrenchTechnicalWords) {
    const TranslationCase cases[] = {
        {L"FR", L"La connexion a échoué.", "Соединение", "connexion"},
        {L"FR", L"Veuillez redémarrer l'ordinateur.", "Пожалуйста", "Хотите"},
        {L"FR", L"Le mot de passe est incorrect.", "неверный|неверен", "incorrect"},
        {L"FR", L"Lancez le programme.", "Запустите", "туш"},
        {L"FR", L"Cliquez sur le lien.", "ссылке", "связ"},
        {L"FR", L"Impossible d'ouvrir le fichier.", "Невозможно", "Невозможный"},
        {L"FR", L"Insérez une ligne dans le tableau.", "строку в таблицу", "доск"},
        {L"FR", L"Il faut remplacer la pièce défectueuse.", "деталь", "акт"},
        {L"FR", L"Il y a un petit café près de notre maison.", "кафе", "кофе"},
        {L"FR", L"Je bois un café le matin.", "кофе", "кафе"},
        {L"FR", L"L'entreprise compte deux cents employés.", "двести сотрудников", "cents"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A French passive done once (a été construit, sera vendue, doit être signé) is быть and the
// perfective's short participle; one in the present or done again and again the reflexive verb;
// who does it (par) is in the instrumental, as is an adjective after a verb of becoming.
TEST(TranslationTest, FrenchPassives) {
    const TranslationCase cases[] = {
        {L"FR", L"La lettre a été envoyée hier.", "было послано|было отправлено", "лето"},
        {L"FR", L"La maison sera vendue.", "будет продан", "продаваться"},
        {L"FR", L"Le contrat doit être signé.", "должен быть подписан", "подписываться"},
        {L"FR", L"Les fichiers sont vérifiés chaque jour.", "проверяются", "проверены"},
        {L"FR", L"La lettre a été signée par le directeur.", "подписано директором", "через"},
        {L"FR", L"Les rues étaient blanches.", "были", "был "},
        {L"FR", L"L'été est chaud.", "Лето", nullptr},
        // After быть in the past or the future the predicate is in the instrumental, unless
        // Russian says it short (готово); a time of day before the subject says when.
        {L"FR", L"Le ciel était gris.", "было серым", "серое"},
        {L"FR", L"La maison sera grande.", "будет большим", "большой"},
        {L"FR", L"L'appareil est prêt.", "готово", "готовое"},
        {L"FR", L"Le soir, les rues étaient vides.", "Вечером", "Вечер,"},
        {L"FR", L"Il neigeait et le matin les rues étaient blanches.", "утром улицы были белыми", "был "},
        // A predicative adjective after a verb of becoming is in the instrumental.
        {L"FR", L"Le ciel devient gris.", "становится серым", "станет"},
        {L"FR", L"Elle devient belle.", "становится красивой", nullptr},
        // A word other than a verb governs a preposition's object by its own rule.
        {L"FR", L"Merci pour votre réponse rapide.", "Спасибо за ваш быстрый ответ", "для"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French pronouns before the verb: an indirect object (lui, leur) is in the dative, a subject
// pronoun after the subject is the object (вас), one a verb governs takes its case (помочь мне), a
// stressed one after a preposition its case; "à" before a person is the dative, before an
// infinitive nothing; "de" after a verb of motion is where from; a word's own preposition
// governs its object.
TEST(TranslationTest, FrenchObjectPronounsAndRecipients) {
    const TranslationCase cases[] = {
        {L"FR", L"Je lui ai donné le livre.", "дал ему", "светил"},
        {L"FR", L"Je leur parle souvent.", "им", "их говорю"},
        {L"FR", L"Nous vous remercions.", "вас", "Мы вы"},
        {L"FR", L"Pouvez-vous m'aider ?", "помочь мне", "помочь меня"},
        {L"FR", L"Il travaille avec moi.", "со мной", "меня"},
        {L"FR", L"Ils sont rentrés chez eux.", "у них", "eux"},
        {L"FR", L"Il donne le livre au garçon.", "мальчику", "в мальчик"},
        {L"FR", L"Elle a commencé à lire.", "начала читать", "в читать"},
        // "de" after a verb of motion says where from: из, с a place one is on; after a noun, whose.
        {L"FR", L"Il est sorti de la maison.", "из дома", nullptr},
        {L"FR", L"Elle est revenue du travail.", "с работы", "из работы"},
        {L"FR", L"Le frère de Marie est venu.", "Брат Мари", "из Мари"},
        // A verb's or an adjective's own preposition governs its object, written with the article
        // (du) or past an object pronoun too.
        {L"FR", L"Nous discuterons du projet.", "обсудим проект", "проекта"},
        {L"FR", L"Il m'a parlé de son voyage.", "о своём путешествии|о его путешествии", "своего"},
        {L"FR", L"Les clients sont contents du service.", "довольны службой|довольны обслуживанием|довольны сервисом", "службы"},
        {L"FR", L"Appuyez sur la touche.", "клавишу", "на клавише"},
        {L"FR", L"Le conseil discutera du plan.", "обсудит план", "обсуждаться"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French questions put the subject pronoun after the verb: Russian keeps a statement's order, and a
// pronoun that repeats a noun subject has no word. "il y a" says what there is (есть, был, нет and
// the genitive) or, before a counted span of time, how long ago.
TEST(TranslationTest, FrenchInversionAndWhatThereIs) {
    const TranslationCase cases[] = {
        {L"FR", L"Aimez-vous le café ?", "Вы любите", "Любите вы"},
        {L"FR", L"Le musée est-il ouvert ?", "Музей", " он "},
        // A noun subject after the verb of a question is the subject still.
        {L"FR", L"Combien coûte ce livre ?", "Сколько стоит эта книга", "эту"},
        {L"FR", L"Que fait ton frère ?", "твой брат", "твоего"},
        {L"FR", L"Il y a un petit café près de notre maison.", "Есть маленьк", "назад"},
        {L"FR", L"Il y avait trois chambres.", "Были три комнаты|Было три комнаты", "Он"},
        {L"FR", L"Il n'y a pas de lait.", "Нет молока", "Он"},
        {L"FR", L"Il y a deux ans, nous avons vendu la maison.", "Два года назад", "есть"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French says when with a day's name alone (mardi, le dimanche) and with "prochain", "dernier" after
// the noun: Russian with the noun's own preposition and case (во вторник, на следующей неделе);
// a day that is the subject stays one.
TEST(TranslationTest, FrenchTimes) {
    const TranslationCase cases[] = {
        {L"FR", L"Nous partons mardi.", "во вторник", "в вторник"},
        {L"FR", L"Le magasin est fermé le dimanche.", "в воскресенье", nullptr},
        {L"FR", L"Je serai là la semaine prochaine.", "на следующей неделе", nullptr},
        {L"FR", L"Il est venu l'année dernière.", "в прошлом году", nullptr},
        {L"FR", L"Lundi est un jour difficile.", "Понедельник", "В понедельник"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Common French nouns and verbs in their sense of today's text, not the dictionary's first, dated one.
TEST(TranslationTest, FrenchCommonNounSenses) {
    const TranslationCase cases[] = {
        {L"FR", L"J'ai lu un livre.", "книгу", "фунт"},
        {L"FR", L"Ouvrez le fichier.", "файл", "пилочк"},
        {L"FR", L"Le dossier est sur la table.", "Папка", "Спинка"},
        {L"FR", L"Il lit le journal.", "газету", "дневник"},
        {L"FR", L"L'écran affiche un message.", "показывает", "расклеива"},
        {L"FR", L"Nous discuterons le problème.", "обсудим", "беседовать"},
        {L"FR", L"Il habite dans un petit village.", "деревне", "ауле"},
        {L"FR", L"Cliquez sur le bouton.", "Щёлкните по кнопке", "Cliquez"},
        {L"FR", L"Supprimez le dossier.", "Удалите", "Снимите"},
        {L"FR", L"Il installe le logiciel.", "устанавливает", "помещает"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A French adjective agrees with its own noun, not with a noun group after an article ("était calme
// la nuit"); after a determiner and an adjective said before the noun comes the noun; "ce" before a
// noun is the demonstrative.
TEST(TranslationTest, FrenchNounGroups) {
    const TranslationCase cases[] = {
        {L"FR", L"La ville était calme la nuit.", "спокойным|спокойный|спокоен", "спокойная ночь"},
        {L"FR", L"Les nouvelles maisons sont grandes.", "дома", "домашн"},
        {L"FR", L"Je pense à ce message.", "этом сообщении|этому сообщению", "это сообщ"},
        {L"FR", L"L'acier est plus dur que le fer.", "чем", "что"},
        {L"FR", L"Où est la gare la plus proche ?", "самый близкий вокзал|самая близкая", "более"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// German werden: with a participle closing the clause it makes the passive in its own tense: a
// process or a habit by the reflexive verb (мерится), a weak participle without ge- included; what
// was done, or is to be done after a modal, once by быть and the perfective's short participle
// (был построен, должен быть подписан); with an infinitive, the future (будет приходить; one act
// done to an object, the perfective's future).
TEST(TranslationTest, GermanWerdenMakesThePassiveAndTheFuture) {
    const TranslationCase cases[] = {
        {L"GR", L"Die Raumtemperatur wird jede Stunde gemessen.", "мерится|измеряется", "будет"},
        {L"GR", L"Die Brücke wurde aus Stein gebaut.", "был построен", "строился"},
        {L"GR", L"Das Haus wurde verkauft.", "был продан", "продавался"},
        {L"GR", L"Der Vertrag muss unterschrieben werden.", "должен быть подписан", "подписываться"},
        {L"GR", L"Der Akku muss jeden Tag geladen werden.", "заряжаться", "быть заряжен"},
        {L"GR", L"Er wird morgen kommen.", "будет приходить|придёт", "Он приходить"},
        {L"GR", L"Ich werde das Buch lesen.", "прочитаю", "стану"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A German compound noun the dictionary lacks is its known head noun with the noun before it (past
// a linking s, es, n or en) said after it in the genitive.
TEST(TranslationTest, GermanCompoundsAreSplitIntoKnownNouns) {
    const TranslationCase cases[] = {
        {L"GR", L"Prüfen Sie den Reifendruck.", "давление", "Reifendruck"},
        {L"GR", L"Die Raumtemperatur wird jede Stunde gemessen.", "Температура", "Raumtemperatur"},
        {L"GR", L"Der Wasserdruck ist hoch.", "Давление воды", "Wasserdruck"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Times and places as Russian says them: "every" with a unit of time is каждый and the singular,
// a time of day without a preposition (or with an, à) the instrumental, a place one is "on" takes
// на; French à is where one is unless the verb moves (then where one goes) or a number follows.
// A word after an article is a noun even where it is also an auxiliary's form ("l'été").
TEST(TranslationTest, TimesAndPlacesAreSaidTheRussianWay) {
    const TranslationCase cases[] = {
        {L"FR", L"Ma fille va à l'école tous les jours.", "в школу каждый день", "все дни"},
        {L"FR", L"La température est mesurée toutes les heures.", "каждый час", "все часы"},
        {L"FR", L"Il boit du lait le matin.", "утром", "утро."},
        {L"GR", L"Am Morgen war es kalt.", "Утром", "утре"},
        {L"FR", L"J'habite au deuxième étage.", "на втором этаже", "в второй"},
        {L"FR", L"Il travaille à la poste.", "на почте", "в почту"},
        {L"GR", L"Er arbeitet in der Küche.", "на кухне", "в кухне"},
        {L"FR", L"La réunion commencera à dix heures.", "в десять часов", "десяти"},
        {L"FR", L"Tout le monde attendait l'été.", "Все ждал|Все ждали", "был"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A dictionary made from a wiki lists a word's senses as its writers came to them: a later sense
// whose translation is much more common comes first ("voir": видеть, not прозреть). A word the
// French-Russian source lacks comes through English, as the Russian word its English glosses
// share ("vérifier": check, verify: проверять, not check's first, останавливать).
TEST(TranslationTest, SensesAreChosenByUse) {
    const TranslationCase cases[] = {
        {L"FR", L"Je vois la maison.", "вижу", "прозр"},
        {L"FR", L"Nous avons vu la mer.", "увидели|видели", "прозр"},
        {L"FR", L"Le programme vérifie les données.", "провер", "останавл"},
        {L"FR", L"Les règles sont simples.", "Правила", "Линейк"},
        {L"GR", L"Der Bus kommt um acht Uhr an.", "прибывает", "успех"},
        // Common English words of today's text, not the dictionary's dated first sense.
        {L"ER", L"We have received your letter.", "письмо", "букв"},
        {L"ER", L"Where is the station?", "станция", "место"},
        {L"ER", L"The file is saved on the disk.", "Файл сохраняется", "спаса"},
        {L"ER", L"He works in an office.", "офисе", "служб"},
        {L"ER", L"Turn off the engine.", "Выключите двигатель"},
        {L"ER", L"The company has many employees.", "компании", "общества"},
        // A sense another word of the sentence calls for: keys pressed, the power a device runs
        // on, a table of figures, what one types in, a program one runs; elsewhere the word's own.
        {L"ER", L"Press any key to continue.", "Нажмите клавишу", "ключ"},
        {L"ER", L"I cannot find my keys.", "ключи", "клавиш"},
        {L"ER", L"Turn off the power before you open the cover.", "питание", "сил"},
        {L"ER", L"Insert a table with three columns.", "таблицу", "Вставьте стол"},
        {L"ER", L"Put the book on the table.", "столе", "таблиц"},
        {L"ER", L"Enter your password.", "Введите", "Входите"},
        {L"ER", L"He entered the room.", "вх|вош", "вв"},
        {L"ER", L"Run the program again.", "Запустите", "Бег"},
        // The dictionary's marks of an object are no words of the text.
        {L"ER", L"Please reply to this message.", "ответьте на это сообщение", "что-л"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// From Russian, a verb takes its person, number and tense in the target (the French generator's
// forms, German endings and irregular presents), a past in French is the passé composé, and a
// numeral counts its noun in the plural.
TEST(TranslationTest, RussianVerbsAndCountedNounsAgreeInTheTarget) {
    const TranslationCase cases[] = {
        {L"RF", L"Она читает газету.", "Elle lit"},
        {L"RF", L"Мы работаем дома.", "travaillons"},
        {L"RF", L"Я купил хлеб.", "ai "},
        // A verb of motion makes its past with être, the participle agreeing with the subject.
        {L"RF", L"Она пришла домой.", "est arrivée|est venue"},
        {L"RF", L"Мы приехали вчера.", "sommes venus"},
        {L"RG", L"Она читает газету.", "liest"},
        {L"RG", L"Мой отец работает в больнице.", "arbeitet"},
        {L"RG", L"Я работаю дома.", "arbeite"},
        {L"RE", L"Я купил три яблока.", "three apples"},
        // Any form of a Russian determiner is its lemma's closed-class word.
        {L"RE", L"Мы навестили нашу бабушку.", "our grandmother"},
        {L"RG", L"Я купил три яблока.", "drei"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// An English noun group gets the article unless a determiner, a numeral or a governing noun has
// it, or it is a name.
TEST(TranslationTest, EnglishNounGroupsGetTheirArticle) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Старый дом стоял у реки.", "The old house", "the the"},
        {L"Моя сестра читает книгу.", "My sister", "the sister"},
        {L"Я купил три яблока.", "three apples", "the three"},
        {L"Мы говорили с Анной.", "Anna", "the Anna"},
    };
    for (const auto& c : cases) ExpectTranslation(L"RE", c.source, c.part, c.absent);
}

// A French noun group's article takes the noun's number and gender and elides before a vowel.
TEST(TranslationTest, FrenchArticlesAgreeAndElide) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Она читает газету на кухне.", "la cuisine"},
        {L"Дети играют.", "Les enfants"},
        {L"Моя дочь ходит в школу.", "l'école"},
    };
    for (const auto& c : cases) ExpectTranslation(L"RF", c.source, c.part);
}

// A German noun group declines: the article by the noun's gender or plural and case, a preposition
// and the article as one word (im, zum), adjectives and possessives with their endings, dieser and
// jeder as the article, plurals and strong pasts as the dictionary names them; French writes de le,
// à les as du, aux.
TEST(TranslationTest, NounGroupsDeclineAndContract) {
    const TranslationCase cases[] = {
        {L"RG", L"Моя сестра читает книгу в саду.", "Meine Schwester liest das Buch im Garten"},
        {L"RG", L"Дети играли в парке.", "Die Kinder spielten im Park"},
        {L"RG", L"Птицы пели на деревьях.", "Die Vögel sangen auf den Bäumen"},
        {L"RG", L"Мы говорили с нашим директором.", "mit unserem Direktor"},
        {L"RG", L"Он живёт в маленьком доме.", "im kleinen Haus"},
        // dieser, jeder, welcher decline as the article does, and the adjectives after them are weak.
        {L"RG", L"Мы работаем каждый день.", "jeden Tag"},
        {L"RG", L"Я продал эту машину.", "dieses Auto"},
        {L"RG", L"Этот старый дом стоит на горе.", "Dieses alte Haus"},
        {L"RG", L"Я видел этих детей в каждом городе.", "diese Kinder in jeder Stadt"},
        {L"RG", L"В каком городе ты живёшь?", "In welcher Stadt"},
        {L"RF", L"Он вернулся из магазина.", "du magasin"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// French puts most adjectives after the noun, Russian before it, agreeing; French determiners are
// closed-class words, and du is "of the".
TEST(TranslationTest, FrenchAdjectivesComeBeforeTheNounAndDeterminersAgree) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"J'ai acheté une voiture rouge.", "красную машину"},
        {L"Nos enfants aiment les fleurs blanches.", "Наши дети"},
        {L"Nos enfants aiment les fleurs blanches.", "белые цвет"},
        {L"Elle lit ces livres tous les soirs.", "каждый вечер"},
        {L"Le verre du vin est sur la table.", "вина"},
    };
    for (const auto& c : cases) ExpectTranslation(L"FR", c.source, c.part);
}

// German closes a clause with the rest of its verb: a separable particle joins the verb, a
// participle after haben or sein makes the past, an infinitive after a modal is governed by it; a
// word of two closed classes ("sein") is told apart by what follows.
TEST(TranslationTest, GermanVerbBracketsAreClosed) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Der Bus kommt um acht Uhr an.", "прибывает", " на."},
        {L"Der Zug fährt um neun Uhr ab.", "отправляется", " от."},
        {L"Mein Bruder hat gestern sein Auto verkauft.", "продал", "имеет"},
        {L"Mein Bruder hat gestern sein Auto verkauft.", "машину", "был"},
        {L"Wir haben Äpfel gekauft.", "купили", "имеем"},
        {L"Ich kann meine Schlüssel nicht finden.", "найти", "нахожу"},
    };
    for (const auto& c : cases) {
        std::string out = Translate(L"GR", c.source);
        EXPECT_TRUE(Contains(out, c.part)) << ToUtf8(c.source) << " -> " << out;
        EXPECT_FALSE(Contains(out, c.absent)) << ToUtf8(c.source) << " -> " << out;
        EXPECT_FALSE(Contains(out, " .")) << ToUtf8(c.source) << " -> " << out;
    }
}

// A German relative clause (der, die, das after its noun's comma, or after a preposition there) is
// который in the noun's gender and number and the case of its part in the clause, with the verb
// after its subject; the clause it interrupts goes on in its own person.
TEST(TranslationTest, GermanRelativeClausesSayKotoryj) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Der Mann, der dort steht, ist mein Lehrer.", "Мужчина, который стоит там", "стоит там,  "},
        {L"Die Frau, die ich gestern gesehen habe, arbeitet in der Bank.", "которую я увидел|которую я видел", "работаю"},
        {L"Das Programm, mit dem ich arbeite, ist sehr langsam.", "с которой я работаю", " с я "},
        {L"Der Kunde, dem wir die Rechnung geschickt haben, hat nicht bezahlt.", "которому мы отправили", "имеем"},
        {L"Die Datei, die der Benutzer geöffnet hat, ist beschädigt.", "который пользователь открыл", "имеет"},
        {L"Klicken Sie auf die Schaltfläche, um die Datei zu speichern.", "чтобы сохранить файл", "которой"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// German noun groups and predicates Russian says otherwise: a group opened by des, der, eines after
// a noun is its genitive; a weak noun's -en after a determiner of the singular is the singular; a
// participle after sein of a verb that makes its perfect with haben says a state (the short form);
// das alone is это; es with the copula and an adjective is the short neuter alone; modal particles
// and a reflexive pronoun of the subject's person have no word; zu before an adjective is слишком,
// and an infinitive with zu opens its clause.
TEST(TranslationTest, GermanGenitivesStatesParticlesAndInfinitives) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Der Preis des Computers ist hoch.", "Цена компьютера", "компьютеры"},
        {L"Das Ende der Woche war schön.", "Конец недели", "неделя"},
        {L"Wir haben den Kunden angerufen.", "клиента", "клиентов"},
        {L"Ich habe mit dem Jungen gesprochen.", "с мальчиком", "мальчиками"},
        {L"Die Tür ist geschlossen.", "Дверь закрыта", "закрытая"},
        {L"Das Fenster war geöffnet.", "было открыто", "открытым"},
        {L"Ist das Museum am Montag geöffnet?", "Музей открыт", "открыл"},
        {L"Er ist gestern angekommen.", "прибыл", "прибыт"},
        {L"Das funktioniert nicht.", "Это не работает", nullptr},
        {L"Ich weiß das.", "Я знаю это", "знает"},
        {L"Es war kalt.", "Было холодно", "холодным"},
        {L"Das weißt du ja.", "Это ты", " да"},
        {L"Wir treffen uns morgen.", "Мы встрет", " нас"},
        {L"Das Kennwort ist zu kurz.", "слишком короткий", " к "},
        {L"Ich gehe zu meinem Bruder.", "к моему брату", "слишком"},
        {L"Ich habe vergessen, die Tür zu schließen.", "закрыть дверь", "дверь закрывать"},
        {L"Öffnen Sie das Menü und wählen Sie Einstellungen.", "и выберите", " вы "},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// A German verb with its particle or prefix is read as that verb: a participle with ge- inside
// ("angerufen"), an infinitive with zu inside ("anzurufen"), a strong form after a prefix that stays
// ("enthält", "verstand"), a form whose verb the dictionary knows only with the particle that
// closes the clause ("kehrten ... zurück"), and the strong and mixed verbs' pasts.
TEST(TranslationTest, GermanVerbsWithParticlesAndPrefixesAreAnalysed) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Sie hat ihn gestern angerufen.", "Она позвал|Она позвонил", "имеет"},
        {L"Ich vergaß, ihn anzurufen.", "позвать|позвонить", "anzurufen"},
        {L"Die Gäste kehrten spät zurück.", "возвращались|вернулись", "kehrten"},
        {L"Das Paket enthält zwei Bücher.", "две книги", "enthält"},
        {L"Er verstand mich nicht.", "не понял", "verstand"},
        {L"Im Dorf kannte jeder den Lehrer.", "знал", "kannte"},
        {L"Das Wasser stieg schnell.", "Вода", "stieg"},
        {L"Ich habe die Datei an die Nachricht angehängt.", "Я ", "имею"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// German puts the subject after the finite verb when another phrase opens the clause or it asks a
// question; Russian says a subject pronoun first. A negative word negates the verb too (никто не),
// a modal without a verb of its own takes an object, and what a noun of measure measures is in the
// genitive.
TEST(TranslationTest, GermanClausesReadAsRussianSays) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Heute kaufen wir Brot.", "Сегодня мы покупаем хлеб"},
        {L"Wann kommst du?", "Когда ты приходишь"},
        {L"Gestern haben wir das Auto verkauft.", "Вчера мы продали машину"},
        {L"Niemand kam.", "Никто не пришёл|Никто не приходил"},
        {L"Ich habe nie Fisch gegessen.", "не ел"},
        {L"Ich möchte einen Tisch.", "хотел бы стол"},
        {L"Möchten Sie eine Tasse Tee?", "чашку чая"},
        {L"Er kaufte ein Kilo Äpfel.", "кило яблок"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part);
}

// A clause a German conjunction opens closes with its finite verb, which Russian says after the
// subject (a perfect's participle beside it); bis, als and während are conjunctions before such a
// clause, prepositions before a noun group. A noun subject after the finite verb, past a phrase
// that opens the clause or in a question without a question word, goes before the verb, in the
// nominative; an infinitive's clause and a clause whose subject opens it keep their order.
TEST(TranslationTest, GermanSubordinateClausesAndSubjectsAfterTheVerb) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Er sagt, dass der Mann das Buch gelesen hat.", "что мужчина прочитал книгу", "имеет"},
        {L"Schalten Sie den Strom aus, bevor Sie das Gehäuse öffnen.", "прежде чем вы откроете", "открываете"},
        {L"Erhitzen Sie das Metall, bis es weich wird.", "пока", " до "},
        {L"Bitte schicken Sie mir den Bericht bis Freitag.", "до пятницы", "пока"},
        {L"Weil der Zug spät war, kamen wir zu spät.", "поезд был поздно", "поздно был"},
        {L"Nachts war die Stadt ruhig.", "город был", "был город"},
        {L"Am Morgen öffnete die Frau das Fenster.", "женщина открыла окно", "женщине"},
        {L"Morgen besucht uns der Onkel.", "дядя", "дядю"},
        {L"Der Vorstand hat die neuen Regeln genehmigt.", "новые правила", "правила санкционировали"},
        {L"Drücken Sie die Taste, um die Maschine zu starten.", "чтобы", "чтобы машина"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// A sentence's first word before its subject pronoun is its verb (Schalten Sie ... aus: выключите),
// a separable particle a word of its own (nach Hause: домой, not nachkommen); a verb of weather has
// no subject in Russian and agrees with its noun (идёт дождь, шёл снег); bei is у before a person,
// при elsewhere; kein denies what someone has (у меня нет времени), a plural-only noun in its
// plural's case (нет денег); Sie opening a sentence before a modal's present is the polite you;
// von after a passive names who does it.
TEST(TranslationTest, GermanWeatherPersonsAndDenials) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Schalten Sie das Licht aus.", "Выключите", " вы "},
        {L"Er kam nach Hause.", "домой", "следовал"},
        {L"Heute regnet es wieder.", "идёт дождь", "это"},
        {L"Es schneite die ganze Nacht.", "Шёл снег", "Шло"},
        {L"Wasser kocht bei hundert Grad.", "при ста", " у "},
        {L"Wir waren bei unseren Freunden.", "у наших друзей", "при "},
        // A dative pronoun is in the case its preposition governs (у него, со мной, с ними).
        {L"Ich war bei ihm.", "у него", "ему"},
        {L"Er spielt mit mir.", "со мной", "мне"},
        {L"Er sprach mit ihnen.", "с ними", " им"},
        {L"Ich habe keine Zeit.", "У меня нет времени", "не время"},
        {L"Heute hat der Direktor keine Zeit.", "у директора нет времени", "имеет"},
        {L"Er hat kein Geld.", "нет денег", "деньги"},
        // Opening a sentence, Sie before a modal's present addresses someone; before its past, they.
        {L"Sie können die Einstellungen im Menü ändern.", "Вы можете", "Они"},
        {L"Sie konnten nicht kommen.", "Они", "Вы"},
        // A verb in -ern or -eln keeps its e (änderte: ändern), not a noun's ending read as one
        // (Seiten: not sein); a Russian verb of several words inflects its first.
        {L"Er wanderte durch den Wald.", "путешествовал пешком", "путешествовать"},
        {L"Das Buch hat viele Seiten.", "стороны", "был"},
        // von after a passive says who does it, in the instrumental.
        {L"Der Vertrag muss von beiden Seiten unterschrieben werden.", "обеими сторонами", "от "},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// A German noun group says what its noun's form does not: a plural of the singular's form after a
// determiner or adjective ending in -e (die Lehrer, meine Schlüssel, alte Häuser), the entry of the
// gender its determiner allows (das Wetter: погода, not der Wetter), an adjective that opens a
// sentence before its noun; an entry that only names someone comes after the word's own (Vogel:
// птица); werden with nothing closing its clause is becoming.
TEST(TranslationTest, GermanNounGroupsAndBecoming) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Die Lehrer kommen.", "Учителя", "Учитель "},
        {L"Der Lehrer kommt.", "Учитель ", "Учителя"},
        {L"Meine Schlüssel liegen auf dem Tisch.", "Мои ключи", "ключ "},
        {L"Das Wetter ist heute gut.", "Погода", "Понтёр"},
        {L"Alte Häuser brauchen Pflege.", "Старые дома", "Альт"},
        {L"Der Vogel singt.", "Птица", "Фогель"},
        {L"Das Wetter wird kalt.", "становится", "будет"},
        // Senses the German-Russian dictionary lacks, from the rule tables.
        {L"Die frische Luft ist gut.", "воздух", "люфт"},
        {L"Ich mag Kaffee.", "люблю", "возможн"},
        {L"Unsere Kunden sind zufrieden.", "клиенты", "сведения"},
        {L"Ich wohne im zweiten Stock.", "на втором этаже", "палк"},
        {L"Das Programm prüft die Daten.", "проверяет данные", "свидани"},
        {L"Der Drucker funktioniert nicht.", "не работает", "действует"},
        {L"Vielen Dank für Ihre Antwort.", "спасибо за ваш ответ", "для"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// German quantities take their noun in the genitive and are a degree before an adjective; jeder
// and welcher agree with their noun in every case, and jeder without one is everyone.
TEST(TranslationTest, GermanQuantitiesAndDeterminers) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Der Motor braucht weniger Kraftstoff.", "меньше топлива", "немногие"},
        {L"Wir haben viel Zeit.", "много времени", "время"},
        {L"Das Haus ist viel größer.", "гораздо", "много"},
        {L"Er spielt mit jedem Kind.", "с каждым ребёнком", "jedem"},
        {L"Jedes Kind kennt das Lied.", "Каждый ребёнок", "jedes"},
        {L"Im Dorf kannte jeder jeden.", "каждый знал каждого", "каждый каждый"},
        {L"Welches Buch liest du?", "Какая книга", "welches"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// German says an adjective without an ending beside a verb where Russian says the adverb; the
// copula's predicate stays the adjective.
TEST(TranslationTest, GermanPlainAdjectivesBesideVerbsAreAdverbs) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Er ging langsam nach Hause.", "медленно", "медленный"},
        {L"Der Zug fährt heute schnell.", "быстро", "быстрый"},
        {L"Er ist schnell gelaufen.", "быстро", "быстрый"},
        {L"Der Himmel war grau.", "сер", "серо "},
        {L"Das alte Haus ist schön.", "Старый дом", "Старо"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// A German preposition of place with the accusative says where something goes (в школу, на стол,
// к компьютеру), with the dative where it is (в школе, на столе); den is a singular's accusative
// and a plural's dative.
TEST(TranslationTest, GermanPrepositionsOfPlaceTellDirectionByTheirCase) {
    const struct {
        const wchar_t* source;
        const char* part;
        const char* absent;
    } cases[] = {
        {L"Meine Tochter geht jeden Tag in die Schule.", "в школу", "в школе"},
        {L"Meine Tochter ist in der Schule.", "в школе", "в школу"},
        {L"Er legt das Buch auf den Tisch.", "на стол", "на столе"},
        {L"Das Buch liegt auf dem Tisch.", "на столе", "на стол."},
        {L"Schließen Sie das Kabel an den Computer an.", "к компьютеру", "на компьютере"},
        {L"Die Kinder spielen in den Häusern.", "в домах", "в дома "},
        {L"Die Kinder gehen in die Häuser.", "в дома", "в домах"},
        // A postposition's Russian preposition goes before the group.
        {L"Er ging am Fluss entlang.", "вдоль реки", "на реке"},
        {L"Wir gingen die Straße entlang.", "вдоль", "дорога вдоль"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part, c.absent);
}

// Russian puts a German participle or infinitive beside its auxiliary or modal: subject, verb,
// object, in a question that opens with its verb too.
TEST(TranslationTest, GermanClosingVerbsStandBesideTheirAuxiliary) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Wir haben Äpfel gekauft.", "Мы купили яблоки"},
        {L"Mein Bruder hat gestern sein Auto verkauft.", "брат продал"},
        {L"Ich kann meine Schlüssel nicht finden.", "не могу найти"},
        {L"Er arbeitet, um Geld zu verdienen.", "чтобы зарабатывать деньги"},
        {L"Hast du das Buch gelesen?", "Ты прочитал книгу?"},
        {L"Möchten Sie die Änderungen speichern?", "сохранить изменения?"},
        {L"Die Datei konnte nicht gefunden werden.", "не мог"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part);
}

// A single finished event (the German perfect, the French passé composé and simple past, the
// consequence of an unreal condition) is said by the Russian perfective partner of the verb; the
// imperfect, a polite conditional and a verb without a partner keep the imperfective.
TEST(TranslationTest, FinishedEventsTakeThePerfectiveVerb) {
    const TranslationCase cases[] = {
        {L"GR", L"Mein Bruder hat gestern sein Auto verkauft.", "продал", "продавал"},
        {L"GR", L"Wir haben Äpfel gekauft.", "купили", "покупали"},
        {L"GR", L"Er hat den Brief nicht gelesen.", "прочитал", "не читал"},
        {L"FR", L"Ils ont vendu leur vieille voiture.", "продали", "продавали"},
        {L"FR", L"J'ai acheté du pain.", "купил", "покупал"},
        {L"FR", L"Elle est venue hier.", "пришла", "приходилась"},
        {L"FR", L"Elle viendrait si elle pouvait.", "пришла бы", "приходила"},
        {L"FR", L"Nous parlions avec les enfants.", "говорили", "поговорили"},
        {L"FR", L"Je voudrais un café.", "хотел бы", "захотел"},
        // The perfective whose prefix alone makes it is a fact of Russian for every source.
        {L"FR", L"Il a écrit une lettre.", "написал", "Он писал"},
        {L"FR", L"Elle a réservé une table.", "забронировала", "Она бронировала"},
        {L"FR", L"Ils ont quitté la ville.", "покинули", "покидали"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A third person's possessive before an object refers to the clause's subject when it can name
// it: Russian says свой. In the subject's own group, or naming someone else (German "seine" with a
// feminine subject), it stays его.
TEST(TranslationTest, PossessiveOfTheSubjectIsSvoj) {
    const TranslationCase cases[] = {
        {L"GR", L"Mein Bruder hat gestern sein Auto verkauft.", "свою машину", "его"},
        {L"GR", L"Er hat seinen Schlüssel verloren.", "свой ключ", "его"},
        {L"FR", L"Ils ont vendu leur vieille voiture.", "свою старую машину", "их"},
        {L"FR", L"Ils ont fini leur travail.", "свою работу", "их"},
        {L"GR", L"Sein Bruder ist krank.", "Его брат", "Свой"},
        {L"GR", L"Sie hat seine Tasche genommen.", "его", "сво"},
        // English has no possessive of its own for свой: the subject's, by its person, number and
        // gender (a thing's: its); an order's is its addressee's.
        {L"RE", L"Он продал свою машину.", "his ", "one's"},
        {L"RE", L"Она потеряла свой ключ.", "her key", "one's"},
        {L"RE", L"Мы любим свой город.", "our ", "one's"},
        {L"RE", L"Я нашёл свои книги.", "my books", "one's"},
        {L"RE", L"Не забудьте свои вещи.", "your ", "one's"},
        {L"RE", L"Компания открыла свой офис.", "its ", "his"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// German "sie" is she beside a verb of the singular and they beside one of the plural; a noun
// group after "und" that its own verb follows is that clause's subject.
TEST(TranslationTest, GermanSubjectsTakeTheirVerbsNumber) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Sie hat die Tür geöffnet.", "Она открыла"},
        {L"Heute hat sie keine Zeit.", "у неё"},
        {L"Sie haben die Tür geöffnet.", "Они открыли"},
        {L"Ich habe Hunger und mein Bruder hat Durst.", "мой брат хочет пить"},
    };
    for (const auto& c : cases) ExpectTranslation(L"GR", c.source, c.part);
}

// "avoir faim", "Hunger haben": a noun of a bodily state or a judgement with "have" says a state,
// which Russian says with a verb, in the tense and person of "have".
TEST(TranslationTest, HavingAStateIsAVerb) {
    const TranslationCase cases[] = {
        {L"FR", L"Nous avions faim après la promenade.", "Мы хотели есть"},
        {L"FR", L"J'ai soif.", "хочу пить"},
        {L"FR", L"Ils ont peur du chien.", "боятся"},
        {L"FR", L"Tu as tort.", "ошибаешься"},
        {L"GR", L"Ich habe Hunger.", "хочу есть"},
        {L"GR", L"Ich habe Angst.", "боюсь"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// A preposition of purpose before an infinitive is чтобы (прежде чем for "avant de"), German "zu"
// before a clause's closing infinitive has no word of its own; a condition in the past beside a
// conditional is unreal (если бы), a real one stays если; Russian sets a subordinate clause off by
// a comma, once.
TEST(TranslationTest, PurposeConditionsAndSubordinateClauses) {
    const TranslationCase cases[] = {
        {L"GR", L"Er arbeitet, um Geld zu verdienen.", ", чтобы", "вокруг"},
        {L"GR", L"Ich versuche zu schlafen.", "спать", " к "},
        {L"FR", L"Il travaille pour gagner de l'argent.", ", чтобы", "для"},
        {L"FR", L"Coupez le courant avant d'ouvrir le boîtier.", ", прежде чем открывать", "до"},
        {L"FR", L"Cliquez ici pour ouvrir le fichier.", "чтобы открыть", "чтобы открывать"},
        {L"FR", L"Elle viendrait si elle pouvait.", "бы, если бы", "бы если"},
        {L"FR", L"Si j'avais le temps, je lirais ce livre.", "Если бы", "Если я"},
        {L"FR", L"Je pense que tu as tort.", "думаю, что", ",,"},
        {L"GR", L"Ich weiß dass er morgen kommt.", "знаю, что", ",,"},
        {L"GR", L"Ich weiß, dass er morgen kommt.", "знаю, что", ",,"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian noun group in the instrumental with no preposition: by whom a passive is done, what
// something is done with or a state is about; after a verb of becoming what the subject is, and a
// verb that governs it has its own preposition or none.
TEST(TranslationTest, RussianBareInstrumentalsTakeTheirPreposition) {
    const TranslationCase cases[] = {
        {L"RE", L"Договор должен быть подписан обеими сторонами.", "signed by both", "both by"},
        {L"RE", L"Письмо было написано моим братом.", "by my brother", "with my"},
        {L"RE", L"Наши клиенты довольны обслуживанием.", "with the service", "the contented"},
        {L"RE", L"Он написал письмо ручкой.", "with", "by"},
        {L"RE", L"Он стал врачом.", "became the doctor|became a doctor", "with"},
        {L"RE", L"Он пользуется телефоном.", "the telephone|the phone", "with"},
        {L"RE", L"Рядом с нашим домом есть кафе.", "our house", "with our"},
        {L"RE", L"Летом мы ездим на море.", "In summer", "with"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian comparative is the target's (the generator's form, else "more" before the adjective),
// one the paradigms lack or read only as an unknown adverb included; what it compares with, in the
// genitive, follows "than". After a word of quantity a form that may be a plural is the genitive
// singular (much bread, less fuel). English forms: a noun without a plural, a verb of two words.
TEST(TranslationTest, RussianComparativesQuantitiesAndEnglishForms) {
    const TranslationCase cases[] = {
        {L"RE", L"Поезд быстрее автобуса.", "is quicker than the bus|is faster than the bus", "of the bus"},
        {L"RE", L"Сталь прочнее железа.", "than", "прочнее"},
        {L"RE", L"Эта машина дороже.", "is dearer|is more expensive", "дороже"},
        {L"RE", L"Сегодня теплее, чем вчера.", "warmer", "теплее"},
        {L"RE", L"Он купил много хлеба.", "bread", "breads"},
        {L"RE", L"Двигатель расходует меньше топлива.", "fuel", "fuels"},
        // An English noun without a plural stays as it is for a Russian plural.
        {L"RE", L"У меня нет денег.", "money", "moneys"},
        // A verb of two words is inflected on its first.
        {L"RE", L"Он выключил свет.", "switched off|turned off", "switch off"},
        {L"RE", L"Завтра он выключит свет.", "will switch off|will turn off", "switched"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian perfective verb the dictionary lacks is translated by its imperfective partner, in
// its own tense: past, and the future its present-looking forms have.
TEST(TranslationTest, RussianPerfectiveVerbsAreKnownInEveryTense) {
    const TranslationCase cases[] = {
        {L"RE", L"Мы купили новый холодильник.", "bought"},
        {L"RE", L"Соседи уехали в отпуск.", "went"},
        {L"RE", L"Завтра я отремонтирую велосипед.", "will re"},
        {L"RE", L"Она прочитала письмо.", "read"},
        {L"RG", L"Мы купили новый холодильник.", "kauf"},
        {L"RG", L"Они написали письмо.", "schrieb"},
        {L"RF", L"Они написали письмо.", "écri"},
        // A verb the French-Russian source lacks comes through English, its perfective with it.
        {L"RF", L"Завтра я отремонтирую велосипед.", "la bicyclette"},
        {L"RG", L"Завтра я отремонтирую велосипед.", "das Fahrrad"},
        // A perfective only the paradigms list (a homonym's: нажать), with its partner нажимать.
        {L"RE", L"Нажмите кнопку.", "Press"},
        {L"RE", L"Он нажал кнопку.", "pressed"},
    };
    for (const auto& c : cases) {
        std::string out = Translate(c.prefix, c.source);
        EXPECT_TRUE(Contains(out, c.part)) << ToUtf8(c.source) << " -> " << out;
        EXPECT_FALSE(std::any_of(out.begin(), out.end(), [](char b) { return b == '\xd0' || b == '\xd1'; }))
            << "a Russian word left: " << out;
    }
}

// German places its finite verb by the clause: second after the phrase that opens a main clause
// (an adverb, an object, the subject), first in a question without a question word, last after a
// subordinating conjunction; an infinitive or a separable verb's particle closes the clause, with
// "nicht" before it and after the objects.
TEST(TranslationTest, GermanVerbsTakeTheirPlaceInTheClause) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Завтра я отремонтирую велосипед.", "Morgen repariere ich"},
        {L"Сегодня мы работаем дома.", "Heute arbeiten wir"},
        {L"Вчера я купил новую книгу.", "Gestern habe ich"},
        {L"Он всегда пьёт молоко утром.", "Er trinkt immer"},
        {L"Мы часто читаем газеты.", "Wir lesen oft"},
        {L"Вы любите кофе?", "Lieben Sie"},
        {L"Я знаю, что она работает в больнице.", "dass sie im Krankenhaus arbeitet."},
        {L"Я не могу найти мои ключи.", "kann meine Schlüssel nicht finden."},
        {L"Дети хотят играть на улице.", "wollen draußen spielen."},
        {L"Закройте дверь.", "Schließen Sie die Tür"},
        {L"Выключите свет.", " aus."},
        // A time or an object put before a subject pronoun is in the accusative, the verb second.
        {L"Каждый день я читаю газету.", "Jeden Tag lese ich"},
        {L"Каждое утро мы пьём кофе.", "Jeden Morgen trinken wir"},
        // A negated order opens with its verb, "nicht" after its objects.
        {L"Не открывайте окно.", "Öffnen Sie das Fenster nicht."},
        {L"Не забудьте свой зонт.", "Vergessen Sie Ihren Schirm nicht."},
    };
    for (const auto& c : cases) ExpectTranslation(L"RG", c.source, c.part);
}

// A Russian noun with only plural forms is one thing in German and French: the noun, its determiner
// and the verb it is the subject of are singular; as an object it leaves its verb's number alone;
// an adjective's plural said as a noun (данные) stays plural.
TEST(TranslationTest, RussianPluralOnlyNounsAreSingular) {
    const TranslationCase cases[] = {
        {L"RG", L"Деньги лежат на столе.", "Das Geld liegt", "liegen"},
        {L"RG", L"Деньги были в сумке.", "Das Geld war ", "waren"},
        {L"RG", L"Мы нашли деньги.", "Wir haben das Geld gefunden"},
        {L"RG", L"Где мои деньги?", "mein Geld"},
        {L"RF", L"Деньги были в сумке.", "L'argent était", "étaient"},
        {L"RF", L"Мы нашли деньги.", "Nous avons trouvé l'argent"},
        {L"RG", L"Программа проверяет данные.", "die Daten", "Datum"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// свой is the possessive of the clause's subject in German and French, in its person, number and
// gender, agreeing with its own noun.
TEST(TranslationTest, RussianOwnPossessiveIsTheSubjects) {
    const TranslationCase cases[] = {
        {L"RG", L"Я потерял свою сумку.", "Ich habe mein", "sein"},
        {L"RG", L"Мы продали свой дом.", "unser Haus"},
        {L"RG", L"Она забыла свои ключи.", "ihre Schlüssel"},
        {L"RG", L"Вы взяли свой билет?", "Ihre"},
        {L"RF", L"Я потерял свою сумку.", "mon sac"},
        {L"RF", L"Мы продали свой дом.", "notre maison"},
        {L"RF", L"Дети любят своих родителей.", "leurs parents"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// должен is the target's verb of obligation, conjugated as the clause's finite verb: its subject's
// person, its own number, the past of был beside it; the infinitive goes where the modal's does.
TEST(TranslationTest, RussianObligationIsAModalVerb) {
    const TranslationCase cases[] = {
        {L"RG", L"Он должен работать.", "Er muss arbeiten", "müssen"},
        {L"RG", L"Вы должны закрыть дверь.", "Sie müssen die Tür schließen"},
        {L"RG", L"Я должен был уйти.", "Ich musste", "sein"},
        {L"RG", L"Завтра мы должны работать.", "Morgen müssen wir arbeiten"},
        {L"RF", L"Он должен работать.", "Il doit travailler"},
        {L"RF", L"Мы должны идти.", "Nous devons"},
        {L"RF", L"Я должен был уйти.", "Je devais", "être"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// An infinitive after a verb takes German zu (inside a separable verb: anzurufen) and French de, à
// after the verbs that take it; the modals and the verbs of the rules' "auxiliary" lines take the
// plain infinitive; object pronouns of the infinitive stay beside it, and de elides.
TEST(TranslationTest, InfinitivesTakeTheWordTheirVerbAsks) {
    const TranslationCase cases[] = {
        {L"RG", L"Он забыл закрыть дверь.", "die Tür zu schließen"},
        {L"RG", L"Я забыл их купить.", "sie zu kaufen"},
        {L"RG", L"Она пытается понять.", "zu verstehen"},
        {L"RG", L"Я хочу читать.", "Ich will lesen", "zu"},
        {L"RG", L"Я могу помочь.", "Ich kann helfen", "zu"},
        {L"RF", L"Он забыл закрыть дверь.", "oublié de fermer"},
        {L"RF", L"Он начал работать.", "commencé à travailler"},
        {L"RF", L"Я забыл позвонить ему.", "de lui "},
        {L"RF", L"Не забудьте выключить свет.", "d'"},
        {L"RF", L"Я хочу читать.", "Je veux lire", "de lire"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// The strong and mixed verbs the dictionary names no forms of have the rules' own, and verbs of -eln
// and -ern keep their e in the past.
TEST(TranslationTest, GermanStrongVerbsHaveTheirForms) {
    const TranslationCase cases[] = {
        {L"RG", L"Она забыла свои ключи.", "vergaß", "vergesste"},
        {L"RG", L"Он принёс книгу.", "brachte"},
        {L"RG", L"Он думал о ней.", "dachte"},
        {L"RG", L"Фильм начался в восемь.", "fing"},
        {L"RG", L"Я забыл ключи.", "Ich habe die Schlüssel vergessen", "gevergessen"},
        {L"RG", L"Она изменила план.", "änderte"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// German tells a past in conversation (the speaker or the one spoken to its subject) in the perfect:
// the auxiliary is the finite verb, the participle closes the clause, after "nicht", before the
// auxiliary in a subordinate clause; sein for a verb of motion, no "ge" after an unstressed prefix
// or in -ieren, a strong verb's own participle. A third person's past, and sein's, haben's and a
// modal's in every person, stay in the simple past.
TEST(TranslationTest, GermanConversationTellsThePastInThePerfect) {
    const TranslationCase cases[] = {
        {L"RG", L"Я купил три яблока.", "Ich habe drei Äpfel gekauft."},
        {L"RG", L"Мы отремонтировали велосипед.", "Wir haben das Fahrrad repariert.", "gerepariert"},
        {L"RG", L"Мы получили ваше письмо.", "Wir haben Ihren Brief bekommen.", "bekommt"},
        {L"RG", L"Мы не открыли дверь.", "Wir haben die Tür nicht geöffnet."},
        {L"RG", L"Мы поехали домой.", "Wir sind nach Hause gefahren."},
        {L"RG", L"Я знаю, что вы купили дом.", "dass Sie das Haus gekauft haben."},
        {L"RG", L"Вы купили хлеб?", "Haben Sie das Brot gekauft?"},
        {L"RG", L"Ветер открыл окно.", "Der Wind öffnete das Fenster.", "öffnte"},
        {L"RG", L"Мы не могли найти ключи.", "Wir konnten", "gekonnt"},
        {L"RG", L"Я знал это.", "Ich wusste"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian past with бы is the conditional: the verb's own form (the modals, French verbs), else
// würde with the infinitive closing the clause; a wish with хотеть is the polite möchte; a French
// condition after si stays in the imperfect; не in a question with бы asks politely, it does not negate.
TEST(TranslationTest, RussianPastWithByIsTheConditional) {
    const TranslationCase cases[] = {
        {L"RG", L"Не могли бы вы позвонить мне завтра?", "Könnten Sie", "Nicht"},
        {L"RF", L"Не могли бы вы позвонить мне завтра?", "Pourriez", "pas"},
        {L"RG", L"Я хотел бы чашку чая.", "Ich möchte"},
        {L"RF", L"Я хотел бы чашку чая.", "Je voudrais"},
        {L"RG", L"Я бы купил этот дом.", "Ich würde", "kaufte"},
        {L"RG", L"Я бы купил этот дом.", "Haus kaufen."},
        {L"RF", L"Она пришла бы, если бы могла.", "Elle viendrait, si pouvait", "si pourrait"},
        {L"RG", L"Мы не могли найти ключи.", "Wir konnten die Schlüssel nicht finden."},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian says what someone has as what there is at them: German and French make the owner the
// subject of haben and avoir in its person, the thing its object, newly named, or denied with the
// article of none (keine Zeit, pas de temps); у in a clause with a verb of its own says where.
TEST(TranslationTest, OwnersAreTheSubjectOfHaveInGermanAndFrench) {
    const TranslationCase cases[] = {
        {L"RG", L"У наших соседей большая собака.", "Unsere Nachbarn haben einen", "Bei"},
        {L"RG", L"У меня есть машина.", "Ich habe ein Auto.", "Bei"},
        {L"RG", L"У телефона маленькая клавиатура.", "Das Telefon hat eine kleine Tastatur."},
        {L"RG", L"Они сидели у огня.", "beim Feuer"},
        {L"RF", L"У наших соседей большая собака.", "Nos voisins ont", "Chez"},
        {L"RF", L"У меня есть машина.", "J'ai une voiture.", "-je"},
        {L"RF", L"У телефона маленькая клавиатура.", "Le téléphone a un petit clavier."},
        // What is denied takes kein / de, in the object's case, the tense быть gives.
        {L"RG", L"У меня нет времени.", "Ich habe keine Zeit.", "nein"},
        {L"RG", L"У брата нет собаки.", "Der Bruder hat keinen Hund."},
        {L"RG", L"У меня не было денег.", "Ich hatte kein Geld.", "nicht"},
        {L"RF", L"У нас нет денег.", "Nous n'avons pas d'argent.", "non"},
        {L"RF", L"У меня нет ключей.", "Je n'ai pas de clés.", "les"},
        {L"RF", L"У меня не было времени.", "Je n'avais pas de temps."},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian says that something is there with есть, that it is not with нет and the genitive:
// German es gibt (kein), French il y a (pas de), the thing newly named; a genitive before нет is
// someone absent (ist nicht, n'est pas).
TEST(TranslationTest, WhatThereIsIsSaidWithTheTargetsExistential) {
    const TranslationCase cases[] = {
        {L"RG", L"В городе есть большой парк.", "In der Stadt gibt es einen großen Park.", "ist"},
        {L"RG", L"Здесь нет магазина.", "Hier gibt es kein Geschäft.", "nein"},
        {L"RG", L"В комнате не было воды.", "gab es kein Wasser", "nicht"},
        {L"RG", L"Директора нет в офисе.", "Der Direktor ist nicht im Büro.", "gibt"},
        {L"RF", L"В городе есть большой парк.", "il y a un grand parc", "est"},
        {L"RF", L"Здесь нет магазина.", "n'y a pas", "non"},
        {L"RF", L"В комнате не было воды.", "il n'y avait pas d'eau"},
        {L"RF", L"Директора нет в офисе.", "n'est pas au bureau", "il y a"},
        {L"RG", L"Я хочу есть.", "Ich will", "gibt"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// The commonest words take their commonest sense and their noun its gender, where the inverted
// dictionary ranks a rarer one first (время: temps, not durée; пить: boire; der Tag, le chien).
TEST(TranslationTest, CommonWordsTakeTheirCommonestSenseAndGender) {
    const TranslationCase cases[] = {
        {L"RF", L"Он пьёт воду.", "Il boit"},
        {L"RF", L"Я понял вопрос.", "J'ai compris"},
        {L"RF", L"У нас мало времени.", "temps", "durée"},
        {L"RF", L"Собака спит.", "Le chien"},
        {L"RF", L"Мой друг живёт здесь.", "Mon ami"},
        {L"RG", L"Я взял книгу.", "genommen"},
        {L"RG", L"Магазин открывается утром.", "Das Geschäft"},
        {L"RG", L"День был длинным.", "Der Tag war"},
        {L"RG", L"Он сделал свою работу.", "machte"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian leaves out a subject its verb's ending names; German and French say it, before a verb
// that opens a statement and after one that opens a question.
TEST(TranslationTest, SubjectsTheRussianVerbNamesAreSaid) {
    const TranslationCase cases[] = {
        {L"RG", L"Хочу пить.", "Ich will"},
        {L"RF", L"Хочу пить.", "Je veux"},
        {L"RG", L"Знаете, где он живёт?", "Wissen Sie"},
        {L"RF", L"Знаете, где он живёт?", "-vous"},
        {L"RE", L"Хочу читать.", "I want"},
        {L"RE", L"Завтра пойдём в кино.", "we will go|we go"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// English asks with an auxiliary before the subject: a modal or "be" of its own, else do's form
// for the verb's tense and person, the verb plain; the first clause asks, a later one is said as
// a statement; a question word that is the subject asks with the verb as it is.
TEST(TranslationTest, EnglishQuestionsTakeAnAuxiliary) {
    const TranslationCase cases[] = {
        {L"RE", L"Вы знаете мой адрес?", "Do you know my address", "You know"},
        {L"RE", L"Он любит музыку?", "Does he ", "He "},
        {L"RE", L"Ты видел мою книгу?", "Did you see", "saw"},
        {L"RE", L"Вы можете открыть окно?", "Can you open", "You can"},
        {L"RE", L"Где живёт ваш брат?", "Where does your brother live", "lives"},
        {L"RE", L"Кто открыл окно?", "Who opened", "did"},
        {L"RE", L"Музей открыт?", "Is the museum", "The museum"},
        {L"RE", L"Знаете, где он живёт?", "Do you know, where he lives", "does he"},
        {L"RE", L"Хотите чаю?", "Do you want", "Want"},
        // A statement keeps its order.
        {L"RE", L"Вы знаете мой адрес.", "You know", "Do "},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// What Russian says someone has, as what there is at them, English says with "have": the owner its
// subject, in the tense and negation of the clause's own "be", the thing newly named; "у" with a
// verb of its own is a place.
TEST(TranslationTest, EnglishOwnersHave) {
    const TranslationCase cases[] = {
        {L"RE", L"У меня есть собака.", "I have a dog"},
        {L"RE", L"У нас нет времени.", "We have no time"},
        {L"RE", L"У меня не было денег.", "I did not have"},
        {L"RE", L"У него будет новая машина.", "He will have a new"},
        {L"RE", L"У моей сестры красивый дом.", "My sister has a beautiful house"},
        {L"RE", L"У этого телефона маленький экран.", "This phone has a |This telephone has a "},
        {L"RE", L"Они сидели у огня.", "sat ", "have"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian ordinal is an adjective of its noun's group (the article before it); a reflexive form
// read as its transitive verb's passive, where the reflexive verb has no sense of its own, is
// English "be" in its tense and number with the participle, "not" after "be".
TEST(TranslationTest, EnglishOrdinalsAndPassives) {
    const TranslationCase cases[] = {
        {L"RE", L"Кабинет находится на втором этаже.", "the second", "second the"},
        {L"RE", L"Мы живём на третьем этаже.", "the third", "Charley"},
        {L"RE", L"Давление измеряется каждый день.", "is measured", "measures"},
        {L"RE", L"Данные проверяются каждый час.", "are checked|are verified|are tested|are controlled", "check "},
        {L"RE", L"Давление не измеряется.", "is not measured"},
        {L"RE", L"Магазин открывается утром.", "opens", "is opened"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A word of the dictionary whose lemma the Russian paradigms lack is read by analogy with the
// paradigm of the longest ending it shares (настройки: настройка's plural, as постройки).
TEST(TranslationTest, RussianWordsTheParadigmsLackAreReadByAnalogy) {
    const TranslationCase cases[] = {
        {L"RE", L"Измените настройки.", "tunings|settings|adjustments", "настройки"},
        {L"RE", L"Я изменил настройку.", "tuning|setting|adjustment", "настройку"},
        {L"RG", L"Настройки сохранены.", "Stimmungen|Einstellungen", "Настройки"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian short passive participle says what was done: the target's participle after "be" in the
// clause's tense (the copula where Russian has none, "not" after it); a short adjective of the same
// form stays where the target has an adjective of its own (открыт: open, not opened).
TEST(TranslationTest, ShortPassiveParticiplesSayWhatWasDone) {
    const TranslationCase cases[] = {
        {L"RE", L"Магазин закрыт.", "is closed", "close."},
        {L"RE", L"Дверь была закрыта.", "was closed"},
        {L"RE", L"Все билеты проданы.", "are sold"},
        {L"RE", L"Магазин не закрыт.", "is not closed", "do"},
        {L"RE", L"Договор должен быть подписан.", "be signed", "подписан"},
        {L"RE", L"Музей открыт?", "Is the museum open", "opened"},
        {L"RG", L"Письмо написано.", "geschrieben", "написано"},
        {L"RF", L"Мост был построен.", "bâti|construit", "построен"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// English says "to" before an infinitive after another word, the plain verb after an auxiliary, and
// чтобы before an infinitive is "to"; months take no article; adverbs of manner end in -ly.
TEST(TranslationTest, EnglishInfinitivesAndMonths) {
    const TranslationCase cases[] = {
        {L"RE", L"Мы хотим купить дом.", "want to buy", "want buy"},
        {L"RE", L"Я могу читать.", "can read", "to read"},
        {L"RE", L"Вы должны прийти завтра.", "must come tomorrow", "to come"},
        {L"RE", L"Он пришёл, чтобы помочь.", "came to ", "so that"},
        {L"RE", L"Мы поедем в горы в июле.", "in July", "the July"},
        // в with a numeral and hours is a time of the clock; the numeral and hours alone a length.
        {L"RE", L"Поезд уходит в семь часов.", "at seven o'clock", "hours"},
        {L"RE", L"Он спал семь часов.", "seven hours", "o'clock"},
        // An adverb the dictionary gives as the bare word and with -ly takes -ly.
        {L"RE", L"Он быстро ответил.", "quickly", "quick "},
        {L"RE", L"Она громко смеялась.", "loudly", "loud "},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Who needs or may do something, in the Russian dative before an impersonal word, is the English
// subject: a modal before an infinitive, "need" before what is needed.
TEST(TranslationTest, EnglishSubjectsOfImpersonalNeeds) {
    const TranslationCase cases[] = {
        {L"RE", L"Мне надо идти.", "I must go"},
        {L"RE", L"Нам нужно больше денег.", "We need more ", "the money"},
        {L"RE", L"Ему нужна помощь.", "He needs"},
        {L"RE", L"Вам можно войти.", "You may"},
        // Whom something pleases is the subject of "like", in its person and the verb's tense; a
        // state's word is the copula's predicate; a number of years an age.
        {L"RE", L"Мне нравится эта книга.", "I like this book", "Me"},
        {L"RE", L"Ей понравился фильм.", "She liked", "Her"},
        {L"RE", L"Ему нравится музыка.", "He likes music", "Him"},
        {L"RE", L"Мне холодно.", "I am cold", "coldly"},
        {L"RE", L"Нам было скучно.", "We were bored", "Us"},
        {L"RE", L"Мне очень жаль.", "I am very sorry", "Me"},
        {L"RE", L"Вам нравится этот город?", "Do you like this town|Do you like this city"},
        {L"RE", L"Ему десять лет.", "He is ten years old", "Him"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian introduces some verbs' objects by a preposition English has not, or by none where
// English has one (нажмите на кнопку: press the button; жду автобус: wait for the bus).
TEST(TranslationTest, EnglishVerbsIntroduceTheirObjectsTheirOwnWay) {
    const TranslationCase cases[] = {
        {L"RE", L"Нажмите на кнопку.", "Press the button", " on "},
        {L"RE", L"Он ответил на вопрос.", "answered the question", " on "},
        {L"RE", L"Я жду автобус.", "wait for the bus"},
        {L"RE", L"Мы ждали тебя.", "waited for you"},
        {L"RE", L"Спасибо за помощь.", "for the help|for help", "behind"},
        {L"RE", L"Это зависит от погоды.", "depends on the weather", "from"},
        {L"RE", L"Он смотрел на море.", "at the sea"},
        // A dative noun group after a verb is whom something goes to, unless the verb governs it.
        {L"RE", L"Перешлите письмо коллеге.", "to the colleague|to a colleague"},
        {L"RE", L"Я дал книгу нашему соседу.", "to our neighbour"},
        {L"RE", L"Он помог брату.", "helped the brother|helped his brother", "to the"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// The words of programs, devices and the office take their everyday sense, and what is done to a
// thing a program handles is the passive; substances said at large take no article.
TEST(TranslationTest, EnglishOfficeWordsPassivesAndSubstances) {
    const TranslationCase cases[] = {
        {L"RE", L"Введите пароль.", "Enter the password"},
        {L"RE", L"Удалите старые файлы.", "Delete the old files"},
        {L"RE", L"Измените настройки.", "settings"},
        {L"RE", L"Нажмите клавишу ввода.", "key"},
        {L"RE", L"Документ сохраняется в папке.", "The document is saved"},
        {L"RE", L"Данные хранятся на сервере.", "are stored|are kept", "waiter"},
        {L"RE", L"Ошибка отображается на экране.", "is displayed"},
        {L"RE", L"Сколько стоит билет?", "How much does the ticket cost?"},
        {L"RE", L"Что читает мальчик?", "What does the boy read?"},
        {L"RE", L"Билет стоит сто рублей.", "costs", "stands"},
        {L"RE", L"Дом стоит на холме.", "stands", "costs"},
        {L"RE", L"Отмените последнее действие.", "the last action", "a last"},
        {L"RE", L"Он стал врачом.", "became a doctor", "the doctor"},
        {L"RE", L"Пришлите отчёт до пятницы.", "Friday", "the Friday"},
        {L"RE", L"Вода кипит.", "Water boils"},
        {L"RE", L"Дети пьют молоко.", "drink milk"},
        {L"RE", L"Вода в баке холодная.", "The water in the tank"},
        {L"RE", L"Кофе остыл.", "The coffee"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian word the English-Russian dictionary lacks comes through the German and French ones
// (принтер: Drucker, imprimante: printer); a negation and one word are said word by word, not as
// the dictionary's paraphrase of the pair (не работать: stand idle).
TEST(TranslationTest, EnglishWordsComeThroughOtherLanguagesAndNegationsWordByWord) {
    const TranslationCase cases[] = {
        // файл: Datei, whose only sense is a subject's: "computer file, file", the plain word.
        {L"RE", L"Откройте файл.", "the file", "computer"},
        {L"RE", L"Принтер стоит в углу.", "printer"},
        {L"RE", L"Я забыл зонт.", "umbrella"},
        {L"RE", L"Где офис?", "office"},
        {L"RE", L"Пользователь ввёл пароль.", "user"},
        {L"RE", L"Принтер не работает.", "does not work", "idle"},
        {L"RE", L"Я не люблю кофе.", "do not ", "bar"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian sentence that opens with a form of an order or a statement, with no subject, asking
// nothing, gives the order, also past a plea set off by a comma; thanks and pleas are English's,
// and so is English's comma: none after a plea that opens the sentence, none before a subordinate
// clause that follows its main clause.
TEST(TranslationTest, RussianOrdersAndPleas) {
    const TranslationCase cases[] = {
        {L"RE", L"Выключите свет.", "the light", "will"},
        {L"RE", L"Пожалуйста, откройте окно.", "Please open", "will"},
        {L"RE", L"Спасибо за помощь.", "Thank you"},
        {L"RE", L"Лампа горит, когда устройство готово.", "s when the device", ", when"},
        {L"RE", L"Когда он пришёл, мы ушли.", "came, we"},
        {L"RE", L"Нажмите кнопку, чтобы запустить машину.", "button to", ", to"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian has no articles: an object an adjective describes, right after its verb, is mostly one
// newly named and takes the indefinite article (German declined, French by gender); other noun
// groups keep the definite one.
TEST(TranslationTest, DescribedObjectsTakeTheIndefiniteArticle) {
    const TranslationCase cases[] = {
        {L"RG", L"Мы купили новый холодильник.", "einen neuen Kühlschrank"},
        {L"RG", L"Она пела тихую песню.", "ein stilles Lied"},
        {L"RG", L"Мы услышали странный шум в саду.", "einen seltsamen"},
        {L"RG", L"Дети играли в саду.", "Die Kinder spielten im Garten"},
        {L"RF", L"Мы купили новый холодильник.", "un nouveau réfrigérateur"},
        {L"RF", L"Банк открыл новый филиал в городе.", "une nouvelle filiale"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// French adjectives take their noun's gender and number and, but for a few (grand, petit, nouveau,
// vieux...), follow it; possessives agree the same way; an adverb follows the finite verb; a
// Russian imperfective past is the imparfait, a perfective one the passé composé.
TEST(TranslationTest, FrenchAdjectivesAgreeAndPastsKeepTheirAspect) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Старая женщина жила одна в маленьком доме.", "vieille femme"},
        {L"Старая женщина жила одна в маленьком доме.", "petite maison"},
        {L"Красная машина стоит у дома.", "voiture rouge"},
        {L"Мои сёстры живут в большом городе.", "Mes "},
        {L"Мои сёстры живут в большом городе.", "grande ville"},
        {L"У этой машины мощный двигатель.", "Cette voiture"},
        {L"Я купил эту книгу.", "acquis ce livre"},
        {L"Она быстро закрыла окно.", "a fermé rapidement"},
        {L"Она читала книгу.", "lisait"},
        {L"Мы жили в маленьком доме.", "vivions"},
        {L"Погода была хорошей.", "était"},
        {L"Банк открыл новый филиал в городе.", "a ouvert"},
    };
    for (const auto& c : cases) ExpectTranslation(L"RF", c.source, c.part);
}

// Where Russian says в or на, some nouns take a preposition of their own: German an at water's
// edge, in for a room, am for a day, um for the clock's hours; French à for a place one goes to or
// an hour, en for a state, none for a day.
TEST(TranslationTest, NounsChooseTheirPreposition) {
    const TranslationCase cases[] = {
        {L"RG", L"Мы поедем на море.", "ans Meer"},
        {L"RG", L"Соседи уехали в отпуск на море.", "ans Meer"},
        {L"RG", L"Он работает на кухне.", "in der Küche"},
        {L"RF", L"Моя дочь ходит в школу.", "à l'école"},
        {L"RF", L"Соседи уехали в отпуск.", "en congé"},
        {L"RF", L"Сотрудники обсудят бюджет во вторник.", "budget mardi"},
        // A numeral of hours is a time of the clock; without one, the hour is a stretch of time.
        {L"RG", L"Совещание начнётся в десять часов.", "um zehn Uhr", "fangt"},
        {L"RF", L"Совещание начнётся в десять часов.", "à dix heures"},
        {L"RG", L"Я пришёл в этот час.", "Stunde", "Uhr"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part);
}

// After в and на a noun that has a locative of its own takes it (в саду, на полу, в прошлом
// году); after other prepositions, the prepositional (о саде).
TEST(TranslationTest, LocativeAfterInAndOn) {
    const TranslationCase cases[] = {
        {L"ER", L"The apples grow in the garden.", "в саду", "в саде"},
        {L"ER", L"The book is on the floor.", "на полу", "на поле"},
        {L"ER", L"The cups are in the old cupboard.", "в старом шкафу", "шкафе"},
        {L"ER", L"The boat is on the shore.", "на берегу", "береге"},
        {L"ER", L"He spoke about the garden.", "о саде", "о саду"},
        {L"ER", L"We heard a noise in the house.", "в доме", "дому"},
        {L"GR", L"Die Kinder spielen im Garten.", "в саду", "в саде"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French says an object pronoun before the verb it belongs to: the finite verb, the auxiliary of a
// past, the infinitive a modal governs, inside the negation; after a preposition or an order its
// stressed form. German says его, её, их before no noun as the object pronoun.
TEST(TranslationTest, ObjectPronounsTakeTheirPlaceAndForm) {
    const TranslationCase cases[] = {
        {L"RF", L"Он дал мне книгу.", "Il m'a donné le livre", "j'"},
        {L"RF", L"Я вижу его каждый день.", "Je le vois"},
        {L"RF", L"Вы можете помочь мне?", "pouvez m'aider"},
        {L"RF", L"Я не вижу его.", "ne le vois pas"},
        {L"RF", L"Мы позвоним вам завтра.", "Nous vous appellerons"},
        {L"RF", L"Я говорил с ним.", "avec lui"},
        {L"RF", L"Это для тебя.", "pour toi"},
        {L"RF", L"Дайте мне книгу.", "Donnez-moi"},
        {L"RG", L"Я вижу его каждый день.", "Ich sehe ihn", "sein"},
        {L"RG", L"Я дам ей письмо.", "ihr den Brief", "ihren"},
        {L"RG", L"Я говорил с ним.", "mit ihm"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A noun of time says when with its own preposition and case, whatever the English one that says
// when (в понедельник, ночью, утром); "last", "next", "this" make such a group say when without one
// (в прошлом году, на следующей неделе); other prepositions and determiners keep their own.
TEST(TranslationTest, TimePhrasesTakeTheirPrepositionAndCase) {
    const TranslationCase cases[] = {
        {L"ER", L"I see him on Monday.", "в понедельник", "на понедельник"},
        {L"ER", L"We will visit our grandmother on Sunday.", "в воскресенье"},
        {L"ER", L"We went there last year.", "в прошлом году", "прошлый год"},
        {L"ER", L"I will be on holiday next week.", "на следующей неделе"},
        {L"ER", L"He worked there last month.", "в прошлом месяце", "последний"},
        {L"ER", L"He always drinks milk in the morning.", "утром", "в утре"},
        {L"ER", L"The ship left the port in the evening.", "вечером", "в вечере"},
        {L"ER", L"They work at night.", "ночью"},
        {L"ER", L"He reads every day.", "каждый день", "в каждый"},
        {L"ER", L"Please send me the report by Friday.", "пятниц", "в пятницу"},
        // A Russian time of day in the instrumental says when.
        {L"RE", L"Вечером мы смотрели фильм.", "In the evening"},
        {L"RE", L"Ночью было холодно.", "At night"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// "would like" is a wish (хотел бы), whatever the subject; a question it opens puts бы after the
// subject (Вы бы хотели); "like" without "would" keeps its sense, "would" with another verb stays бы.
TEST(TranslationTest, WouldLikeIsAWish) {
    const TranslationCase cases[] = {
        {L"ER", L"I would like a cup of tea.", "Я бы хотел", "любил"},
        {L"ER", L"She would like to go home.", "бы хотела", "любила"},
        {L"ER", L"Would you like some coffee?", "Вы бы хотели кофе", "Бы вы"},
        {L"ER", L"We would like to order.", "Мы бы хотели"},
        {L"ER", L"I like coffee.", "люблю", "хоч"},
        {L"ER", L"I would go there.", "бы", "хотел"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian preposition of one letter takes a vowel before a cluster of its own sound and a few
// words (во дворе, во вторник, со мной, ко всем), о is об before a vowel; elsewhere each stays.
TEST(TranslationTest, OneLetterPrepositionsTakeTheirVowel) {
    const TranslationCase cases[] = {
        {L"ER", L"The children played football in the yard.", "во дворе", "в дворе"},
        {L"ER", L"We meet on Tuesday.", "во вторник", "в вторник"},
        {L"ER", L"He came with me.", "со мной", "с мной"},
        {L"ER", L"We talked about this plan.", "об этом", "о этом"},
        {L"ER", L"I came with my friend.", "с моим", "со моим"},
        {L"ER", L"The apples grow in the garden.", "в саду", "во саду"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// English asks with a modal or "be" before its subject pronoun; Russian keeps the statement's
// order (Вы можете, Где я могу, Он был). Russian sets subordinate clauses and чем off by commas
// and a parenthetical пожалуйста between commas.
TEST(TranslationTest, EnglishQuestionsAndClausesTakeRussianOrderAndCommas) {
    const TranslationCase cases[] = {
        {L"ER", L"Can you help me?", "Вы можете", "Можете вы"},
        {L"ER", L"Where can I sign the form?", "Где я могу", "могу я"},
        {L"ER", L"Was he at home?", "Он был", "Был он"},
        {L"ER", L"You can help me.", "Вы можете"},
        {L"ER", L"Please close the door.", "Пожалуйста, закройте"},
        {L"ER", L"Could you please open the window?", "вы, пожалуйста,"},
        {L"ER", L"Press the button when the light turns green.", ", когда"},
        {L"ER", L"He is taller than his brother.", ", чем"},
        {L"ER", L"I read and when I was tired I slept.", "и когда", ", когда"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A thing's verb without an object says what happens to it: the reflexive verb (открывается,
// начнётся: a single event to come is perfective); with an object, or a person's, the verb itself.
TEST(TranslationTest, ThingsWithoutAnObjectTakeTheReflexiveVerb) {
    const TranslationCase cases[] = {
        {L"ER", L"The shop opens at nine o'clock.", "открывается", "открывает "},
        {L"ER", L"The meeting will begin at ten o'clock.", "начнётся"},
        {L"ER", L"The wind opened the window.", "открыл ", "открылся"},
        {L"ER", L"The wind blows.", "дует", "дуется"},
        {L"ER", L"The book costs ten dollars.", "стоит", "стоится"},
        {L"ER", L"She reads every evening.", "читает", "читается"},
        {L"FR", L"La banque ouvre le lundi.", "открывается", "открывает "},
        {L"FR", L"Le concert commencera à huit heures.", "начнётся", "будет начинать"},
        {L"FR", L"L'imprimante ne marche pas.", "не ", "ходится"},
        {L"FR", L"Le garçon lit.", "читает", "читается"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// "for" before a counted or indefinite noun of time says how long: the accusative alone (пять
// лет, час); год counts in лет; no form carries the generator's homonym number (три года).
TEST(TranslationTest, LengthsOfTimeAndYearsAreCounted) {
    const TranslationCase cases[] = {
        {L"ER", L"He has lived here for five years.", "пять лет", "для"},
        {L"ER", L"I waited for an hour.", "час", "для"},
        {L"ER", L"Many years ago he lived here.", "Много лет", "годов"},
        {L"ER", L"I have three years.", "три года", "\xC2\xB9"},
        {L"ER", L"The gift is for my brother.", "для моего брата"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// "home" right after a verb says where it goes (домой); elsewhere it is the noun.
TEST(TranslationTest, HomeAfterAVerbIsWhereItGoes) {
    const TranslationCase cases[] = {
        {L"ER", L"He went home.", "домой", "дом."},
        {L"ER", L"She came home late.", "домой"},
        {L"ER", L"I sold my home.", "дом", "домой"},
        // домой is no form of домыть (to finish washing), though spelt as its order is.
        {L"RE", L"Он пошёл домой.", "home", "wash"},
        {L"RE", L"Мы вернулись домой поздно.", "home", "wash"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Words the old English-Russian dictionary lacks come through the German and French dictionaries'
// translations; the commonest closed words it only refers to have their own rules.
TEST(TranslationTest, WordsTheDictionaryLacksAreStillTranslated) {
    const TranslationCase cases[] = {
        {L"ER", L"The programmer bought a laptop.", "рограммист"},
        {L"ER", L"The programmer bought a laptop.", "ноутбук"},
        {L"ER", L"Those books are old.", "Те книги", "Those"},
        {L"ER", L"I talked to others.", "други", "others"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// People's and places' names are written in the target's letters and declined as names, not
// translated as the words they are spelt like (John, Tom, Smith); a word written in lower case more
// often than as a name is one only after a title (Mr Brown). Russian names come back as the English
// names spell them.
TEST(TranslationTest, NamesAreWrittenInTheTargetsLetters) {
    const TranslationCase cases[] = {
        {L"ER", L"John and Mary live in London.", "Джон и Мэри", "сортир"},
        {L"ER", L"I saw Tom and Peter Smith yesterday.", "Тома", "кузнец"},
        {L"ER", L"Mary went home.", "Мэри пошла|Мэри шла"},
        {L"ER", L"Tom is my friend.", "Том", "человек"},
        {L"ER", L"Mr. Brown works in an office.", "Браун|Броун", "оричнев"},
        {L"RE", L"Я видел Тома вчера.", "Tom"},
        {L"RE", L"Мэри пошла домой.", "Mary"},
        {L"RE", L"Том и Мэри живут здесь.", "Tom and Mary"},  // a name English always capitalises
        {L"RE", L"Лев спит.", "lion"},                        // a word English writes in lower case too
        {L"RG", L"Наш офис находится в центре.", "Unser", "Nash"},  // a closed word, though a surname's spelling
        {L"RE", L"Мы живём в Лондоне с Анной.", "with Anna", "the Anna"},
        {L"RG", L"Я дал Тому книгу.", "Tom"},
        {L"RF", L"Мэри и Том живут здесь.", "Mary et Tom"},
        {L"GR", L"Ich wohne mit Anna.", "Анн"},
        {L"FR", L"Pierre et Marie habitent ici.", "Пьер"},
        // Countries and the commonest places by their names in each language, declined.
        {L"ER", L"I love Russia and Germany.", "Россию и Германию"},
        {L"ER", L"Russia is big.", "Россия большая"},
        {L"ER", L"He works in London.", "Лондоне"},
        {L"RG", L"Я живу в Германии.", "Deutschland", "Germanium"},
        {L"RE", L"Мы приехали из Японии.", "Japan"},
        {L"RF", L"Мы поехали в Москву.", "Moscou"},
        // A place's name chooses its preposition: where one goes (nach), a name in -e en, else à;
        // a name keeps its own capital after an elided word.
        {L"RG", L"Завтра мы поедем в Германию.", "nach Deutschland", "in Deutschland"},
        {L"RG", L"Мы летим в Берлин.", "nach Berlin"},
        {L"RG", L"Мы были во Франции.", "in Frankreich"},
        {L"RF", L"Мы были во Франции.", "en France", "dans"},
        {L"RF", L"Я живу в Москве.", "à Moscou", "dans"},
        {L"RF", L"Она приехала из Италии.", "d'Italie", "D'Italie"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// French says the noun after a word of quantity with de and no article.
TEST(TranslationTest, FrenchQuantitiesTakeDe) {
    const TranslationCase cases[] = {
        {L"RF", L"У нас много работы.", "beaucoup de travail", "beaucoup le"},
        {L"RF", L"Он пьёт мало воды.", "peu d'eau"},
        {L"RF", L"Двигатель расходует меньше топлива.", "moins de carburant"},
        {L"RF", L"Он работает больше.", "travaille plus"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A dictionary lists a word's senses by history as much as by use: a first sense whose translation
// the Russian text never uses yields to the first one in use, of the same homonym or of the next
// ("yard": ярд, then двор; "bank": вал, then the other homonym's банк); a first sense in use keeps
// its place ("room": комната, not the commoner место).
TEST(TranslationTest, SenseInUseComesBeforeAnUnusedFirstSense) {
    const TranslationCase cases[] = {
        {L"ER", L"The children played football in the yard.", "двор", "ярд"},
        {L"ER", L"The dog sleeps in the yard.", "двор", "ярд"},
        {L"ER", L"The bank opened a new branch.", "Банк", "Вал"},
        {L"ER", L"Is there a bank in this street?", "банк", "вал"},
        {L"ER", L"The pump moves water from the well.", "колодц", "родник"},
        {L"ER", L"She booked a room in the hotel.", "комнат", "место"},
        {L"ER", L"The computer has a large memory.", "компьютер"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Hundreds are one Russian word (двести, триста), still counting their noun.
TEST(TranslationTest, HundredsAreOneWord) {
    const TranslationCase cases[] = {
        {L"ER", L"It costs two hundred dollars.", "двести долларов", "два сто"},
        {L"ER", L"The company has three hundred employees.", "триста"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A predicate adjective of the rules' "shortpredicate" lines says a state in its short form,
// agreeing with the subject (она готова, мы свободны); others keep the long form (погода хорошая).
TEST(TranslationTest, StatesArePredicatedInTheShortForm) {
    const TranslationCase cases[] = {
        {L"ER", L"She is ready.", "готова", "готовая"},
        {L"ER", L"We are free today.", "свободны", "свободные"},
        {L"ER", L"I am hungry.", "голоден"},
        {L"ER", L"The weather is good.", "хорошая"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A verb and its particle that head senses of their own in the dictionary are one verb, the
// commonest of those senses' first translations ("pick up": поднимать); a verb and a preposition
// of place stay apart ("works in": работает в), and so does one whose first sense is a paraphrase
// ("look at": смотреть на).
TEST(TranslationTest, VerbsWithTheirParticlesAreOneVerb) {
    const TranslationCase cases[] = {
        {L"ER", L"I am looking for my keys.", "ищу", "смотрю"},
        {L"ER", L"Pick up the phone.", "Поднимите", "Выбирайте"},
        {L"ER", L"I get up at seven.", "встаю"},
        {L"ER", L"We went out.", "вышли"},
        {L"ER", L"She works in a hospital.", "работает в больнице"},
        {L"ER", L"Look at the picture.", "на картину"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// "before", "after" and "until" are prepositions before a noun group and conjunctions of time
// before a clause (a subject and its verb), whose one event is the perfective's and which Russian
// sets off by a comma; until when is "while not" (пока ... не).
TEST(TranslationTest, ConjunctionsOfTimeOpenTheirClauses) {
    const TranslationCase cases[] = {
        {L"ER", L"Close the window before you open the door.", "окно, прежде чем вы откроете дверь", "до вас"},
        {L"ER", L"Wash your hands before you eat.", "прежде чем вы", "до вас"},
        {L"ER", L"Before dinner we played chess.", "До обеда"},
        {L"ER", L"After he left, we went to bed.", "После того как он"},
        {L"ER", L"I read the book after the lesson.", "после урока"},
        {L"ER", L"Stir the soup until it boils.", "пока это не|пока он не"},
        {L"ER", L"We waited until Monday.", "до понедельника"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// The German and French dictionaries attest which sense of an English word is in use: a first
// sense they do not attest yields to one two of their words more attest ("check": проверять, not
// останавливать; "shop": магазин, not лавка; "screen": экран, not ширма), and an attested first
// sense keeps its place ("concert": концерт). Where they miss a word the Russian text still keeps
// a common first sense ("air": воздух, "see": видеть, "man": человек).
TEST(TranslationTest, SensesOtherLanguagesAttestComeFirst) {
    const TranslationCase cases[] = {
        {L"ER", L"Check the oil every week.", "Проверьте", "Останов"},
        {L"ER", L"The shop is small.", "Магазин", "Лавка"},
        {L"ER", L"The screen is dark.", "Экран", "Ширма"},
        {L"ER", L"We went to a concert.", "концерт", "согласи"},
        {L"ER", L"The air is fresh.", "Воздух"},
        {L"ER", L"I see a big house.", "вижу"},
        {L"ER", L"The man is old.", "Человек"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian genitive after a noun owns or makes up that noun: French says it with de and its
// article, German in the genitive; after a noun of measure the noun measured has no article.
TEST(TranslationTest, GenitivesAfterNounsOwnOrMeasureThem) {
    const TranslationCase cases[] = {
        {L"RF", L"Книга моего брата лежит на столе.", "Le livre de mon frère"},
        {L"RF", L"Старый дом стоял на краю леса.", "du bois|de la forêt"},
        {L"RF", L"Проверьте давление воды.", "de l'eau"},
        {L"RF", L"Я купил две бутылки молока.", "deux bouteilles de lait"},
        {L"RF", L"Хотите чашку чая?", "tasse de thé"},
        {L"RG", L"Книга моего брата лежит на столе.", "Das Buch meines Bruders"},
        {L"RG", L"Старый дом стоял на краю леса.", "am Rand des Waldes"},
        {L"RG", L"Я купил две бутылки молока.", "zwei Flaschen Milch"},
        {L"RG", L"Проверьте давление воды.", "des Wassers"},
        {L"RE", L"Книга моего брата лежит на столе.", "book of my brother"},
        {L"RE", L"Он увидел крышу дома.", "roof of the house"},
        {L"RE", L"Я купил две бутылки молока.", "two bottles of milk"},
        {L"RE", L"Хотите чашку чая?", "cup of tea", "of the tea"},
        {L"RF", L"Снег шёл всю ночь, и утром улицы были белыми.", "rue", "de la rue"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian form of several lemmas is the commonest lemma's (counted in Russian text when the data
// is built), a name's only when written as one, a noun's after an adjective and a finite verb's
// after the clause's first noun.
TEST(TranslationTest, RussianFormOfSeveralLemmasIsTheCommonest) {
    const TranslationCase cases[] = {
        {L"RE", L"Мальчик долго смотрел на море.", "sea", "plague"},
        {L"RF", L"Мальчик долго смотрел на море.", "mer", "peste"},
        {L"RE", L"Кошка спала на тёплых камнях.", "slept", "chape"},
        {L"RE", L"Все ждали лета.", "summer", "Lethe"},
        {L"RE", L"Он работает в этой фирме пять лет.", "years", "Lethe"},
        {L"RE", L"Правление утвердило новые правила.", "rules", "governed"},
        {L"RE", L"Старая женщина жила в маленьком доме.", "lived", "lode"},
        {L"RE", L"Моя сестра жила в деревне.", "lived", "lode"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// From Russian, English names a singular object an adjective describes, right after its verb, with
// "a" ("an" before a vowel): it is mostly newly introduced.
TEST(TranslationTest, EnglishNewlyNamedObjectTakesTheIndefiniteArticle) {
    const TranslationCase cases[] = {
        {L"RE", L"Мы купили новый холодильник.", "bought a new", "the new"},
        {L"RE", L"Она купила старую машину.", "bought an old", "the old"},
        {L"RE", L"Он нашёл интересную книгу.", "found an interesting book", "the interesting"},
        {L"RE", L"Она написала длинное письмо.", "a long letter", "the long"},
        // A determiner or a plural keeps its own: no article is added.
        {L"RE", L"Мы получили ваше письмо.", "your letter", "a your"},
        {L"RE", L"Он купил новые книги.", "new books", "a new"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Russian в and на with the accusative after a verb of motion say where it goes: English "to", and
// the preposition some nouns take of their own (on leave, to school, to work); with the
// prepositional they say where something is.
TEST(TranslationTest, EnglishSaysWhereMotionGoes) {
    const TranslationCase cases[] = {
        {L"RE", L"Соседи уехали в отпуск на море.", "went on leave to the sea", " in the leave"},
        {L"RE", L"Мой брат уехал в город.", "went to the town", "in the town"},
        {L"RE", L"Моя дочь ходит в школу каждый день.", "goes to school", "in the school"},
        {L"RE", L"Я иду на работу.", "go to work", "on the work"},
        {L"RE", L"Летом мы поедем на море.", "go to the sea", "on the sea"},
        // Where something is: no motion.
        {L"RE", L"Он живёт в деревне.", "lives in the village", "to the village"},
        {L"RE", L"На следующей неделе я буду в отпуске.", "on leave|on holiday", "in the leave"},
        // A day: on.
        {L"RE", L"Музей открыт в понедельник?", "on Monday", "in the Monday"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Of the English words a Russian one is given for, the one whose main meaning it is comes first
// (велосипед: bicycle, not machine, whose third sense it is); a perfective verb has its partner's
// senses too (открыть: open, as открывать).
TEST(TranslationTest, RussianWordTakesTheEnglishWordWhoseMainMeaningItIs) {
    const TranslationCase cases[] = {
        {L"RE", L"Завтра я отремонтирую велосипед.", "will repair the bicycle", "machine"},
        {L"RE", L"Он купил новый велосипед.", "bicycle|bike", "machine"},
        {L"RE", L"Где мой велосипед?", "bicycle|bike", "machine"},
        {L"RE", L"Она открыла окно.", "opened the window", "unblock"},
        {L"RE", L"Она закрыла дверь.", "closed the door"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// A Russian noun form of either number (войны, кафе) is read in the number its sentence gives: the
// case its preposition allows, the number of the adjective before it or of the verb after it, an
// object's accusative after a verb; else the singular.
TEST(TranslationTest, RussianNounFormOfEitherNumberTakesTheSentencesNumber) {
    const TranslationCase cases[] = {
        {L"RE", L"Он вернулся после войны.", "the war.", "wars"},
        {L"RE", L"Я жду до пятницы.", "Friday", "Fridays"},
        {L"RE", L"Я работаю в компании.", "company", "companies"},
        {L"RE", L"Он пришёл без жены.", "wife", "wives"},
        {L"RE", L"Мы пьём кофе.", "coffee", "coffees"},
        {L"RE", L"Птицы пели.", "birds"},
        {L"RE", L"Правление утвердило новые правила.", "rules"},
        {L"RE", L"Проверьте цифры в таблице.", "s in the table"},
        {L"RG", L"Он вернулся после войны.", "Krieg", "die Kriege"},
    };
    for (const auto& c : cases) ExpectTranslation(c.prefix, c.source, c.part, c.absent);
}

// Inverting a dictionary, a Russian verb is translated by the word whose verb senses it leads, even
// when that word is first a noun ("work", "repair", "play"), not by a rarer verb it leads alone.
TEST(TranslationTest, RussianVerbIsTheVerbWhoseSensesItLeads) {
    const struct {
        const wchar_t* source;
        const char* part;
    } cases[] = {
        {L"Завтра я отремонтирую велосипед.", "repair"},
        {L"Он ремонтирует машину.", "repairs"},
        {L"Она работает в школе.", "works"},
        {L"Дети играют в саду.", "play"},
        {L"Принтер печатает страницу.", "prints"},
        {L"Магазин открывается утром.", "opens"},
    };
    for (const auto& c : cases) ExpectTranslation(L"RE", c.source, c.part);
}

// A Russian reflexive verb is known when the dictionary has its base verb: its own senses, those of
// its aspect partner's reflexive ("начинать(ся)" gives начинаться too), else its base's.
TEST(TranslationTest, RussianReflexiveVerbsAreKnown) {
    const struct {
        const wchar_t* prefix;
        const wchar_t* source;
    } cases[] = {
        {L"RE", L"Собрание начнётся в десять часов."},
        {L"RE", L"Урок начался поздно."},
        {L"RE", L"Магазин откроется завтра."},
        {L"RE", L"Мы встретились в парке."},
        {L"RG", L"Собрание начнётся в десять часов."},
    };
    for (const auto& c : cases) {
        Collect out;
        Loaded(c.prefix).Translate(c.source, out);
        EXPECT_TRUE(out.unknown.empty()) << ToUtf8(c.source) << " -> " << ToUtf8(out.text);
    }
}

TEST(TranslationTest, ReportsEachUnknownWordOnceAndPassesItThrough) {
    Collect out;
    Loaded(L"ER").Translate(L"Zorblax saw the cat. The cat saw Zorblax and Qwimp.", out);
    EXPECT_EQ(out.unknown, (std::vector<std::wstring>{L"Zorblax", L"Qwimp"}));
    EXPECT_NE(out.text.find(L"Zorblax"), std::wstring::npos);
    EXPECT_NE(out.text.find(L"Qwimp"), std::wstring::npos);
    // Numbers, addresses and spacing pass through unreported.
    Collect kept;
    Loaded(L"ER").Translate(L"The cat  has 3,5 kg.\nSee http://example.org/a_b now.", kept);
    EXPECT_NE(kept.text.find(L"3,5"), std::wstring::npos);
    EXPECT_NE(kept.text.find(L"http://example.org/a_b"), std::wstring::npos);
    EXPECT_NE(kept.text.find(L"\n"), std::wstring::npos);
}

// Long lines of what the engine cannot translate come out whole: a run of punctuation without a
// space, a run of letters, and thousands of distinct unknown words, each reported once.
TEST(TranslationTest, LongRunsAndManyUnknownWordsPassThrough) {
    std::wstring run;
    for (int i = 0; i < 50000; ++i) run += L".,;!?-()"[i % 8];
    Collect punctuation;
    Loaded(L"ER").Translate(L"The dog" + run + L"the dog", punctuation);
    EXPECT_NE(punctuation.text.find(run), std::wstring::npos);
    EXPECT_EQ(punctuation.text.find(L"dog"), std::wstring::npos) << "the words around the run are translated";
    EXPECT_TRUE(punctuation.unknown.empty());

    std::wstring letters;
    for (int i = 0; i < 50000; ++i) letters += L"qxz"[i % 3];
    Collect word;
    Loaded(L"ER").Translate(letters, word);
    EXPECT_EQ(word.text, letters);
    EXPECT_EQ(word.unknown, std::vector<std::wstring>{letters});

    for (const wchar_t* prefix : {L"ER", L"RE"}) {
        const std::wstring alphabet = prefix[0] == L'R' ? L"бвгджзклмн" : L"bcdfghjklm";
        std::vector<std::wstring> words;
        std::wstring line;
        for (int n = 0; n < 5000; ++n) {
            std::wstring w = L"qz";  // no word of either language starts so
            for (int v = n; v; v /= 10) w += alphabet[v % 10];
            words.push_back(w);
            line += w + L" ";
        }
        Collect out;
        Loaded(prefix).Translate(line + line, out);  // each twice: reported once
        EXPECT_EQ(out.unknown, words) << ToUtf8(prefix);
        EXPECT_EQ(out.text, line + line) << ToUtf8(prefix);
    }

    // A run of known words with no sentence's end is translated in pieces, every word once: a
    // list cut after its commas, a run without them after a space.
    for (const wchar_t* separator : {L", ", L" "}) {
        std::wstring list;
        for (int i = 0; i < 3000; ++i) list += std::wstring(L"house") + separator;
        Collect out;
        Loaded(L"ER").Translate(list, out);
        size_t houses = 0;
        for (size_t at = out.text.find(L"дом"); at != std::wstring::npos; at = out.text.find(L"дом", at + 1)) ++houses;
        EXPECT_EQ(houses, 3000u) << ToUtf8(separator);
        EXPECT_EQ(std::count(out.text.begin(), out.text.end(), L','), std::count(list.begin(), list.end(), L','));
        EXPECT_EQ(out.text.find(L"house"), std::wstring::npos);
    }
}

TEST(TranslationTest, EnabledSubjectChoosesTheSense) {
    Direction& er = Loaded(L"ER");
    std::wstring error;
    ASSERT_TRUE(er.UseSubjects({}, &error));
    std::string general = Translate(L"ER", L"The nut is small.");
    ASSERT_TRUE(er.UseSubjects({L"ER_TECH"}, &error)) << ToUtf8(error);
    std::string technical = Translate(L"ER", L"The nut is small.");
    ASSERT_TRUE(er.UseSubjects({}, &error));
    EXPECT_TRUE(Contains(general, "Орех")) << general;
    EXPECT_TRUE(Contains(technical, "Гайка")) << technical;
    EXPECT_FALSE(er.UseSubjects({L"ER_NOSUCH"}, &error));
}

// Each direction's hand-checked sentence pairs, scored with chrF: the floor catches a regression
// of the data or the pipeline without pinning exact output.
TEST(TranslationTest, SentenceTablesKeepTheirQuality) {
    const struct {
        const wchar_t* prefix;
        double floor;
    } directions[] = {{L"ER", 50}, {L"RE", 35}, {L"GR", 40}, {L"FR", 40}, {L"RG", 30}, {L"RF", 30}};
    for (const auto& d : directions) {
        std::ifstream in(std::filesystem::path(std::wstring(LINGUA_SENTENCES) + L"\\" + d.prefix + L".tsv"), std::ios::binary);
        std::wstring table = FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
        double total = 0;
        int pairs = 0;
        for (auto line : Split(table, L'\n')) {
            auto f = Split(Trim(line), L'\t');
            if (f.size() < 2 || line.starts_with(L"#")) continue;
            Collect out;
            Loaded(d.prefix).Translate(f[0], out);
            total += ChrF(out.text, f[1]);
            ++pairs;
        }
        ASSERT_GE(pairs, 20) << ToUtf8(d.prefix);
        EXPECT_GE(total / pairs, d.floor) << ToUtf8(d.prefix);
    }
}

TEST(TranslationTest, ScoresChrF) {
    EXPECT_DOUBLE_EQ(ChrF(L"погода хорошая", L"погода хорошая"), 100.0);
    EXPECT_DOUBLE_EQ(ChrF(L"абв", L"где"), 0.0);
    double close = ChrF(L"погода хороший", L"погода хорошая");
    EXPECT_GT(close, 50.0);
    EXPECT_LT(close, 100.0);
}

}  // namespace
