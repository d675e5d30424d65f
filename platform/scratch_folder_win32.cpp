#include "platform/scratch_folder.h"

#include <windows.h>

#include <string>

namespace {

// Names already taken (another run's folder, a file) are passed over.
constexpr int namesTried = 100;

} // namespace

// The user's temporary folder: TMP, TEMP or the profile's, which other users
// of the computer cannot read.
bool makeScratchFolder(std::string& folder) {
    char base[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof base, base);
    if (length == 0 || length >= sizeof base)
        return false;
    const std::string prefix =
        std::string(base, length) + "zorbe-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < namesTried; ++attempt) {
        const std::string name = prefix + std::to_string(attempt);
        if (CreateDirectoryA(name.c_str(), nullptr)) {
            folder = name + "\\";
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

void removeScratchFolder(const std::string& folder) {
    if (!folder.empty())
        RemoveDirectoryA(folder.c_str());
}
