// Writing an imported list as quiz source text: the texts converted to the
// player's Windows-1252 and checked as pack checks them, the accepted texts
// mended, the media paths made relative to the output, the list split into
// quizzes of at most 96 questions.
#include "authoring/import_writer.h"

#include "authoring/package_writer.h"
#include "authoring/quiz_checks.h"
#include "authoring/quiz_toml.h"
#include "authoring/toml_escape.h"
#include "platform/codepage.h"
#include "resources/identifiers.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

namespace fs = std::filesystem;

// The finding of the first character of utf8 the player cannot store.
std::string unconvertible(const std::string& utf8) {
    // Walks utf8 one character at a time and converts each alone, so the finding names the first
    // character at fault rather than the whole text. When every character converts on its own, the
    // generic fallback at the end is returned.
    for (size_t i = 0; i < utf8.size();) {
        uint32_t codePoint = static_cast<unsigned char>(utf8[i]);
        const size_t length = codePoint < 0x80 ? 1 : utf8Sequence(utf8, i, codePoint);
        if (length == 0) {
            // Large enough for the byte message, whose two hex digits are the only variable part.
            char byte[48];
            std::snprintf(byte, sizeof byte, "holds byte %02X, which is not UTF-8",
                          static_cast<unsigned>(static_cast<unsigned char>(utf8[i])));
            return byte;
        }
        std::string ansi;
        // A multi-byte character is tried as its own substring, so a character missing from
        // Windows-1252 is quoted back in the finding as the source wrote it.
        if (!codepage::fromUtf8(utf8.substr(i, length), ansi))
            return "holds \"" + utf8.substr(i, length) + "\", which has no Windows-1252 form";
        i += length;
    }
    return "cannot be converted";
}

// One question as the player stores it, and where it came from.
struct Converted {
    // The source line of the imported question, which every later finding about this question is
    // reported at.
    int line = 0;
    SourceQuestion question;
    std::string picture; // paths as written, UTF-8
    std::string clip;
};

// Bundles the findings list with the target, so the helpers below can report into quiz.errors and
// quiz.warnings and read the output and source folders.
struct Writing {
    ImportedQuiz& quiz;
    const ImportTarget& target;
};

// A text of the source in Windows-1252, its line breaks and other control
// characters blanks (a cell's line break ends a line of the stored quiz).
bool convert(Writing& w, int line, const char* field, const std::string& utf8, std::string& ansi) {
    // On failure, the error quotes the first unconvertible character and false is returned; the
    // caller goes on to the other fields, so one run reports them all.
    if (!codepage::fromUtf8(utf8, ansi)) {
        w.quiz.errors.push_back({line, std::string(field) + ": " + unconvertible(utf8)});
        return false;
    }
    // Records whether a line break was seen before the loop blanks it, so the warning comes once
    // per field. Tabs and other control bytes also become spaces, but without a warning: "a\nb"
    // gives "a b" and one warning.
    bool lineBreak = false;
    for (char& c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        lineBreak = lineBreak || c == '\n';
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    if (lineBreak)
        w.quiz.warnings.push_back(
            {line, std::string(field) + ": its line breaks are written as spaces"});
    return true;
}

// The accepted texts of a field: those the judge could not tell from an
// earlier one merged into it, those beyond what a field holds cut.
bool convertAnswers(Writing& w, int line, const char* field, const std::vector<std::string>& texts,
                    std::string& answer, std::vector<std::string>& alternatives) {
    // Holds judgedForm of each kept text, so a later text that judgedForm maps to an earlier one's
    // form is warned about and dropped instead of stored twice.
    std::set<std::string> seen;
    bool ok = true;
    for (const std::string& text : texts) {
        std::string ansi;
        if (!convert(w, line, field, text, ansi)) {
            ok = false;
            continue;
        }
        // A text empty after conversion is skipped without a finding; if every text is empty,
        // answer stays empty and the caller reports it.
        if (ansi.empty())
            continue;
        if (!seen.insert(judgedForm(ansi)).second) {
            w.quiz.warnings.push_back({line, std::string(field) + ": \"" + text +
                                                 "\" is the same accepted text as an earlier one "
                                                 "once blanks and case are set aside: kept once"});
            continue;
        }
        // The first kept text becomes the answer and later ones become alternatives. For texts
        // {"Paris", "paris", "Lyon"}, with "paris" judged like "Paris", the answer is "Paris" and
        // the alternatives are {"Lyon"}.
        if (seen.size() == 1) {
            answer = ansi;
        } else if (alternatives.size() == static_cast<size_t>(maxAlternatives)) {
            w.quiz.warnings.push_back({line, std::string(field) + ": \"" + text +
                                                 "\" left out: a field accepts at most " +
                                                 std::to_string(maxAlternatives) +
                                                 " texts besides its answer"});
        } else {
            alternatives.push_back(ansi);
        }
    }
    // Only a failed conversion makes this false; merged and cut texts only warn.
    return ok;
}

// A media path as the output's folder reaches the file the source named.
bool mediaPath(Writing& w, int line, const char* field, const std::string& path,
               std::string& written) {
    // Cleared first so that an empty or refused path leaves no key to write.
    written.clear();
    if (path.empty())
        return true;
    std::string ansi;
    // Only checks that the path is UTF-8; it is not converted to Windows-1252, and it is written
    // to the output as UTF-8.
    for (size_t i = 0; i < path.size();) {
        uint32_t codePoint = static_cast<unsigned char>(path[i]);
        const size_t length = codePoint < 0x80 ? 1 : utf8Sequence(path, i, codePoint);
        if (length == 0) {
            w.quiz.errors.push_back({line, std::string(field) + ": " + unconvertible(path)});
            return false;
        }
        i += length;
    }
    // A path from the root stays as written: on Windows "/images/a.png" is
    // no absolute path (it has no drive), yet it hangs from no folder.
    const fs::path named = fs::path(path);
    if (named.is_absolute() || named.has_root_directory()) {
        written = path;
        return true;
    }
    // A relative path is taken from the source's folder and then re-expressed from the output's
    // folder. With source folder "lists", output "out/quiz.toml" and "img/a.png", file is
    // "lists/img/a.png" and relative is "../lists/img/a.png".
    const fs::path file = (w.target.sourceFolder / named).lexically_normal();
    const fs::path relative = file.lexically_relative(w.target.output.parent_path());
    // lexically_relative gives an empty path when no relative form exists, for example on another
    // drive, and then the full path is written. generic_string writes '/' separators.
    written = (relative.empty() ? file : relative).generic_string();
    return true;
}

void appendString(std::string& toml, const std::string& utf8) {
    toml += '"';
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            toml += '\\';
            toml += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(byte));
            toml += escape;
        } else {
            toml += c;
        }
    }
    toml += '"';
}

// Writes a single string when there are no alternatives; otherwise it writes an array with the
// answer first, as in answer1 = ["Paris", "Lyon"].
void appendAnswer(std::string& toml, const char* key, const std::string& answer,
                  const std::vector<std::string>& alternatives) {
    toml += key;
    toml += " = ";
    if (alternatives.empty()) {
        appendString(toml, codepage::toUtf8(answer));
    } else {
        toml += '[';
        appendString(toml, codepage::toUtf8(answer));
        for (const std::string& alternative : alternatives) {
            toml += ", ";
            appendString(toml, codepage::toUtf8(alternative));
        }
        toml += ']';
    }
    toml += '\n';
}

void appendKey(std::string& toml, const char* key, const std::string& utf8) {
    toml += key;
    toml += " = ";
    appendString(toml, utf8);
    toml += '\n';
}

// Falls back to "list" for a mode that has no entry in quizModes.
const char* nameOf(QuizMode mode) {
    for (const auto& named : quizModes) {
        if (named.value == mode)
            return named.name;
    }
    return "list";
}

// Writes only questions[first, first + count) of one part. The header keys are written only when
// they are set: two answers, or reveal by comment.
std::string sourceText(const QuizSource& source, const std::vector<Converted>& questions,
                       size_t first, size_t count) {
    std::string toml = "# Written by zorbe-tool import: run zorbe-tool check on it before "
                       "packing.\n";
    toml += "mode = \"" + std::string(nameOf(source.quizMode)) + "\"\n";
    if (source.answersPerQuestion == 2)
        toml += "answers = 2\n";
    if (source.revealMode == RevealMode::Comment)
        toml += "reveal = \"comment\"\n";
    for (size_t i = first; i < first + count; ++i) {
        // Reads each question from the Converted list rather than from source.questions, so a
        // list-mode comment cleared there for the checks is still written here.
        const Converted& converted = questions[i];
        const SourceQuestion& question = converted.question;
        toml += "\n";
        // The list shows no comment: it stays in the source, for the teacher.
        if (source.quizMode == QuizMode::List && !question.comment.empty())
            toml += "# " + codepage::toUtf8(question.comment) + "\n";
        toml += "[[question]]\n";
        if (!question.questionText.empty())
            appendKey(toml, "text", codepage::toUtf8(question.questionText));
        appendAnswer(toml, "answer1", question.answer1, question.alternatives1);
        if (source.answersPerQuestion == 2)
            appendAnswer(toml, "answer2", question.answer2, question.alternatives2);
        if (source.quizMode != QuizMode::List && !question.comment.empty())
            appendKey(toml, "comment", codepage::toUtf8(question.comment));
        if (!converted.picture.empty())
            appendKey(toml, "picture", converted.picture);
        if (!converted.clip.empty())
            appendKey(toml, "clip", converted.clip);
    }
    return toml;
}

// The columns a quiz of this mode cannot show are refused by name, at the
// first question holding one: the teacher chooses the mode, not the tool.
void checkColumns(Writing& w) {
    // Each flag makes its error come once, at the first question that has that column, however
    // many questions have it.
    const QuizMode mode = w.target.mode;
    bool secondSaid = false, pictureSaid = false, clipSaid = false;
    for (const ImportedQuestion& question : w.quiz.questions) {
        if (!question.answers2.empty() && mode == QuizMode::List && !secondSaid) {
            w.quiz.errors.push_back(
                {question.line, "a second answer needs a quiz of two answer fields (answers = 2), "
                                "which the list mode does not show: give --mode pictures, audio or "
                                "video"});
            secondSaid = true;
        }
        if (!question.picture.empty() && mode != QuizMode::Pictures && !pictureSaid) {
            w.quiz.errors.push_back({question.line, "pictures are shown only in the pictures "
                                                    "mode: give --mode pictures"});
            pictureSaid = true;
        }
        if (!question.clip.empty() && mode != QuizMode::Audio && mode != QuizMode::Video &&
            !clipSaid) {
            w.quiz.errors.push_back({question.line, "clips are played only in the audio and video "
                                                    "modes: give --mode audio or --mode video"});
            clipSaid = true;
        }
    }
}

// What pack would refuse of one quiz, said at the source's lines.
void checkWritten(Writing& w, const QuizSource& source, const std::vector<Converted>& questions,
                  size_t first) {
    // Only the errors are passed on; the checkers' warnings are dropped.
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    checkQuizSource(source, errors, warnings);
    checkQuizPlays(source, {}, errors, warnings);
    for (const SourceFinding& finding : errors) {
        int line = 0;
        std::string field = finding.field;
        size_t number = 0;
        if (std::sscanf(field.c_str(), "question[%zu]", &number) == 1 && number >= 1 &&
            number <= questions.size() - first) {
            line = questions[first + number - 1].line;
            field = field.substr(field.find('.') + 1);
        }
        w.quiz.errors.push_back({line, field + ": " + finding.reason});
    }
}

// "out/quiz.toml" with part 2 gives "out/quiz-2.toml".
fs::path partPath(const fs::path& output, size_t part) {
    fs::path path = output;
    path.replace_filename(output.stem().string() + "-" + std::to_string(part) +
                          output.extension().string());
    return path;
}

} // namespace

bool writeImportedQuiz(ImportedQuiz& quiz, const ImportTarget& target,
                       std::vector<ImportedSource>& sources) {
    sources.clear();
    Writing w{quiz, target};
    // Only an empty list with no earlier error gets this error, so a reader's own errors are not
    // buried under it.
    if (quiz.questions.empty() && quiz.errors.empty())
        quiz.errors.push_back({0, "no question found"});
    checkColumns(w);
    // Mode conflicts stop the write before any conversion, since every question would then be
    // refused.
    if (!quiz.errors.empty())
        return false;

    QuizSource source;
    source.quizMode = target.mode;
    std::vector<Converted> questions;
    bool commentsKept = false;
    for (const ImportedQuestion& imported : quiz.questions) {
        Converted converted;
        converted.line = imported.line;
        SourceQuestion& question = converted.question;
        convert(w, imported.line, "text", imported.text, question.questionText);
        convert(w, imported.line, "comment", imported.comment, question.comment);
        const bool answer1Read = convertAnswers(w, imported.line, "answer1", imported.answers1,
                                                question.answer1, question.alternatives1);
        convertAnswers(w, imported.line, "answer2", imported.answers2, question.answer2,
                       question.alternatives2);
        // Reported only when the conversions succeeded, so a field whose conversion failed does
        // not get a second error.
        if (answer1Read && question.answer1.empty())
            quiz.errors.push_back({imported.line, "answer1: is empty"});
        // One question with a second answer makes the whole source a two-answer one, and the loop
        // below then fills in the others.
        if (!imported.answers2.empty())
            source.answersPerQuestion = 2;
        if (!question.comment.empty()) {
            if (target.mode == QuizMode::List && !commentsKept)
                quiz.warnings.push_back({imported.line, "comments are not shown in the list mode: "
                                                        "they are kept as the source's comments"});
            else
                source.revealMode = RevealMode::Comment;
            // In list mode commentsKept limits the warning to the first comment; in other modes
            // any comment turns on reveal by comment.
            commentsKept = commentsKept || target.mode == QuizMode::List;
        }
        mediaPath(w, imported.line, "picture", imported.picture, converted.picture);
        mediaPath(w, imported.line, "clip", imported.clip, converted.clip);
        questions.push_back(std::move(converted));
    }
    for (Converted& converted : questions) {
        if (source.answersPerQuestion == 2 && converted.question.answer2.empty())
            converted.question.answer2 = "-";
    }
    // All questions are converted before this stop, so one run lists every conversion error.
    if (!quiz.errors.empty())
        return false;

    // Rounds up: 200 questions with maxQuestions 96 make 3 parts of 96, 96 and 8.
    const size_t parts = (questions.size() + maxQuestions - 1) / maxQuestions;
    for (size_t part = 0; part < parts; ++part) {
        const size_t first = part * maxQuestions;
        const size_t count = std::min<size_t>(maxQuestions, questions.size() - first);
        // source is reused for each part, keeping its mode, answer count and reveal mode; only its
        // questions are replaced.
        source.questions.clear();
        for (size_t i = first; i < first + count; ++i) {
            source.questions.push_back(questions[i].question);
            // Kept as the source's comments, which pack does not read.
            if (target.mode == QuizMode::List)
                source.questions.back().comment.clear();
        }
        // Called with first so that findings map to this part's own source lines.
        checkWritten(w, source, questions, first);
        ImportedSource written;
        // A single part keeps the output name; only a split list gets numbered files.
        written.path = parts == 1 ? target.output : partPath(target.output, part + 1);
        written.text = sourceText(source, questions, first, count);
        written.questions = count;
        // Only a comment kept in a list quiz, or a path, can be that long.
        if (written.text.size() > maxQuizSourceSize)
            quiz.errors.push_back({questions[first].line,
                                   "the quiz of the questions from this line would be larger than "
                                   "the 8 MB a quiz source holds: a comment or path is far too "
                                   "long"});
        sources.push_back(std::move(written));
    }
    // Any error leaves no source to write, so the caller never writes part of a list.
    if (!quiz.errors.empty())
        sources.clear();
    return quiz.errors.empty();
}
