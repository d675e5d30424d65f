// The steps zorbe-tool pack, check and preview share: reading their
// arguments, reading and checking the quiz with its media, writing the
// player.
#pragma once

#include "authoring/package_writer.h"
#include "authoring/picture_prep.h"
#include "authoring/quiz_toml.h"
#include "tools/tool.h"

#include <cstddef>
#include <filesystem>

#include <string>
#include <vector>

// A media file as read, and what becomes of it.
struct MediaJob {
    const QuizMediaFile* file = nullptr;
    bool picture = false;
    std::vector<unsigned char> bytes;
    PrepareResult result = PrepareResult::Ok;
    PreparedPicture prepared;
};

// What pack, check and preview were asked to do.
struct PackRequest {
    std::string quizPath;
    std::string outPath;
    std::string playerPath;
    bool plain = false;
    bool keepPictures = false;
};

// A quiz source read, checked and encoded, its media prepared.
struct CheckedQuiz {
    QuizSource source;
    std::vector<QuizMediaFile> media;
    std::vector<MediaJob> mediaJobs;
    QuizPackages packages;
};

// Reads the arguments common to pack, check and preview; false, with the
// usage told, on any other. Options a command does not take are refused.
bool readPackArguments(const char* command, const char* usage, bool takesOutput, int argc,
                       char** argv, PackRequest& request);

// Reads, checks and encodes the quiz: every finding is told, warnings and
// errors in one run. False when there is an error; the count of errors
// closes the findings, with what the command then does (or not).
bool checkQuiz(const char* command, const PackRequest& request, const char* afterErrors,
               CheckedQuiz& quiz);

// Writes the player with the checked quiz in; false, with a message, when
// it cannot. The closing line tells what was packed.
bool writePlayer(const char* command, const PackRequest& request, CheckedQuiz& quiz);

// Why the output of pack may not be written, or null: it must not replace
// the quiz or its media, nor a file that is not a player, and its name says
// which kind of player it is (.exe, .html, neither for Linux).
const char* outputRefusal(const std::string& outPath, const std::string& quizPath,
                          const std::vector<QuizMediaFile>& media,
                          const std::filesystem::path& base, PlayerKind kind);

// The first bytes of a plain file, at most count; false when it cannot be
// read.
bool readFileStart(const std::string& path, size_t count, std::vector<unsigned char>& bytes);
