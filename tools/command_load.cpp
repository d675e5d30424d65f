// zorbe-tool load and inspect: what the player would make of stored
// content packages, taken from separate files or from a player file.
#include "tools/quiz_json.h"
#include "tools/tool.h"

#include "authoring/package_writer.h"
#include "authoring/pe_resources.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "platform/archive.h"
#include "platform/resources.h"
#include "platform/web_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Built as a std::string, because it embeds the package resource type and ids.
const std::string loadUsage =
    std::string() +
    "usage: zorbe-tool load --link-block FILE [--quiz-record FILE] [--code-list FILE]\n"
    "                       [--alternatives FILE] [--player PLAYER]\n"
    "\n"
    "Runs the player's content loader on stored packages and prints the loaded\n"
    "quiz as one JSON object, texts in UTF-8, message boxes listed under\n"
    "\"messages\" instead of shown.\n"
    "\n"
    "  --player PLAYER     the packages of a player file (Linux, Windows or web),\n"
    "                      each replaced by the file given for it below; the link\n"
    "                      block is then optional\n"
    "  --link-block FILE   the link block as stored in the player: at most 70\n"
    "                      bytes, a shorter file is completed with zero bytes\n"
    "  --quiz-record FILE  the " +
    packageResourceType + " " + std::to_string(quizRecordId) +
    " resource; absent: the player has none\n"
    "  --code-list FILE    the " +
    packageResourceType + " " + std::to_string(codeListId) +
    " resource; absent: the player has none\n"
    "  --alternatives FILE the " +
    packageResourceType + " " + std::to_string(alternativesId) +
    " resource; absent: the player has none\n"
    "\n"
    "An empty file stands for a resource of size 0.\n";

constexpr const char* inspectUsage =
    "usage: zorbe-tool inspect PLAYER\n"
    "\n"
    "Prints the quiz a player file carries, as the player would load it: the same\n"
    "JSON object as 'zorbe-tool load', read from the player's link block and its\n"
    "resources (the archive after a Linux player, a Windows player's own, the\n"
    "elements of a web player's page), with\n"
    "\"media\" listing the pictures and clips it carries: resource type and id,\n"
    "format, bytes, and the pixel size of pictures.\n";

// Prints the JSON followed by a newline.
void printJson(const std::string& json) {
    std::printf("%s\n", json.c_str());
}

} // namespace

// Each option takes one file, in any order, and a repeated option keeps its last file. The link
// block comes from the player, from --link-block, or from the player with --link-block taking its
// place. The resources installed are the player's entries followed by any package files given, and
// the content loader then runs on them.
int commandLoad(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(loadUsage.c_str(), stdout);
        return 0;
    }
    const char* linkPath = nullptr;
    const char* recordPath = nullptr;
    const char* codesPath = nullptr;
    const char* alternativesPath = nullptr;
    const char* playerPath = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char** target = nullptr;
        if (std::strcmp(argv[i], "--link-block") == 0)
            target = &linkPath;
        else if (std::strcmp(argv[i], "--quiz-record") == 0)
            target = &recordPath;
        else if (std::strcmp(argv[i], "--code-list") == 0)
            target = &codesPath;
        else if (std::strcmp(argv[i], "--alternatives") == 0)
            target = &alternativesPath;
        else if (std::strcmp(argv[i], "--player") == 0)
            target = &playerPath;
        // An unknown argument and an option standing last without its file are both usage errors.
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr, "zorbe-tool load: %s '%s'\n\n%s",
                         target ? "missing file after" : "unknown argument", argv[i],
                         loadUsage.c_str());
            return 2;
        }
        *target = argv[++i];
    }
    if (!linkPath && !playerPath) {
        std::fprintf(stderr, "zorbe-tool load: --link-block is required, or --player\n\n%s",
                     loadUsage.c_str());
        return 2;
    }

    PlayerContents contents;
    if (playerPath && !readPlayerContents("load", playerPath, contents))
        return 1;
    // Starts from the player's link block. --link-block, when given, replaces it with the file's
    // bytes.
    std::vector<unsigned char> link(contents.link, contents.link + linkBlockSize);
    if (linkPath && !readWholeFile(linkPath, link))
        return 1;
    // A link block file larger than 70 bytes is refused. A shorter one is padded with zero bytes
    // below: a 40-byte file gets 30 zeros.
    if (link.size() > linkBlockSize) {
        std::fprintf(stderr, "zorbe-tool load: %s: %zu bytes; a link block holds 70\n", linkPath,
                     link.size());
        return 1;
    }
    link.resize(linkBlockSize, 0);

    // Cleared before installing, so no resources from an earlier load remain. Cleared again after
    // printing, at the end.
    clearResources();
    installArchive(contents.entries);
    // Each package file given is installed after the player's archive, under its own id. A package
    // not given keeps the player's resource, or stays absent when there is no player.
    const std::pair<const char*, int> packages[] = {
        {recordPath, quizRecordId}, {codesPath, codeListId}, {alternativesPath, alternativesId}};
    for (const auto& [path, id] : packages) {
        if (!path)
            continue;
        std::vector<unsigned char> bytes;
        if (!readWholeFile(path, bytes))
            return 1;
        installResource(packageResourceType, id, std::move(bytes));
    }
    printJson(loadedQuizJson(link.data()));
    clearResources();
    return 0;
}

// Reads the whole player file and tells its kind from its bytes. It then collects the resources as
// entries and copies linkBlockSize bytes of link block into contents. The command name given is
// used only in messages. The function returns false after printing why when the file cannot be
// read, is damaged, or has no link block.
bool readPlayerContents(const char* command, const char* path, PlayerContents& contents) {
    std::vector<unsigned char> file;
    if (!readWholeFile(path, file))
        return false;
    contents.entries.clear();
    size_t offset = 0;
    LinkBlockSearch search = LinkBlockSearch::Found;
    const PlayerKind kind = playerKindOf(file.data(), file.size());
    if (kind == PlayerKind::Web) {
        // The page's elements; an empty link block is the program's own,
        // the one this tool carries too.
        std::vector<uint8_t> block;
        // Fills the entries and the block from the page's elements.
        WebPageStatus status =
            readWebPage(file.data(), file.size(), linkBlockSize, contents.entries, block);
        if (status != WebPageStatus::Found) {
            std::fprintf(stderr, "zorbe-tool %s: %s: %s\n", command, path,
                         webPageStatusText(status));
            return false;
        }
        std::memcpy(contents.link, block.empty() ? programLinkBlock() : block.data(),
                    linkBlockSize);
        return true;
    }
    if (kind == PlayerKind::Windows) {
        // A Windows player: the quiz is among the executable's resources.
        std::vector<PeResource> resources;
        PeResult result = readPeResources(file.data(), file.size(), resources);
        if (result != PeResult::Ok) {
            std::fprintf(stderr, "zorbe-tool %s: %s: %s\n", command, path, peResultText(result));
            return false;
        }
        // Keeps only resources whose type has a text form and whose name is a number rather than a
        // text.
        for (PeResource& resource : resources) {
            std::string type = peTypeText(resource.type);
            if (!type.empty() && resource.name.text.empty())
                contents.entries.push_back({type, resource.name.number, std::move(resource.bytes)});
        }
        // A Windows player's link block is searched across the whole file.
        search = findPeLinkBlock(file.data(), file.size(), offset);
    } else {
        // Otherwise the file is taken to be a program followed by an archive. programSize is the
        // program's length.
        size_t programSize = 0;
        ArchiveStatus status = readArchive(file.data(), file.size(), contents.entries, programSize);
        // Only a damaged archive is refused. With any other status, the reading goes on.
        if (status == ArchiveStatus::Damaged) {
            std::fprintf(stderr, "zorbe-tool %s: %s: %s\n", command, path,
                         archiveStatusText(status));
            return false;
        }
        // Searched only within the program, before any archive.
        search = findLinkBlock(file.data(), programSize, offset);
    }
    if (search != LinkBlockSearch::Found) {
        std::fprintf(stderr, "zorbe-tool %s: %s: %s\n", command, path, linkBlockSearchText(search));
        return false;
    }
    // offset is where the search found the block in the file.
    std::memcpy(contents.link, file.data() + offset, linkBlockSize);
    return true;
}

// Takes exactly one argument, the player file.
int commandInspect(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(inspectUsage, stdout);
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "zorbe-tool inspect: one player file expected\n\n%s", inspectUsage);
        return 2;
    }
    PlayerContents contents;
    if (!readPlayerContents("inspect", argv[0], contents))
        return 1;
    // A copy of the entries is kept as the media list. It is taken before the entries are handed
    // to installArchive.
    const std::vector<ArchiveEntry> media = contents.entries;
    clearResources();
    installArchive(contents.entries);
    printJson(loadedQuizJson(contents.link, &media));
    clearResources();
    return 0;
}
