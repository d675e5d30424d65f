// zorbe-tool pack: writes a copy of the player with a quiz packed in, from
// a quiz source in TOML (docs/quiz-format.md); the steps check and preview
// share with it.
#include "authoring/quiz_toml.h"
#include "tools/pack_steps.h"
#include "tools/tool.h"

#include "authoring/clip_checks.h"
#include "authoring/package_writer.h"
#include "authoring/pe_resources.h"
#include "authoring/picture_prep.h"
#include "authoring/quiz_checks.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "media/picture.h"
#include "platform/archive.h"
#include "platform/file_signatures.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/web_page.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr const char* packUsage =
    "usage: zorbe-tool pack QUIZ.toml -o OUT [--player PLAYER] [--plain] [--keep-pictures]\n"
    "\n"
    "Writes OUT, a copy of the player with the quiz of QUIZ.toml packed in: the\n"
    "link block, the quiz record, the code list and every picture and clip.\n"
    "Pictures are stored at the size the player shows them, upright, with any\n"
    "transparency laid on the quiz's background colour: JPEG files as JPEG, the\n"
    "others as PNG.\n"
    "\n"
    "  -o OUT           the player to write: a name ending in .exe for a Windows\n"
    "                   player, in .html for a web player, in neither for Linux\n"
    "  --player PLAYER  the player to copy (default: the zorbe beside this tool)\n"
    "  --plain          store the packages plain instead of scrambled\n"
    "  --keep-pictures  store the picture files as they are\n"
    "\n"
    "Anything the player could not show as written is refused with the file,\n"
    "the field and the reason, and nothing is written. Answers that can never be\n"
    "judged right, or are easy to miss, are warned about. The quiz format is\n"
    "described in docs/quiz-format.md.\n";

#ifdef _WIN32
constexpr const char* defaultPlayerName = "zorbe.exe";
#else
constexpr const char* defaultPlayerName = "zorbe";
#endif

// The types of the quiz's own resources: a packed player carries those of
// its new quiz only.
constexpr const char* quizResourceTypes[] = {packageResourceType, mediaResourceType,
                                             resourceTypeRcData};

void printFindings(std::vector<QuizFinding> findings, const char* prefix) {
    std::stable_sort(findings.begin(), findings.end(),
                     [](const QuizFinding& a, const QuizFinding& b) {
                         return (a.line ? a.line : INT_MAX) < (b.line ? b.line : INT_MAX);
                     });
    for (const QuizFinding& finding : findings)
        std::fprintf(stderr, "%s%s\n", prefix, finding.text.c_str());
}

// What a pack did to the pictures, for the closing line.
struct PictureCounts {
    int pictures = 0;
    int reduced = 0;
    int enlarged = 0;
    int composited = 0;
    int rotated = 0;
    int clips = 0;
};

// Runs work(i) for every i below count, on as many threads as the machine
// has cores; each i is taken once, whatever thread takes it. Threads that
// cannot be started leave their share to the others.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(cores, count); ++t) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    worker();
    for (std::thread& thread : threads)
        thread.join();
}

// Enough of a file's start to tell the kind of player it is.
constexpr size_t playerSignatureSize = 64;
static_assert(playerSignatureSize >= signature::webPlayer.size());

// The system of the player at path. One that cannot be read is taken for
// this system's own, as the default player beside this tool is: check and
// preview may name none, and pack tells of it when it copies it.
PlayerSystem playerSystemOf(const std::string& path) {
    std::vector<unsigned char> start;
    if (!readFileStart(path, playerSignatureSize, start) || start.empty())
        return programNamesCarryExtensions() ? PlayerSystem::Windows : PlayerSystem::Linux;
    switch (playerKindOf(start.data(), start.size())) {
    case PlayerKind::Windows: return PlayerSystem::Windows;
    case PlayerKind::Web: return PlayerSystem::Web;
    case PlayerKind::Linux: break;
    }
    return PlayerSystem::Linux;
}

// A clip above this size is warned about: it weighs on every copy of the
// player handed out, and on the pupil's disk each time it plays.
constexpr size_t largeClipSize = size_t{200} << 20;

// Reads every media file; pictures are prepared for the size the player
// shows them at (or, kept as they are, checked to decode), on every core,
// and clips are checked to be clips the player plays. Findings go to
// report; jobs holds what was read, in the quiz's order.
void readMedia(const std::vector<QuizMediaFile>& media, const std::filesystem::path& base,
               const QuizSource& source, bool keepPictures, PlayerSystem player, QuizReport& report,
               std::vector<MediaJob>& jobs) {
    for (const QuizMediaFile& file : media) {
        std::filesystem::path path = std::filesystem::path(file.path);
        if (path.is_relative())
            path = base / path;
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status)) {
            report.error(file.line, file.field, "no such file: " + path.string());
            continue;
        }
        if (!std::filesystem::is_regular_file(status)) {
            report.error(file.line, file.field, "not a file: " + path.string());
            continue;
        }
        MediaJob job;
        job.file = &file;
        if (!readWholeFile(path.string(), job.bytes)) {
            report.error(file.line, file.field, "cannot be read: " + path.string());
            continue;
        }
        if (job.bytes.empty()) {
            report.error(file.line, file.field,
                         "is an empty file, which the player takes for a missing one");
            continue;
        }
        job.picture = file.field.find("picture") != std::string::npos;
        if (!job.picture && job.bytes.size() > largeClipSize)
            report.warning(file.line, file.field,
                           "is " + std::to_string(job.bytes.size() >> 20) +
                               " MB: a pupil's player carries every clip whole, and writes this "
                               "one out whole each time it plays; keep a clip under " +
                               std::to_string(largeClipSize >> 20) + " MB");
        if (!job.picture && isClipMode(source.quizMode)) {
            std::vector<SourceFinding> errors;
            std::vector<SourceFinding> warnings;
            checkClip(file.field, job.bytes.data(), job.bytes.size(), source.quizMode, player,
                      errors, warnings);
            for (const SourceFinding& finding : errors)
                report.error(file.line, finding.field, finding.reason);
            for (const SourceFinding& finding : warnings)
                report.warning(file.line, finding.field, finding.reason);
        }
        jobs.push_back(std::move(job));
    }
    const BackgroundColour background{source.backgroundRed, source.backgroundGreen,
                                      source.backgroundBlue};
    forEachInParallel(jobs.size(), [&](size_t i) {
        MediaJob& job = jobs[i];
        if (!job.picture)
            return;
        job.result = keepPictures ? checkPicture(job.bytes.data(), job.bytes.size())
                                  : preparePicture(job.bytes.data(), job.bytes.size(), background,
                                                   pictureBoxSize, job.prepared);
    });
    for (const MediaJob& job : jobs) {
        if (job.result != PrepareResult::Ok)
            report.error(job.file->line, job.file->field, prepareResultText(job.result));
    }
}

// Answer pictures for the platform's loader have the halves of every byte
// swapped.
void scrambleAnswerPicture(int id, std::vector<unsigned char>& bytes) {
    if (id <= scrambledPictureAbove)
        return;
    swapByteHalves(bytes.data(), bytes.size());
}

// The resources of the media files, in the quiz's order. PNG files go to
// the raw data resources, read by the player's own decoder; the rest (and
// clips) to "IMG".
std::vector<ArchiveEntry> mediaEntries(std::vector<MediaJob>& jobs, bool keepPictures,
                                       PictureCounts& counts) {
    std::vector<ArchiveEntry> entries;
    for (MediaJob& job : jobs) {
        ArchiveEntry entry;
        entry.id = job.file->id;
        if (!job.picture) {
            ++counts.clips;
            entry.type = mediaResourceType;
            entry.bytes = std::move(job.bytes);
            entries.push_back(std::move(entry));
            continue;
        }
        ++counts.pictures;
        bool png = false;
        if (keepPictures) {
            png = guessFileKind(job.bytes.data(), job.bytes.size()) == FileKind::Png;
            entry.bytes = std::move(job.bytes);
        } else {
            const PreparedPicture& prepared = job.prepared;
            counts.reduced += prepared.reduced;
            counts.enlarged += prepared.enlarged;
            counts.composited += prepared.composited;
            counts.rotated += prepared.rotated;
            png = prepared.format == PreparedFormat::Png;
            entry.bytes = std::move(job.prepared.bytes);
        }
        if (png) {
            entry.type = resourceTypeRcData;
        } else {
            entry.type = mediaResourceType;
            scrambleAnswerPicture(entry.id, entry.bytes);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string defaultPlayer() {
    char path[4096];
    if (moduleFileName(path, sizeof path) == 0)
        return defaultPlayerName;
    return (std::filesystem::path(path).parent_path() / defaultPlayerName).string();
}

bool isQuizResource(const std::string& type) {
    for (const char* quizType : quizResourceTypes) {
        if (type == quizType)
            return true;
    }
    return false;
}

// Overwrites the link block of program, found by the given search.
bool placeLinkBlock(const std::string& playerPath, const uint8_t* linkBlock,
                    LinkBlockSearch (*search)(const uint8_t*, size_t, size_t&), size_t searchedSize,
                    std::vector<uint8_t>& program) {
    size_t linkOffset = 0;
    LinkBlockSearch found = search(program.data(), searchedSize, linkOffset);
    if (found != LinkBlockSearch::Found) {
        std::fprintf(stderr, "zorbe-tool pack: %s: %s\n", playerPath.c_str(),
                     linkBlockSearchText(found));
        return false;
    }
    std::memcpy(program.data() + linkOffset, linkBlock, linkBlockSize);
    return true;
}

// The packed player as the pieces of its file, and what they borrow from
// besides the player read: the quiz's resources, each held once, and the
// bytes made here. Nothing is gathered into one copy of the whole.
struct PackedPlayer {
    std::vector<ArchiveEntry> entries; // a Linux player's archive
    std::vector<uint8_t> index;
    std::vector<PeResource> resources; // a Windows player's
    PeOutput executable;
    std::string archiveText; // a web player's elements
    std::string linkText;
    std::vector<FilePiece> pieces;
};

// The entries of a packed archive: the player's own resources stay, those
// of a quiz packed before go, and the new quiz's follow.
void keepPlayerEntries(std::vector<ArchiveEntry>& player, std::vector<ArchiveEntry>& quiz,
                       std::vector<ArchiveEntry>& packed) {
    for (ArchiveEntry& entry : player) {
        if (!isQuizResource(entry.type))
            packed.push_back(std::move(entry));
    }
    for (ArchiveEntry& entry : quiz)
        packed.push_back(std::move(entry));
}

bool packArchivePlayer(const std::string& playerPath, const uint8_t* linkBlock,
                       std::vector<ArchiveEntry>& quizEntries, std::vector<uint8_t>& player,
                       PackedPlayer& packed) {
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ArchiveStatus status = readArchive(player.data(), player.size(), entries, programSize);
    if (status == ArchiveStatus::Damaged) {
        std::fprintf(stderr, "zorbe-tool pack: %s: %s\n", playerPath.c_str(),
                     archiveStatusText(status));
        return false;
    }
    if (!placeLinkBlock(playerPath, linkBlock, findLinkBlock, programSize, player))
        return false;
    keepPlayerEntries(entries, quizEntries, packed.entries);
    if (!archiveIndex(packed.entries, packed.index)) {
        std::fprintf(stderr, "zorbe-tool pack: the player's resources cannot be stored again\n");
        return false;
    }
    packed.pieces.push_back(FilePiece{player.data(), programSize});
    for (const ArchiveEntry& entry : packed.entries) {
        if (!entry.bytes.empty())
            packed.pieces.push_back(FilePiece{entry.bytes.data(), entry.bytes.size()});
    }
    packed.pieces.push_back(FilePiece{packed.index.data(), packed.index.size()});
    return true;
}

// A Windows player: the quiz goes into the executable's own resources, in
// the language the player's resource compiler gives its own.
bool packWindowsPlayer(const std::string& playerPath, const uint8_t* linkBlock,
                       std::vector<ArchiveEntry>& quizEntries, std::vector<uint8_t>& player,
                       PackedPlayer& packed) {
    std::vector<PeResource>& resources = packed.resources;
    PeResult result = readPeResources(player.data(), player.size(), resources);
    if (result == PeResult::Ok) {
        if (!placeLinkBlock(playerPath, linkBlock, findPeLinkBlock, player.size(), player))
            return false;
        // The player's own resources stay; those of a quiz packed before go.
        std::erase_if(resources, [](const PeResource& resource) {
            return isQuizResource(peTypeText(resource.type));
        });
        std::vector<PeResource> added;
        for (ArchiveEntry& entry : quizEntries) {
            PeResource resource;
            resource.type = peTypeOf(entry.type);
            resource.name.number = static_cast<uint16_t>(entry.id);
            resource.bytes = std::move(entry.bytes);
            added.push_back(std::move(resource));
        }
        mergePeResources(resources, std::move(added));
        result = layOutPeResources(player.data(), player.size(), resources, packed.executable);
    }
    if (result != PeResult::Ok) {
        std::fprintf(stderr, "zorbe-tool pack: %s: %s\n", playerPath.c_str(), peResultText(result));
        return false;
    }
    packed.pieces = std::move(packed.executable.pieces);
    return true;
}

// A web player: the page's two elements take the new archive and link
// block, as base64; the page around them is kept byte for byte.
bool packWebPlayer(const std::string& playerPath, const uint8_t* linkBlock,
                   std::vector<ArchiveEntry>& quizEntries, std::vector<uint8_t>& player,
                   PackedPlayer& packed) {
    std::vector<ArchiveEntry> entries;
    std::vector<uint8_t> block;
    WebPageStatus status = readWebPage(player.data(), player.size(), linkBlockSize, entries, block);
    WebPageLayout layout;
    if (status == WebPageStatus::Found)
        status = findWebPageElements(player.data(), player.size(), layout);
    if (status != WebPageStatus::Found) {
        std::fprintf(stderr, "zorbe-tool pack: %s: %s\n", playerPath.c_str(),
                     webPageStatusText(status));
        return false;
    }
    keepPlayerEntries(entries, quizEntries, packed.entries);
    std::vector<uint8_t> archive;
    if (!buildArchive(packed.entries, archive)) {
        std::fprintf(stderr, "zorbe-tool pack: the player's resources cannot be stored again\n");
        return false;
    }
    packed.entries.clear();
    packed.archiveText = encodeBase64(archive.data(), archive.size());
    packed.linkText = encodeBase64(linkBlock, linkBlockSize);
    // The elements in the order the page holds them.
    struct Element {
        WebPageSpan span;
        const std::string* text;
    } elements[] = {{layout.archive, &packed.archiveText}, {layout.linkBlock, &packed.linkText}};
    if (elements[1].span.start < elements[0].span.start)
        std::swap(elements[0], elements[1]);
    size_t at = 0;
    for (const Element& element : elements) {
        packed.pieces.push_back(FilePiece{player.data() + at, element.span.start - at});
        packed.pieces.push_back(FilePiece{reinterpret_cast<const uint8_t*>(element.text->data()),
                                          element.text->size()});
        at = element.span.end;
    }
    packed.pieces.push_back(FilePiece{player.data() + at, player.size() - at});
    return true;
}

} // namespace

// Reads the arguments common to pack, check and preview; false, with the
// usage told, on any other. Options a command does not take are refused.
bool readPackArguments(const char* command, const char* usage, bool takesOutput, int argc,
                       char** argv, PackRequest& request) {
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-o" && takesOutput && i + 1 < argc) {
            request.outPath = argv[++i];
        } else if (argument == "--player" && i + 1 < argc) {
            request.playerPath = argv[++i];
        } else if (argument == "--plain") {
            request.plain = true;
        } else if (argument == "--keep-pictures") {
            request.keepPictures = true;
        } else if (!argument.empty() && argument[0] != '-' && request.quizPath.empty()) {
            request.quizPath = argument;
        } else {
            std::fprintf(stderr, "zorbe-tool %s: unexpected argument '%s'\n\n%s", command, argv[i],
                         usage);
            return false;
        }
    }
    if (request.quizPath.empty() || (takesOutput && request.outPath.empty())) {
        std::fprintf(
            stderr, "zorbe-tool %s: %s\n\n%s", command,
            takesOutput ? "a quiz file and -o OUT are required" : "a quiz file is required", usage);
        return false;
    }
    if (request.playerPath.empty())
        request.playerPath = defaultPlayer();
    return true;
}

// Reads, checks and encodes the quiz: every finding is told, warnings and
// errors in one run. False when there is an error; the count of errors
// closes the findings, with what the command then does (or not).
bool checkQuiz(const char* command, const PackRequest& request, const char* afterErrors,
               CheckedQuiz& quiz) {
    QuizReport report;
    report.quizPath = request.quizPath;
    if (readQuizSource(request.quizPath, report, quiz.source, quiz.media)) {
        readMedia(quiz.media, std::filesystem::path(request.quizPath).parent_path(), quiz.source,
                  request.keepPictures, playerSystemOf(request.playerPath), report, quiz.mediaJobs);
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizSource(quiz.source, errors, warnings);
        checkQuizPlays(quiz.source, quiz.media, errors, warnings);
        // Every finding in one run: the errors first, so that a field in
        // error is not warned about as well.
        for (const SourceFinding& finding : errors)
            report.error(report.lineOfField(finding.field), finding.field, finding.reason);
        for (const SourceFinding& finding : warnings)
            report.warning(report.lineOfField(finding.field), finding.field, finding.reason);
    }
    printFindings(report.warnings, "warning: ");
    printFindings(report.errors, "");
    if (!report.errors.empty()) {
        std::fprintf(stderr, "zorbe-tool %s: %zu error%s%s\n", command, report.errors.size(),
                     report.errors.size() == 1 ? "" : "s", afterErrors);
        return false;
    }
    PackResult result = packQuiz(quiz.source, !request.plain, quiz.packages);
    if (result != PackResult::Ok) {
        std::fprintf(stderr, "zorbe-tool %s: %s: %s\n", command, request.quizPath.c_str(),
                     packResultText(result));
        return false;
    }
    return true;
}

// Writes the player with the checked quiz in; false, with a message, when
// it cannot. The closing line tells what was packed.
bool writePlayer(const char* command, const PackRequest& request, CheckedQuiz& quiz) {
    std::vector<unsigned char> player;
    if (!readWholeFile(request.playerPath, player))
        return false;
    const PlayerKind kind = playerKindOf(player.data(), player.size());
    if (const char* refusal =
            outputRefusal(request.outPath, request.quizPath, quiz.media,
                          std::filesystem::path(request.quizPath).parent_path(), kind)) {
        std::fprintf(stderr, "zorbe-tool %s: %s %s; nothing written\n", command,
                     request.outPath.c_str(), refusal);
        return false;
    }
    // The copy runs like the player it was made from, even when it replaces
    // that player.
    std::error_code error;
    const auto permissions = std::filesystem::status(request.playerPath, error).permissions();
    const bool keepPermissions = !error;
    // The quiz's resources, the same for either kind of player.
    std::vector<ArchiveEntry> quizEntries;
    quizEntries.push_back({packageResourceType, quizRecordId, quiz.packages.quizRecord});
    quizEntries.push_back({packageResourceType, codeListId, quiz.packages.codeList});
    if (!quiz.packages.alternatives.empty())
        quizEntries.push_back({packageResourceType, alternativesId, quiz.packages.alternatives});
    PictureCounts counts;
    for (ArchiveEntry& entry : mediaEntries(quiz.mediaJobs, request.keepPictures, counts))
        quizEntries.push_back(std::move(entry));
    PackedPlayer packed;
    auto pack = kind == PlayerKind::Windows ? packWindowsPlayer
                : kind == PlayerKind::Web   ? packWebPlayer
                                            : packArchivePlayer;
    if (!pack(request.playerPath, quiz.packages.linkBlock, quizEntries, player, packed))
        return false;
    if (!replaceFileContents(request.outPath.c_str(), packed.pieces)) {
        std::fprintf(stderr, "zorbe-tool %s: cannot write %s\n", command, request.outPath.c_str());
        return false;
    }
    if (keepPermissions)
        std::filesystem::permissions(request.outPath, permissions, error);
    const size_t questions = quiz.source.questions.size();
    std::printf("%s: %zu question%s, %d picture%s (%d reduced, %d enlarged, %d composited, %d "
                "rotated), %d clip%s; %s: %zu bytes\n",
                request.quizPath.c_str(), questions, questions == 1 ? "" : "s", counts.pictures,
                counts.pictures == 1 ? "" : "s", counts.reduced, counts.enlarged, counts.composited,
                counts.rotated, counts.clips, counts.clips == 1 ? "" : "s", request.outPath.c_str(),
                static_cast<size_t>(piecesSize(packed.pieces)));
    return true;
}

int commandPack(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(packUsage, stdout);
        return 0;
    }
    PackRequest request;
    if (!readPackArguments("pack", packUsage, true, argc, argv, request))
        return 2;
    CheckedQuiz quiz;
    if (!checkQuiz("pack", request, "; nothing written", quiz))
        return 1;
    return writePlayer("pack", request, quiz) ? 0 : 1;
}
