// Reading a quiz source written in TOML (docs/quiz-format.md) into the
// QuizSource that the packer stores, with every finding tied to the line of
// the quiz file it is about.
#pragma once

#include "authoring/package_writer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The names of the mode and reveal values as a quiz source writes them.
template <typename Value> struct NamedValue {
    const char* name;
    Value value;
};
inline constexpr NamedValue<QuizMode> quizModes[] = {{"list", QuizMode::List},
                                                     {"pictures", QuizMode::Pictures},
                                                     {"audio", QuizMode::Audio},
                                                     {"video", QuizMode::Video}};
inline constexpr NamedValue<RevealMode> revealModes[] = {
    {"none", RevealMode::None},
    {"picture", RevealMode::Picture},
    {"comment", RevealMode::Comment},
    {"comment-and-picture", RevealMode::CommentAndPicture},
    {"all-comments", RevealMode::AllComments},
    {"word-count", RevealMode::WordCount}};

// A media file to store as one resource.
struct QuizMediaFile {
    std::string field;
    std::string path;
    int line = 0;
    int id = 0;
    bool answerPicture = false;
};

struct QuizFinding {
    int line = 0; // 0: not tied to a line
    std::string text;
};

// Findings are printed as FILE:LINE: FIELD: REASON, in the order of the
// quiz file.
struct QuizReport {
    std::string quizPath;
    std::vector<QuizFinding> errors;
    std::vector<QuizFinding> warnings;
    std::map<std::string, int> lines; // where each field was written
    std::set<std::string> fieldsInError;
    // Fields the author wrote under a near name, which the unknown key's
    // suggestion already names: that they are missing goes without saying.
    std::set<std::string> misspelt;

    void saw(const std::string& field, int line) { lines[field] = line; }
    // A question's field that was not written is found at its question's
    // [[question]] line; an element of a list at the list's line.
    int lineOfField(const std::string& field) const {
        auto found = lines.find(field);
        // A list's element, "question[1].answer1[2]", is on its list's line.
        if (found == lines.end() && !field.empty() && field.back() == ']')
            found = lines.find(field.substr(0, field.rfind('[')));
        if (found == lines.end())
            found = lines.find(field.substr(0, field.find('.')));
        return found == lines.end() ? 0 : found->second;
    }

    std::string where(int line, const std::string& field) const {
        std::string text = quizPath;
        if (line > 0)
            text += ":" + std::to_string(line);
        return text + ": " + field;
    }
    void error(int line, const std::string& field, const std::string& reason) {
        if (misspelt.count(field) != 0)
            return;
        errors.push_back({line, where(line, field) + ": " + reason});
        fieldsInError.insert(field);
    }
    // A field already in error is not warned about too: what was read of it
    // is not what the author wrote.
    void warning(int line, const std::string& field, const std::string& reason) {
        if (fieldsInError.count(field) == 0 && misspelt.count(field) == 0)
            warnings.push_back({line, where(line, field) + ": " + reason});
    }
};

// The largest quiz source read. A whole quiz of 96 questions, every text at
// its longest and every answer with its accepted texts, is well under a
// megabyte; a larger file is no quiz, and parsing it would only cost time.
constexpr uintmax_t maxQuizSourceSize = uintmax_t{8} << 20;

// Reads the quiz file at path into source, and the media files it names
// into media (not opened here). False when the file is not TOML at all (it
// cannot be opened, or does not parse); the reason is then in report's
// errors. Every other finding goes to report too, and reading goes on past
// it, so that one run tells the author everything.
bool readQuizSource(const std::string& path, QuizReport& report, QuizSource& source,
                    std::vector<QuizMediaFile>& media);
