// An ImportedQuiz written as quiz source text (docs/quiz-format.md), the
// same way whatever the list it came from: what check would refuse is
// mended where that keeps the teacher's meaning, and reported with its
// source line where it cannot be.
#pragma once

#include "authoring/imported_quiz.h"
#include "content/quiz_state.h"

#include <filesystem>
#include <string>
#include <vector>

struct ImportTarget {
    QuizMode mode = QuizMode::List;
    // Media paths are relative to the source's folder as read, and to the
    // output's as written: both absolute.
    std::filesystem::path sourceFolder;
    std::filesystem::path output; // the quiz source to write, e.g. /home/x/quiz.toml
};

struct ImportedSource {
    std::filesystem::path path;
    std::string text; // UTF-8 TOML
    size_t questions = 0;
};

// The quiz source of quiz, or, beyond maxQuestions questions, one for
// each run of them, named after the output with -1, -2... before its
// extension. Mends and what cannot be mended go to quiz's warnings and
// errors. False, and no source, when quiz holds any error, its reader's
// included.
bool writeImportedQuiz(ImportedQuiz& quiz, const ImportTarget& target,
                       std::vector<ImportedSource>& sources);
