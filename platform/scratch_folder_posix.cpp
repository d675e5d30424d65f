#include "platform/scratch_folder.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

// TMPDIR names the temporary folder where the user chose another; a relative
// one would move with the current folder.
bool makeScratchFolder(std::string& folder) {
    const char* chosen = std::getenv("TMPDIR");
    std::string base = chosen != nullptr && chosen[0] == '/' ? chosen : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string pattern = base + (base == "/" ? "" : "/") + "zorbe-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Made with mode 0700 under a name nobody held.
    if (mkdtemp(name.data()) == nullptr)
        return false;
    folder = std::string(name.data()) + "/";
    return true;
}

void removeScratchFolder(const std::string& folder) {
    if (!folder.empty())
        rmdir(folder.c_str());
}
