// zorbe-tool pack's reader of quiz sources written in TOML.
#include "authoring/quiz_toml.h"

#include "authoring/suggest.h"
#include "authoring/toml_escape.h"
#include "platform/codepage.h"
#include "resources/identifiers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

// Parse failures come back as results, like every other failure here.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

constexpr const char* topLevelKeys[] = {"title",  "author",  "explanation", "column1",    "column2",
                                        "mode",   "answers", "reveal",      "background", "link",
                                        "footer", "codes",   "question"};
constexpr const char* questionKeys[] = {"answer1", "answer2",        "text", "comment",
                                        "picture", "answer_picture", "clip"};

int lineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

bool isOneOf(std::string_view key, const char* const* names, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (key == names[i])
            return true;
    }
    return false;
}

// The first character of a UTF-8 text without a Windows-1252 form.
std::string firstUnrepresentable(const std::string& utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string one = utf8.substr(i, length);
        std::string ansi;
        if (!codepage::fromUtf8(one, ansi))
            return one;
        i += length;
    }
    return {};
}

// A text of the quiz, converted to the player's Windows-1252 bytes.
bool readText(const toml::node& node, const std::string& field, QuizReport& report,
              std::string& ansi) {
    report.saw(field, lineOf(node));
    const toml::value<std::string>* value = node.as_string();
    if (!value) {
        report.error(lineOf(node), field, "must be a text");
        return false;
    }
    if (!codepage::fromUtf8(value->get(), ansi)) {
        report.error(lineOf(node), field,
                     "holds \"" + firstUnrepresentable(value->get()) +
                         "\", which has no Windows-1252 form");
        return false;
    }
    return true;
}

// An answer: a text, or a list of texts whose first is the answer and the
// rest its alternatives (field "question[1].answer1[2]" for the second).
void readAnswer(const toml::node& node, const std::string& field, QuizReport& report,
                std::string& answer, std::vector<std::string>& alternatives) {
    const toml::array* list = node.as_array();
    if (!list) {
        readText(node, field, report, answer);
        return;
    }
    report.saw(field, lineOf(node));
    if (list->empty()) {
        report.error(lineOf(node), field, "must hold at least one text");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string text;
        const std::string element = field + "[" + std::to_string(i + 1) + "]";
        if (!readText(*list->get(i), element, report, text))
            continue;
        if (i == 0)
            answer = text;
        else
            alternatives.push_back(text);
    }
}

void readOptionalText(const toml::table& table, const char* key, const std::string& field,
                      QuizReport& report, std::string& ansi) {
    if (const toml::node* node = table.get(key))
        readText(*node, field, report, ansi);
}

template <typename Value>
void readNamed(const toml::table& table, const char* key, const NamedValue<Value>* names,
               size_t count, QuizReport& report, Value& value) {
    const toml::node* node = table.get(key);
    if (!node)
        return;
    report.saw(key, lineOf(*node));
    const toml::value<std::string>* text = node->as_string();
    if (text) {
        for (size_t i = 0; i < count; ++i) {
            if (text->get() == names[i].name) {
                value = names[i].value;
                return;
            }
        }
    }
    std::string choices;
    std::vector<std::string> known;
    for (size_t i = 0; i < count; ++i) {
        choices += std::string(i ? ", " : "") + "\"" + names[i].name + "\"";
        known.push_back(names[i].name);
    }
    const std::string meant = text ? closestName(text->get(), known) : std::string();
    report.error(lineOf(*node), key,
                 "must be one of " + choices +
                     (meant.empty() ? "" : "; did you mean \"" + meant + "\"?"));
}

// Refuses the keys of table that are not among known. A key near one of the
// known keys the table lacks is most likely that key misspelt: the message
// names it, and its absence is not told as well. A key of the enclosing
// table (elsewhere) is told where it belongs: TOML gives every key written
// below a [[question]] header to that question, so a quiz's key written
// last lands in the last question.
void refuseUnknownKeys(const toml::table& table, const char* const* known, size_t count,
                       const std::string& prefix, QuizReport& report,
                       const char* const* elsewhere = nullptr, size_t elsewhereCount = 0) {
    std::vector<std::string> absent;
    for (size_t i = 0; i < count; ++i) {
        if (!table.contains(known[i]))
            absent.push_back(known[i]);
    }
    for (auto&& [key, value] : table) {
        if (isOneOf(key.str(), known, count))
            continue;
        if (elsewhere != nullptr && isOneOf(key.str(), elsewhere, elsewhereCount)) {
            report.error(lineOf(value), prefix + std::string(key.str()),
                         "is a key of the whole quiz, not of a question: write it above the "
                         "first [[question]]");
            continue;
        }
        const std::string meant = closestName(std::string(key.str()), absent);
        report.error(lineOf(value), prefix + std::string(key.str()),
                     meant.empty() ? "unknown key" : "unknown key: did you mean " + meant + "?");
        if (!meant.empty())
            report.misspelt.insert(prefix + meant);
    }
}

void readBackground(const toml::table& table, QuizReport& report, QuizSource& source) {
    const toml::node* node = table.get("background");
    if (!node)
        return;
    report.saw("background", lineOf(*node));
    const toml::array* array = node->as_array();
    uint8_t components[3] = {};
    bool valid = array && array->size() == 3;
    for (size_t i = 0; valid && i < 3; ++i) {
        const toml::value<int64_t>* component = array->get(i)->as_integer();
        valid = component && component->get() >= 0 && component->get() <= 255;
        if (valid)
            components[i] = static_cast<uint8_t>(component->get());
    }
    if (!valid) {
        report.error(lineOf(*node), "background",
                     "must be [red, green, blue], each a whole number from 0 to 255");
        return;
    }
    source.backgroundRed = components[0];
    source.backgroundGreen = components[1];
    source.backgroundBlue = components[2];
}

// A score as a threshold's key: a whole number written without leading
// zeros, so that no other spelling stands for the same score; 0 otherwise.
int scoreOfKey(std::string_view key) {
    if (key.empty() || key.size() > 4 || key[0] == '0')
        return 0;
    int score = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return 0;
        score = score * 10 + (c - '0');
    }
    return score;
}

// Codes given as thresholds, { 1 = "BRONZE", 20 = "OR" }: each score takes
// the code of the highest threshold at or below it, none below the first,
// and is stored as the list of one code per score would be. A table with
// an error stores nothing.
void readCodeThresholds(const toml::table& thresholds, QuizReport& report, QuizSource& source) {
    const int questions = static_cast<int>(source.questions.size());
    // Without questions there is no score; the quiz is refused for that.
    if (questions == 0)
        return;
    std::map<int, std::string> codes;
    bool valid = true;
    for (auto&& [key, value] : thresholds) {
        const std::string field = "codes." + std::string(key.str());
        const int score = scoreOfKey(key.str());
        std::string code;
        if (score < 1 || score > questions) {
            report.error(lineOf(value), field,
                         "is not a score of this quiz: thresholds are whole numbers from 1 to " +
                             std::to_string(questions) +
                             " (its number of questions), without leading zeros");
            valid = false;
            continue;
        }
        std::vector<SourceFinding> errors;
        if (readText(value, field, report, code))
            checkCode(code, field, errors);
        else
            valid = false;
        for (const SourceFinding& finding : errors)
            report.error(lineOf(value), finding.field, finding.reason);
        valid = valid && errors.empty();
        codes[score] = code;
    }
    // An empty table is the empty list.
    if (!valid || codes.empty())
        return;
    std::string code;
    for (int score = 1; score <= questions; ++score) {
        auto threshold = codes.find(score);
        if (threshold != codes.end())
            code = threshold->second;
        source.codes.push_back(code);
    }
}

void readCodes(const toml::table& table, QuizReport& report, QuizSource& source) {
    const toml::node* node = table.get("codes");
    if (!node)
        return;
    report.saw("codes", lineOf(*node));
    if (const toml::table* thresholds = node->as_table()) {
        readCodeThresholds(*thresholds, report, source);
        return;
    }
    const toml::array* array = node->as_array();
    if (!array) {
        report.error(lineOf(*node), "codes",
                     "must be a list of texts, or a table of thresholds: codes = { 1 = "
                     "\"BRONZE\", 20 = \"OR\" }");
        return;
    }
    for (size_t i = 0; i < array->size(); ++i) {
        std::string code;
        readText(*array->get(i), "codes[" + std::to_string(i + 1) + "]", report, code);
        source.codes.push_back(code);
    }
}

void readMediaPath(const toml::table& question, const char* key, const std::string& prefix, int id,
                   bool answerPicture, QuizReport& report, std::vector<QuizMediaFile>& media) {
    const toml::node* node = question.get(key);
    if (!node)
        return;
    const toml::value<std::string>* value = node->as_string();
    if (!value || value->get().empty()) {
        report.error(lineOf(*node), prefix + key, "must be the path of a file");
        return;
    }
    media.push_back({prefix + key, value->get(), lineOf(*node), id, answerPicture});
}

void readQuestions(const toml::table& table, QuizReport& report, QuizSource& source,
                   std::vector<QuizMediaFile>& media) {
    const toml::node* node = table.get("question");
    if (!node)
        return;
    report.saw("question", lineOf(*node));
    const toml::array* array = node->as_array();
    if (!array || !array->is_array_of_tables()) {
        report.error(lineOf(*node), "question", "must be written as [[question]] tables");
        return;
    }
    for (size_t i = 0; i < array->size(); ++i) {
        const toml::table& entry = *array->get(i)->as_table();
        const std::string prefix = "question[" + std::to_string(i + 1) + "].";
        const int number = static_cast<int>(i) + 1;
        report.saw(prefix.substr(0, prefix.size() - 1), lineOf(entry));
        refuseUnknownKeys(entry, questionKeys, std::size(questionKeys), prefix, report,
                          topLevelKeys, std::size(topLevelKeys));
        SourceQuestion question;
        if (const toml::node* answer = entry.get("answer1"))
            readAnswer(*answer, prefix + "answer1", report, question.answer1,
                       question.alternatives1);
        else
            report.error(lineOf(entry), prefix + "answer1", "missing: every question has one");
        if (const toml::node* answer = entry.get("answer2"))
            readAnswer(*answer, prefix + "answer2", report, question.answer2,
                       question.alternatives2);
        else if (source.answersPerQuestion == 2)
            report.error(lineOf(entry), prefix + "answer2",
                         "missing: the quiz has two answers per question (\"-\" for none)");
        readOptionalText(entry, "text", prefix + "text", report, question.questionText);
        readOptionalText(entry, "comment", prefix + "comment", report, question.comment);
        source.questions.push_back(question);

        const bool pictures = source.quizMode == QuizMode::Pictures;
        const bool clips = isClipMode(source.quizMode);
        const bool answerPictures = source.revealMode == RevealMode::Picture ||
                                    source.revealMode == RevealMode::CommentAndPicture;
        const struct {
            const char* key;
            bool allowed;
            const char* reason;
            int id;
            bool answerPicture;
        } mediaKeys[] = {
            {"picture", pictures, "pictures are shown only in the pictures mode",
             questionMediaId(number), false},
            {"answer_picture", pictures && answerPictures,
             "answer pictures are shown only in the pictures mode with the reveal modes "
             "picture and comment-and-picture",
             answerPictureId(number), true},
            {"clip", clips, "clips are played only in the audio and video modes",
             questionMediaId(number), false},
        };
        for (const auto& mediaKey : mediaKeys) {
            const toml::node* path = entry.get(mediaKey.key);
            if (path && !mediaKey.allowed)
                report.error(lineOf(*path), prefix + mediaKey.key, mediaKey.reason);
            else
                readMediaPath(entry, mediaKey.key, prefix, mediaKey.id, mediaKey.answerPicture,
                              report, media);
        }
    }
}

// What to do about the syntax errors authors make most, in plain words: the
// parser's own message names the rule, not the mistake.
struct SyntaxHint {
    const char* found; // part of the parser's message
    const char* hint;
};
constexpr SyntaxHint syntaxHints[] = {
    {"unescaped control characters",
     "a text's closing quote is missing on this line: end the text with \""},
    {"unknown escape sequence",
     "a backslash starts an escape inside \"...\": write such a text in single quotes "
     "('C:\\dossier'), or use / instead"},
    {"is not UTF-8", "the file is not in UTF-8: save it as UTF-8 (Unicode) in the editor"},
};

std::string withHint(const std::string& description) {
    for (const SyntaxHint& hint : syntaxHints) {
        if (description.find(hint.found) != std::string::npos)
            return description + " (" + hint.hint + ")";
    }
    return description;
}

} // namespace

bool readQuizSource(const std::string& path, QuizReport& report, QuizSource& source,
                    std::vector<QuizMediaFile>& media) {
    // A folder or a device would be read as a stream that fails or never ends.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        report.error(0, "TOML", "not a file");
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxQuizSourceSize) {
        report.error(0, "TOML",
                     "is " + std::to_string(size >> 20) + " MB: a quiz source is at most " +
                         std::to_string(maxQuizSourceSize >> 20) +
                         " MB (a whole quiz is well under 1 MB); is this the quiz file?");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string safe;
    UnsafeCharacter unsafe;
    if (file.is_open() && !file.bad() && !escapeForParser(text, safe, unsafe)) {
        report.error(unsafe.line, "TOML", withHint(unsafe.description));
        return false;
    }
    // A file that cannot be read is the parser's to report, as it always was.
    toml::parse_result parsed =
        file.is_open() && !file.bad() ? toml::parse(safe, path) : toml::parse_file(path);
    if (!parsed) {
        const toml::parse_error& failure = parsed.error();
        report.error(static_cast<int>(failure.source().begin.line), "TOML",
                     withHint(std::string(failure.description())));
        return false;
    }
    const toml::table& table = parsed.table();
    refuseUnknownKeys(table, topLevelKeys, std::size(topLevelKeys), "", report);
    readOptionalText(table, "title", "title", report, source.title);
    readOptionalText(table, "author", "author", report, source.author);
    readOptionalText(table, "explanation", "explanation", report, source.explanation);
    readOptionalText(table, "column1", "column1", report, source.columnLabel1);
    readOptionalText(table, "column2", "column2", report, source.columnLabel2);
    readOptionalText(table, "link", "link", report, source.linkText);
    readOptionalText(table, "footer", "footer", report, source.footerText);
    readNamed(table, "mode", quizModes, std::size(quizModes), report, source.quizMode);
    readNamed(table, "reveal", revealModes, std::size(revealModes), report, source.revealMode);
    if (const toml::node* answers = table.get("answers")) {
        report.saw("answers", lineOf(*answers));
        const toml::value<int64_t>* count = answers->as_integer();
        if (count && (count->get() == 1 || count->get() == 2))
            source.answersPerQuestion = static_cast<int>(count->get());
        else
            report.error(lineOf(*answers), "answers", "must be 1 or 2");
    }
    readBackground(table, report, source);
    readQuestions(table, report, source, media);
    // Thresholds are scores, checked against the number of questions.
    readCodes(table, report, source);
    return true;
}
