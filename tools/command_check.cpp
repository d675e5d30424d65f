// zorbe-tool check and preview: every check of pack, with nothing written,
// or the quiz opened in a temporary player.
#include "tools/pack_steps.h"
#include "tools/tool.h"

#include "authoring/package_writer.h"
#include "platform/process.h"
#include "platform/system.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Checks a quiz source as packing would without writing anything, or packs it into a temporary
// player and opens it. Both commands share the pack steps: readPackArguments fills a PackRequest
// and checkQuiz turns it into a CheckedQuiz. Only preview goes on to call writePlayer, with an
// output path inside a new temporary folder. Both use one exit rule: 2 for bad arguments, 1 for a
// refused quiz or a failed step, and 0 otherwise.
constexpr const char* checkUsage =
    "usage: zorbe-tool check QUIZ.toml [--player PLAYER] [--keep-pictures]\n"
    "\n"
    "Runs every check of 'zorbe-tool pack' on QUIZ.toml, pictures included, and\n"
    "writes nothing. Exits with 0 when the quiz would pack (warnings alone keep\n"
    "0), with 1 when it would be refused.\n";

constexpr const char* previewUsage =
    "usage: zorbe-tool preview QUIZ.toml [--player PLAYER] [--keep-pictures]\n"
    "\n"
    "Packs QUIZ.toml as 'zorbe-tool pack' would into a player in a new temporary\n"
    "folder and opens it there, so that its progress file and clips stay in\n"
    "that folder. The folder and the player are removed when the window closes.\n"
    "A web player is opened with the desktop's browser instead, which reads the\n"
    "page after this tool ends: its folder is kept, and named.\n";

} // namespace

int commandCheck(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(checkUsage, stdout);
        return 0;
    }
    PackRequest request;
    if (!readPackArguments("check", checkUsage, false, argc, argv, request))
        return 2;
    CheckedQuiz quiz;
    if (!checkQuiz("check", request, "; it would not pack", quiz))
        return 1;
    // Pictures are counted among the media jobs and every other job counts as a clip, so 5 jobs of
    // which 2 are pictures print as 2 pictures and 3 clips.
    size_t pictures = 0;
    for (const MediaJob& job : quiz.mediaJobs)
        pictures += job.picture ? 1 : 0;
    const size_t questions = quiz.source.questions.size();
    const size_t clips = quiz.mediaJobs.size() - pictures;
    // Each count takes an 's' unless it is exactly 1, so 0 questions and 2 clips are both written
    // in the plural.
    std::printf("%s: packs: %zu question%s, %zu picture%s, %zu clip%s\n", request.quizPath.c_str(),
                questions, questions == 1 ? "" : "s", pictures, pictures == 1 ? "" : "s", clips,
                clips == 1 ? "" : "s");
    return 0;
}

int commandPreview(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(previewUsage, stdout);
        return 0;
    }
    PackRequest request;
    if (!readPackArguments("preview", previewUsage, false, argc, argv, request))
        return 2;
    // Preview starts the player here: one of another system would only fail
    // to start, or be refused, under a temporary file's name.
    std::vector<unsigned char> player;
    // A player file that cannot be read exits with 1 before any quiz is checked.
    if (!readWholeFile(request.playerPath, player))
        return 1;
    // A true result stands for running on Windows here, as the message below shows by naming
    // Windows or Linux from it.
    const bool windowsHere = programNamesCarryExtensions();
    const PlayerKind kind = playerKindOf(player.data(), player.size());
    // A web player passes on any system. Any other player is refused when being a Windows player
    // differs from running on Windows: a Linux player on Windows gives false != true, and is
    // refused.
    if (kind != PlayerKind::Web && (kind == PlayerKind::Windows) != windowsHere) {
        std::fprintf(stderr,
                     "zorbe-tool preview: %s is %s player: preview opens the quiz on this "
                     "computer, and needs a player of this computer (a %s one)\n",
                     request.playerPath.c_str(), windowsHere ? "not a Windows" : "a Windows",
                     windowsHere ? "Windows" : "Linux");
        return 1;
    }
    CheckedQuiz quiz;
    if (!checkQuiz("preview", request, "; nothing to open", quiz))
        return 1;
    std::filesystem::path folder;
    if (!makeTemporaryFolder("zorbe-preview-", folder)) {
        std::fprintf(stderr, "zorbe-tool preview: no temporary folder can be made\n");
        return 1;
    }
    // The player is named after the quiz, as a packed quiz would be.
    std::string name = std::filesystem::path(request.quizPath).stem().string();
    // A quiz path with no stem still gives the player a name.
    if (name.empty())
        name = "quiz";
    if (kind == PlayerKind::Web)
        name += ".html";
    else if (programNamesCarryExtensions())
        name += ".exe";
    request.outPath = (folder / name).string();
    // status stays 1 when writePlayer fails, so the folder is then removed and the command fails.
    int status = 1;
    if (kind == PlayerKind::Web && writePlayer("preview", request, quiz)) {
        // Success returns here, before the removal below, so the folder stays for the browser; a
        // failed open falls through and the folder is removed.
        if (openWithDesktop(request.outPath.c_str())) {
            std::printf("preview: %s, opened with the browser; kept in %s\n",
                        request.outPath.c_str(), folder.string().c_str());
            return 0;
        }
        std::fprintf(stderr, "zorbe-tool preview: no browser could open %s\n",
                     request.outPath.c_str());
    } else if (kind != PlayerKind::Web && writePlayer("preview", request, quiz)) {
        std::printf("preview: %s, in %s; removed when its window closes\n", request.outPath.c_str(),
                    folder.string().c_str());
        // Flushing first makes the line above appear before anything the player prints.
        std::fflush(stdout);
        const int exitCode = runProgramIn(request.outPath.c_str(), folder.string().c_str());
        if (exitCode < 0)
            std::fprintf(stderr, "zorbe-tool preview: %s cannot be started\n",
                         request.outPath.c_str());
        // A negative code means the player never started; that and any nonzero exit both give 1.
        status = exitCode == 0 ? 0 : 1;
    }
    std::error_code error;
    // The error_code form keeps a failed removal from throwing; it is reported, and turns even a
    // clean preview into 1.
    std::filesystem::remove_all(folder, error);
    if (error) {
        std::fprintf(stderr, "zorbe-tool preview: %s cannot be removed: %s\n",
                     folder.string().c_str(), error.message().c_str());
        status = 1;
    }
    return status;
}
