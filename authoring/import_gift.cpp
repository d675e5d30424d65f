// GIFT question banks, the text format course platforms import and export
// questions in. Questions are separated by blank lines; each is an optional
// "::name::", an optional "[html]"-like format, its text, and one block of
// answers in braces, which may stand mid-sentence. Only short-answer blocks
// ("{=a =b}": every answer an accepted text) make a question here; the
// other kinds are said skipped, with their line, and the rest read on.
#include "authoring/html_text.h"
#include "authoring/imported_quiz.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The characters a backslash takes out of the syntax.
constexpr char escapedCharacters[] = "~=#{}:\\";

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

// Where the answer block stood in a sentence, in the question's text.
constexpr char blankMark[] = "\xE2\x80\xA6"; // the ellipsis character

// One question's lines joined by '\n', each byte with the line it came from.
struct Block {
    std::string text;
    std::vector<int> lines;
    int lineAt(size_t at) const {
        if (lines.empty())
            return 0;
        return lines[at < lines.size() ? at : lines.size() - 1];
    }
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t skipBlanks(const std::string& text, size_t at, size_t end) {
    while (at < end && isBlank(text[at]))
        ++at;
    return at;
}

// The first unescaped occurrence of token in text[from, to), or npos. A
// backslash takes the character after it out of the syntax.
size_t findUnescaped(const std::string& text, size_t from, size_t to, const char* token) {
    const size_t length = std::strlen(token);
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (i + length <= to && text.compare(i, length, token) == 0)
            return i;
    }
    return std::string::npos;
}

// text[from, to) as the file means it: escapes resolved ("\n" is a line
// break), and, with html, tags and references read as the page shows them.
// Blanks become one space and none at either end, as the platform shows the
// text: a line break inside a question or answer is only where the author's
// editor wrapped it.
std::string textOf(const std::string& text, size_t from, size_t to, bool html) {
    std::string plain;
    for (size_t i = from; i < to; ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < to) {
            const char next = text[i + 1];
            if (next != '\0' && std::strchr(escapedCharacters, next) != nullptr) {
                c = next;
                ++i;
            } else if (next == 'n') {
                c = '\n';
                ++i;
            }
        }
        plain += c;
    }
    return html ? htmlToText(plain) : collapseBlanks(plain);
}

struct Reader {
    ImportedQuiz& quiz;
    const Block& block;
    bool html = false;

    void warn(size_t at, const std::string& text) {
        quiz.warnings.push_back({block.lineAt(at), text});
    }
    void skip(size_t at, const char* kind) {
        warn(at, std::string(kind) + " skipped: only short-answer questions are imported");
    }
};

// A "%50%" weight at text[at]: its value and the index past it, or false.
bool readWeight(const std::string& text, size_t at, size_t end, double& weight, size_t& past) {
    if (at >= end || text[at] != '%')
        return false;
    const size_t close = text.find('%', at + 1);
    if (close == std::string::npos || close >= end || close == at + 1)
        return false;
    const std::string number = text.substr(at + 1, close - at - 1);
    if (std::strchr("+-.0123456789", number[0]) == nullptr)
        return false;
    char* stop = nullptr;
    weight = std::strtod(number.c_str(), &stop);
    if (stop != number.c_str() + number.size())
        return false;
    past = close + 1;
    return true;
}

// The kind of an answer block that is no short-answer one, or null.
const char* otherKind(const std::string& text, size_t open, size_t close) {
    const size_t first = skipBlanks(text, open + 1, close);
    if (first == close)
        return "an essay question (empty braces)";
    if (text[first] == '#')
        return "a numerical question";
    // {T}, {FALSE#feedback}...
    size_t feedback = findUnescaped(text, first, close, "#");
    if (feedback == std::string::npos)
        feedback = close;
    std::string word = textOf(text, first, feedback, false);
    for (char& c : word)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (word == "T" || word == "F" || word == "TRUE" || word == "FALSE")
        return "a true-false question";
    if (findUnescaped(text, first, close, "~") != std::string::npos)
        return "a multiple-choice question";
    if (findUnescaped(text, first, close, "->") != std::string::npos)
        return "a matching question";
    if (text[first] != '=')
        return "a question whose answers do not start with \"=\"";
    return nullptr;
}

// The accepted texts of a short-answer block, each "=" one answer; weights
// and feedback are said dropped, answers worth nothing left out.
void readAnswers(Reader& reader, size_t open, size_t close, std::vector<std::string>& answers) {
    const std::string& text = reader.block.text;
    size_t end = findUnescaped(text, open + 1, close, "####");
    if (end != std::string::npos)
        reader.warn(end, "the general feedback \"####...\" is dropped");
    else
        end = close;
    size_t at = findUnescaped(text, open + 1, end, "=");
    while (at != std::string::npos) {
        size_t next = findUnescaped(text, at + 1, end, "=");
        if (next == std::string::npos)
            next = end;
        size_t from = skipBlanks(text, at + 1, next);
        double weight = 100;
        size_t past = 0;
        const bool weighted = readWeight(text, from, next, weight, past);
        if (weighted)
            from = past;
        size_t to = findUnescaped(text, from, next, "#");
        if (to != std::string::npos)
            reader.warn(to, "the answer's feedback \"#...\" is dropped");
        else
            to = next;
        const std::string answer = textOf(text, from, to, reader.html);
        if (answer.empty()) {
            reader.warn(at, "an empty answer is left out");
        } else if (weighted && weight <= 0) {
            // Such an answer is one the platform marks wrong: accepting it
            // would grade it right.
            reader.warn(at, "the answer \"" + answer + "\" is worth nothing and is left out");
        } else {
            if (weighted && weight != 100)
                reader.warn(at, "the weight of \"" + answer +
                                    "\" is dropped: every accepted text is worth the whole "
                                    "question");
            answers.push_back(answer);
        }
        at = next < end ? next : std::string::npos;
    }
}

void readQuestion(ImportedQuiz& quiz, const Block& block) {
    const std::string& text = block.text;
    const size_t end = text.size();
    Reader reader{quiz, block};
    size_t at = skipBlanks(text, 0, end);
    std::string name;
    if (text.compare(at, 2, "::") == 0) {
        const size_t close = findUnescaped(text, at + 2, end, "::");
        if (close == std::string::npos) {
            quiz.errors.push_back(
                {block.lineAt(at), "the question's name opened by \"::\" is not closed by \"::\""});
            return;
        }
        name = textOf(text, at + 2, close, false);
        at = skipBlanks(text, close + 2, end);
    }
    if (at < end && text[at] == '[') {
        const size_t close = text.find(']', at);
        std::string format = close == std::string::npos ? "" : text.substr(at + 1, close - at - 1);
        for (char& c : format)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (format == "html" || format == "plain" || format == "markdown" || format == "moodle") {
            reader.html = format == "html";
            at = skipBlanks(text, close + 1, end);
        }
    }
    const size_t open = findUnescaped(text, at, end, "{");
    if (open == std::string::npos) {
        reader.skip(at, "a description (no answers)");
        return;
    }
    const size_t close = findUnescaped(text, open + 1, end, "}");
    if (close == std::string::npos) {
        quiz.errors.push_back({block.lineAt(open),
                               "\"{\" is not closed by \"}\" before the question ends (a blank "
                               "line ends it)"});
        return;
    }
    if (findUnescaped(text, close + 1, end, "{") != std::string::npos) {
        reader.skip(at, "a question of several answer blocks");
        return;
    }
    if (const char* kind = otherKind(text, open, close)) {
        reader.skip(at, kind);
        return;
    }
    ImportedQuestion question;
    question.line = block.lineAt(at);
    readAnswers(reader, open, close, question.answers1);
    if (question.answers1.empty()) {
        reader.warn(at, "a question without an accepted answer is skipped");
        return;
    }
    // A block mid-sentence is a blank in it; a block at the end is only
    // where the answer is typed.
    if (textOf(text, close + 1, end, reader.html).empty()) {
        question.text = textOf(text, at, open, reader.html);
    } else {
        std::string whole = text.substr(at, open - at) + blankMark + text.substr(close + 1);
        question.text = textOf(whole, 0, whole.size(), reader.html);
    }
    // The name is what the platform lists the question by, not part of it;
    // it stands in only for a text the question lacks.
    if (question.text.empty())
        question.text = name;
    quiz.questions.push_back(std::move(question));
}

bool isCommentLine(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line.compare(first, 2, "//") == 0;
}

bool isCategoryLine(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line.compare(first, 10, "$CATEGORY:") == 0;
}

} // namespace

namespace {

// A backslash before each character the format reads as syntax; a line
// break, which would end the question, as the escape that stands for one.
std::string giftEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (c != '\0' && std::strchr(escapedCharacters, c) != nullptr)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string giftQuestion(const std::string& text, const std::vector<std::string>& accepted) {
    std::string gift = giftEscaped(text);
    // A text that starts like a comment, a category, a format marker or a
    // byte-order mark is put behind a marker of its own, which the reader
    // takes off.
    if (gift.compare(0, 2, "//") == 0 || gift.compare(0, 1, "[") == 0 ||
        gift.compare(0, 1, "$") == 0 || gift.compare(0, 3, byteOrderMark) == 0)
        gift.insert(0, "[plain]");
    if (!gift.empty())
        gift += ' ';
    gift += '{';
    for (size_t i = 0; i < accepted.size(); ++i) {
        gift += i == 0 ? "=" : " =";
        // '%' has no escape: an answer starting with one would be read as
        // a weight, unless the weight is written first.
        if (accepted[i].compare(0, 1, "%") == 0)
            gift += "%100%";
        gift += giftEscaped(accepted[i]);
    }
    return gift + "}\n\n";
}

bool importGift(const std::string& text, ImportedQuiz& quiz) {
    size_t at = 0;
    Block block;
    int line = 0;
    while (at <= text.size()) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string content = text.substr(at, lineEnd - at);
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        // Banks joined file after file carry each file's byte-order mark at
        // the start of a line, where it would hide a comment or a category.
        if (content.compare(0, 3, byteOrderMark) == 0)
            content.erase(0, 3);
        ++line;
        at = lineEnd + 1;
        if (isCommentLine(content) || isCategoryLine(content))
            continue;
        if (content.find_first_not_of(" \t\r") == std::string::npos) {
            if (!block.text.empty())
                readQuestion(quiz, block);
            block = Block();
            continue;
        }
        if (!block.text.empty()) {
            block.text += '\n';
            block.lines.push_back(line);
        }
        block.text += content;
        block.lines.resize(block.text.size(), line);
    }
    if (!block.text.empty())
        readQuestion(quiz, block);
    if (quiz.questions.empty() && quiz.errors.empty())
        quiz.errors.push_back({0, "the file holds no short-answer question"});
    return quiz.errors.empty();
}
