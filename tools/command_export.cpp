// zorbe-tool export: a quiz source written as GIFT short-answer questions,
// which course platforms import into their question banks. Only what GIFT
// carries goes: each question's text and the accepted texts of its first
// answer. What is left behind is said once a kind.
#include "tools/tool.h"

#include "authoring/imported_quiz.h"
#include "authoring/package_writer.h"
#include "authoring/quiz_toml.h"
#include "platform/codepage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Turns a quiz source into GIFT text for a course platform's question bank, written to standard
// output or to a file. commandExport parses its own arguments and reads the source with
// readQuizSource. It refuses an output that is the quiz itself, or, without --force, any existing
// path. Then it prints the warnings from leftBehind before giftOf builds the text. Warnings and
// the closing report go to standard error, so standard output carries only GIFT.
constexpr const char* exportUsage =
    "usage: zorbe-tool export QUIZ.toml --gift [-o FILE [--force]]\n"
    "\n"
    "Writes the quiz as GIFT short-answer questions, for a course platform's\n"
    "question bank: the question's text (without one, its picture's or clip's\n"
    "file name), then the accepted texts of its first answer as '=' answers.\n"
    "What GIFT cannot carry (second answers, pictures, clips, comments, codes,\n"
    "the quiz's title and settings) is left out, with a warning for each kind.\n"
    "\n"
    "  --gift     the format written (the only one)\n"
    "  -o FILE    write FILE, in UTF-8, rather than standard output; an\n"
    "             existing FILE is replaced only with --force, and only once\n"
    "             the new one is whole\n";

// The file name of the question's picture or clip, which names the
// question when it has no text.
std::string mediaNameOf(const std::vector<QuizMediaFile>& media, size_t index) {
    // The picture is tried before the clip, so a question with both is named by its picture. The
    // name is the path's last component, and the result is empty when neither is attached.
    for (const char* key : {"picture", "clip"}) {
        const std::string field = questionField(index, key);
        for (const QuizMediaFile& file : media) {
            if (file.field == field)
                return std::filesystem::path(file.path).filename().string();
        }
    }
    return "";
}

std::string giftOf(const QuizSource& source, const std::vector<QuizMediaFile>& media) {
    std::string gift;
    for (size_t i = 0; i < source.questions.size(); ++i) {
        const SourceQuestion& question = source.questions[i];
        std::string text = codepage::toUtf8(question.questionText);
        // An empty text also gives npos from find_first_not_of, so an empty text and one of only
        // spaces both fall back to the media file name.
        if (text.find_first_not_of(' ') == std::string::npos)
            text = mediaNameOf(media, i);
        // No name is written: the platform names a question by its text,
        // and a name would come back through import as the text of a
        // question that has none.
        std::vector<std::string> accepted = {codepage::toUtf8(question.answer1)};
        for (const std::string& alternative : question.alternatives1)
            accepted.push_back(codepage::toUtf8(alternative));
        gift += giftQuestion(text, accepted);
    }
    return gift;
}

// What the quiz holds that GIFT does not carry, one line a kind.
std::vector<std::string> leftBehind(const QuizSource& source, const QuizReport& report,
                                    const std::vector<QuizMediaFile>& media) {
    std::vector<std::string> said;
    // count gives how many questions the predicate holds for; each warning below is built from one
    // such count.
    const auto count = [&](auto holds) {
        size_t questions = 0;
        for (size_t i = 0; i < source.questions.size(); ++i)
            questions += holds(i) ? 1 : 0;
        return questions;
    };
    const auto questionsText = [](size_t n) {
        return std::to_string(n) + " question" + (n == 1 ? "" : "s");
    };
    const auto hasMedia = [&](size_t i, const char* key) {
        const std::string field = questionField(i, key);
        for (const QuizMediaFile& file : media) {
            if (file.field == field)
                return true;
        }
        return false;
    };
    if (source.answersPerQuestion == 2) {
        // Only quizzes with two answers a question are looked at, and an answer2 of "-" counts as
        // no second answer.
        const size_t n = count([&](size_t i) { return source.questions[i].answer2 != "-"; });
        if (n > 0)
            said.push_back("the second answers of " + questionsText(n) +
                           " are left out: a GIFT question has one answer");
    }
    const struct {
        const char* key;
        const char* what;
    } mediaKinds[] = {
        {"picture", "pictures"}, {"answer_picture", "answer pictures"}, {"clip", "clips"}};
    // The note about file names is left off answer pictures, since mediaNameOf takes only a
    // picture's or clip's name for a missing text.
    for (const auto& kind : mediaKinds) {
        const size_t n = count([&](size_t i) { return hasMedia(i, kind.key); });
        if (n > 0)
            said.push_back("the " + std::string(kind.what) + " of " + questionsText(n) +
                           " are left out" +
                           (std::strcmp(kind.key, "answer_picture") == 0
                                ? ""
                                : " (their file names stand for texts the questions lack)"));
    }
    // GIFT has no escape for "->", and a platform reads an answer block
    // holding one as a matching question.
    const size_t arrows = count([&](size_t i) {
        const SourceQuestion& question = source.questions[i];
        bool holds = question.answer1.find("->") != std::string::npos;
        for (const std::string& text : question.alternatives1)
            holds = holds || text.find("->") != std::string::npos;
        return holds;
    });
    if (arrows > 0)
        said.push_back("the accepted texts of " + questionsText(arrows) +
                       " hold \"->\", which GIFT reads as a matching question: a platform "
                       "skips them, or mistakes them");
    const size_t comments = count([&](size_t i) { return !source.questions[i].comment.empty(); });
    if (comments > 0)
        said.push_back("the comments of " + questionsText(comments) + " are left out");
    // Reward codes are counted rather than questions: a single code gives "the 1 reward code is
    // left out".
    if (!source.codes.empty())
        said.push_back("the " + std::to_string(source.codes.size()) + " reward code" +
                       (source.codes.size() == 1 ? " is" : "s are") + " left out");
    // The quiz's own settings, named as the quiz source names them.
    std::string settings;
    const struct {
        const char* key;
        bool set;
    } keys[] = {{"title", !source.title.empty()},
                {"author", !source.author.empty()},
                {"explanation", !source.explanation.empty()},
                {"column1", !source.columnLabel1.empty()},
                {"column2", !source.columnLabel2.empty()},
                {"mode", source.quizMode != QuizMode::List},
                {"reveal", source.revealMode != RevealMode::None},
                {"background", report.lines.count("background") != 0},
                {"link", !source.linkText.empty()},
                {"footer", !source.footerText.empty()}};
    for (const auto& key : keys) {
        if (key.set)
            settings += (settings.empty() ? "" : ", ") + std::string(key.key);
    }
    if (!settings.empty())
        said.push_back("the quiz's " + settings + " are left out");
    return said;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // A path that does not exist, or cannot be compared, is not the same file, so a new output
    // never counts as the quiz.
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

int commandExport(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(exportUsage, stdout);
        return 0;
    }
    std::string quizPath;
    std::string outPath;
    bool gift = false;
    bool force = false;
    // Every entry from argv[0] on is read as an argument, in any order. A repeated -o keeps the
    // last file, and a final -o with nothing after it is reported as unexpected.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gift") == 0) {
            gift = true;
        } else if (std::strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            outPath = argv[++i];
        } else if (argv[i][0] == '-' || !quizPath.empty()) {
            std::fprintf(stderr, "zorbe-tool export: unexpected argument '%s'\n\n%s", argv[i],
                         exportUsage);
            return 2;
        } else {
            quizPath = argv[i];
        }
    }
    // Missing pieces are named one at a time: the quiz path first, then the format, then a --force
    // given without -o.
    if (quizPath.empty() || !gift || (force && outPath.empty())) {
        std::fprintf(stderr, "zorbe-tool export: %s\n\n%s",
                     quizPath.empty() ? "a quiz source is required"
                     : !gift          ? "the format is required: --gift"
                                      : "--force goes with -o FILE",
                     exportUsage);
        return 2;
    }
    QuizReport report;
    report.quizPath = quizPath;
    QuizSource source;
    std::vector<QuizMediaFile> media;
    // A source that reads but holds errors is refused too, after its errors are printed.
    if (!readQuizSource(quizPath, report, source, media) || !report.errors.empty()) {
        for (const QuizFinding& finding : report.errors)
            std::fprintf(stderr, "%s\n", finding.text.c_str());
        std::fprintf(stderr, "zorbe-tool export: %s cannot be read as it stands; nothing written\n",
                     quizPath.c_str());
        return 1;
    }
    if (!outPath.empty()) {
        // The quiz itself is never the output, --force or not: it would be
        // lost for a GIFT file that keeps only part of it.
        if (sameFile(outPath, quizPath)) {
            std::fprintf(stderr, "zorbe-tool export: %s is the quiz itself; nothing written\n",
                         outPath.c_str());
            return 1;
        }
        std::error_code error;
        // symlink_status makes a symbolic link count as existing even when it points nowhere, so
        // such a link is not replaced without --force.
        if (!force && std::filesystem::exists(std::filesystem::symlink_status(outPath, error))) {
            std::fprintf(stderr, "zorbe-tool export: %s exists; --force replaces it\n",
                         outPath.c_str());
            return 1;
        }
    }
    // Warnings are printed before the text is built and go to standard error, so they never mix
    // into GIFT on standard output.
    for (const std::string& warning : leftBehind(source, report, media))
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    const std::string bank = giftOf(source, media);
    if (outPath.empty()) {
        std::fwrite(bank.data(), 1, bank.size(), stdout);
        // A failed flush of standard output exits with 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A failed write exits with 1, and nothing more is printed here.
    if (!writeWholeFile(outPath, std::vector<unsigned char>(bank.begin(), bank.end())))
        return 1;
    std::fprintf(stderr, "export: %s, %zu question%s\n", outPath.c_str(), source.questions.size(),
                 source.questions.size() == 1 ? "" : "s");
    return 0;
}
