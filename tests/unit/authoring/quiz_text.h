// Reads a quiz source given as its text, as zorbe-tool reads a quiz file:
// the text is written to a file of its own first, named quiz.toml in the
// findings.
#pragma once

#include "authoring/quiz_toml.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

struct QuizTextRead {
    bool read = false; // false: not TOML at all
    QuizSource source;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

inline QuizTextRead readQuizText(const std::string& text) {
    std::random_device random;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("zorbe-quiz-text-" + std::to_string(random()) + ".toml");
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    QuizReport report;
    report.quizPath = "quiz.toml";
    QuizTextRead result;
    std::vector<QuizMediaFile> media;
    result.read = readQuizSource(path.string(), report, result.source, media);
    std::filesystem::remove(path);
    for (const QuizFinding& finding : report.errors)
        result.errors.push_back(finding.text);
    for (const QuizFinding& finding : report.warnings)
        result.warnings.push_back(finding.text);
    return result;
}
