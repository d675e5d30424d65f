// zorbe-tool pack's reader of quiz sources written in TOML.
#include "authoring/quiz_toml.h"

#include "platform/codepage.h"
#include "resources/identifiers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

// Parse failures come back as results, like every other failure here.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

template <typename Value> struct NamedValue {
    const char* name;
    Value value;
};
constexpr NamedValue<QuizMode> quizModes[] = {{"list", QuizMode::List},
                                              {"pictures", QuizMode::Pictures},
                                              {"audio", QuizMode::Audio},
                                              {"video", QuizMode::Video}};
constexpr NamedValue<RevealMode> revealModes[] = {
    {"none", RevealMode::None},
    {"picture", RevealMode::Picture},
    {"comment", RevealMode::Comment},
    {"comment-and-picture", RevealMode::CommentAndPicture},
    {"all-comments", RevealMode::AllComments},
    {"word-count", RevealMode::WordCount}};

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
    for (size_t i = 0; i < count; ++i)
        choices += std::string(i ? ", " : "") + "\"" + names[i].name + "\"";
    report.error(lineOf(*node), key, "must be one of " + choices);
}

void readBackground(const toml::table& table, QuizReport& report, QuizSource& source) {
    const toml::node* node = table.get("background");
    if (!node)
        return;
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

void readCodes(const toml::table& table, QuizReport& report, QuizSource& source) {
    const toml::node* node = table.get("codes");
    if (!node)
        return;
    report.saw("codes", lineOf(*node));
    const toml::array* array = node->as_array();
    if (!array) {
        report.error(lineOf(*node), "codes", "must be a list of texts");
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
        for (auto&& [key, value] : entry) {
            if (!isOneOf(key.str(), questionKeys, std::size(questionKeys)))
                report.error(lineOf(value), prefix + std::string(key.str()), "unknown key");
        }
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

// The TOML library of the build machines (toml++ 3.3) classifies some
// non-ASCII characters as whitespace or not through a table with holes,
// and reaching a hole is undefined behaviour. It asks wherever it reads
// outside strings (keys, bare values, and whatever a broken file puts
// there) and after backslashes in multi-line strings, so an accented letter
// in any of those places triggers it. The parser is therefore given only
// ASCII: non-ASCII characters in strings are written as the escapes \uXXXX
// or \UXXXXXXXX, which stand for the same text (literal strings, which have
// no escapes, become basic strings of the same text), those of comments
// become '?', and those anywhere else, and bytes that are not UTF-8, are
// refused here with their line, as TOML refuses them anyway.
struct UnsafeCharacter {
    int line = 0;
    std::string description;
};

// Length of the UTF-8 sequence at text[i] and its code point; 0 when the
// bytes there are not one.
size_t utf8Sequence(const std::string& text, size_t i, uint32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// The number of characters q in a row from text[i].
size_t runOf(const std::string& text, size_t i, char q) {
    size_t n = 0;
    while (i + n < text.size() && text[i + n] == q)
        ++n;
    return n;
}

enum class Place { Outside, Comment, Basic, MultiLineBasic, Literal, MultiLineLiteral };

// What one step did with the character at the cursor: left it to the next
// step, wrote it (and moved on), or refused the file.
enum class Step { NotMine, Done, Refused };

// The text being escaped, the cursor in it and where the cursor stands.
struct Escaping {
    const std::string& text;
    std::string& safe;
    UnsafeCharacter& unsafe;
    Place place;
    int line;
    size_t i;
};

Step refuse(Escaping& e, size_t at, size_t length, const std::string& what) {
    e.unsafe.line = e.line;
    e.unsafe.description = "'" + e.text.substr(at, length) + "' " + what;
    return Step::Refused;
}

char closingQuote(Place place) {
    return place == Place::MultiLineBasic || place == Place::Basic ? '"' : '\'';
}

// A byte order mark is the parser's to skip.
void keepByteOrderMark(Escaping& e) {
    if (e.text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        e.safe.append(e.text, 0, 3);
        e.i = 3;
    }
}

// Single-line strings and comments end with their line.
void endLine(Escaping& e) {
    ++e.line;
    if (e.place != Place::MultiLineBasic && e.place != Place::MultiLineLiteral)
        e.place = Place::Outside;
    e.safe += '\n';
    ++e.i;
}

// A non-ASCII character: escaped in a string, '?' in a comment, refused
// anywhere else or when it is not UTF-8.
Step escapeNonAscii(Escaping& e) {
    const char c = e.text[e.i];
    if (!isNonAscii(c))
        return Step::NotMine;
    uint32_t codePoint = 0;
    const size_t length = utf8Sequence(e.text, e.i, codePoint);
    if (length == 0) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(c));
        e.unsafe.line = e.line;
        e.unsafe.description = std::string("byte ") + byte + " is not UTF-8";
        return Step::Refused;
    }
    if (e.place == Place::Outside)
        return refuse(e, e.i, length, "outside a string or comment, where TOML takes ASCII only");
    if (e.place == Place::Comment) {
        e.safe += '?';
    } else {
        char escape[16];
        std::snprintf(escape, sizeof escape, codePoint > 0xFFFF ? "\\U%08X" : "\\u%04X",
                      static_cast<unsigned>(codePoint));
        e.safe += escape;
    }
    e.i += length;
    return Step::Done;
}

// Outside strings: a comment or a string begins. Literal strings are given
// as basic strings.
Step openStringOrComment(Escaping& e) {
    const char c = e.text[e.i];
    if (c == '#') {
        e.place = Place::Comment;
        return Step::NotMine; // the '#' itself is copied
    }
    if (c != '"' && c != '\'')
        return Step::NotMine;
    const bool multiLine = runOf(e.text, e.i, c) >= 3;
    e.place = c == '"' ? (multiLine ? Place::MultiLineBasic : Place::Basic)
                       : (multiLine ? Place::MultiLineLiteral : Place::Literal);
    e.safe.append(multiLine ? 3 : 1, '"');
    e.i += multiLine ? 3 : 1;
    return Step::Done;
}

// In a basic string, an escape: the character after the backslash is the
// parser's to judge, but it must be ASCII.
Step copyEscapeSequence(Escaping& e) {
    if (e.text[e.i] != '\\' || e.i + 1 >= e.text.size() || e.text[e.i + 1] == '\n')
        return Step::NotMine;
    if (isNonAscii(e.text[e.i + 1])) {
        uint32_t codePoint = 0;
        const size_t length = utf8Sequence(e.text, e.i + 1, codePoint);
        return refuse(e, e.i + 1, length ? length : 1,
                      "after a backslash, where TOML expects an escape sequence");
    }
    e.safe.append(e.text, e.i, 2);
    e.i += 2;
    return Step::Done;
}

// What a literal string holds as it is must be escaped in a basic one.
Step escapeLiteralCharacter(Escaping& e) {
    const char c = e.text[e.i];
    if (c != '\\' && c != '"')
        return Step::NotMine;
    e.safe += '\\';
    e.safe += c;
    ++e.i;
    return Step::Done;
}

Step escapeInPlace(Escaping& e) {
    switch (e.place) {
    case Place::Outside: return openStringOrComment(e);
    case Place::Comment: return Step::NotMine;
    case Place::Basic:
    case Place::MultiLineBasic: return copyEscapeSequence(e);
    case Place::Literal:
    case Place::MultiLineLiteral: return escapeLiteralCharacter(e);
    }
    return Step::NotMine;
}

// The quote that ends the current string, written as a basic string's.
Step closeString(Escaping& e) {
    const char c = e.text[e.i];
    if ((e.place == Place::Basic || e.place == Place::Literal) && c == closingQuote(e.place)) {
        e.place = Place::Outside;
        e.safe += '"';
        ++e.i;
        return Step::Done;
    }
    if ((e.place == Place::MultiLineBasic || e.place == Place::MultiLineLiteral) &&
        c == closingQuote(e.place)) {
        // A multi-line string may end with one or two quotes of its own
        // before the closing three.
        const size_t run = runOf(e.text, e.i, c);
        if (run >= 3) {
            const size_t own = run <= 5 ? run - 3 : 0;
            e.safe.append(own, c);
            e.safe += "\"\"\"";
            e.i += own + 3;
            e.place = Place::Outside;
            return Step::Done;
        }
        if (e.place == Place::MultiLineLiteral) {
            // Quotes of the literal string's own, fewer than three.
            e.safe.append(run, '\'');
            e.i += run;
            return Step::Done;
        }
    }
    return Step::NotMine;
}

bool escapeForParser(const std::string& text, std::string& safe, UnsafeCharacter& unsafe) {
    safe.clear();
    safe.reserve(text.size());
    Escaping e{text, safe, unsafe, Place::Outside, 1, 0};
    keepByteOrderMark(e);
    while (e.i < text.size()) {
        if (text[e.i] == '\n') {
            endLine(e);
            continue;
        }
        Step step = escapeNonAscii(e);
        if (step == Step::NotMine)
            step = escapeInPlace(e);
        if (step == Step::NotMine)
            step = closeString(e);
        if (step == Step::Refused)
            return false;
        if (step == Step::NotMine) {
            safe += text[e.i];
            ++e.i;
        }
    }
    return true;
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
    for (auto&& [key, value] : table) {
        if (!isOneOf(key.str(), topLevelKeys, std::size(topLevelKeys)))
            report.error(lineOf(value), std::string(key.str()), "unknown key");
    }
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
    readCodes(table, report, source);
    readQuestions(table, report, source, media);
    return true;
}
