// Where zorbe-tool pack may write: never over the quiz or its media, only
// over a player, and under a name that says which system's player it is.
#include "tools/pack_steps.h"
#include "tools/tool.h"

#include "authoring/package_writer.h"
#include "authoring/pe_resources.h"
#include "platform/archive.h"
#include "platform/web_page.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// A player's program comes first and its quiz after it (a Linux player's
// archive, a Windows player's last section): the link block is looked for
// in the first bytes of a file only, and the clips of a player about to be
// replaced are never read beside the new ones.
constexpr size_t playerSearchedSize = size_t{32} << 20;

// A file carrying a link block: a Linux player before its archive, a
// Windows player in its sections; or a web player's page.
bool isPlayer(const std::vector<unsigned char>& file) {
    if (isWebPlayer(file.data(), file.size()))
        return true;
    std::vector<ArchiveEntry> entries;
    size_t programSize = file.size();
    readArchive(file.data(), file.size(), entries, programSize);
    size_t offset = 0;
    LinkBlockSearch found = findLinkBlock(file.data(), programSize, offset);
    if (found == LinkBlockSearch::WindowsProgram)
        found = findPeLinkBlock(file.data(), file.size(), offset);
    return found == LinkBlockSearch::Found;
}

// Whether path ends in extension, in any letter case.
bool endsWith(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size())
        return false;
    std::string end = path.substr(path.size() - extension.size());
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return end == extension;
}

// The name a player of each kind must end with, and the refusal when it
// does not; a Linux player's name ends in neither of the others.
const char* outputNameRefusal(const std::string& outPath, PlayerKind kind) {
    const bool exe = endsWith(outPath, ".exe");
    const bool html = endsWith(outPath, ".html");
    switch (kind) {
    case PlayerKind::Windows:
        return exe ? nullptr : "is a Windows player: its name must end in .exe";
    case PlayerKind::Web: return html ? nullptr : "is a web player: its name must end in .html";
    case PlayerKind::Linux:
        if (exe)
            return "ends in .exe, but the player is not a Windows program";
        if (html)
            return "ends in .html, but the player is not a web player";
        break;
    }
    return nullptr;
}

} // namespace

const char* outputRefusal(const std::string& outPath, const std::string& quizPath,
                          const std::vector<QuizMediaFile>& media,
                          const std::filesystem::path& base, PlayerKind kind) {
    if (sameFile(outPath, quizPath))
        return "is the quiz source itself";
    for (const QuizMediaFile& file : media) {
        std::filesystem::path path(file.path);
        if (sameFile(outPath, path.is_relative() ? base / path : path))
            return "is one of the quiz's pictures or clips";
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(outPath, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            return "is not a file";
        std::vector<unsigned char> existing;
        if (!readFileStart(outPath, playerSearchedSize, existing) || !isPlayer(existing))
            return "exists and is not a player: only a player is replaced";
    }
    return outputNameRefusal(outPath, kind);
}

bool readFileStart(const std::string& path, size_t count, std::vector<unsigned char>& bytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file)
        return false;
    bytes.resize(static_cast<size_t>(std::min<std::uintmax_t>(size, count)));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<size_t>(file.gcount()) == bytes.size();
}

PlayerKind playerKindOf(const uint8_t* file, size_t size) {
    if (isWindowsProgram(file, size))
        return PlayerKind::Windows;
    return isWebPlayer(file, size) ? PlayerKind::Web : PlayerKind::Linux;
}
