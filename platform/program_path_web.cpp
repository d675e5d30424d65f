// The running program's path on a web page (system_internal.h): the page's
// file name without its extension, at the root of the in-memory file
// system where the program's files live. The progress file is named after
// it as after a Linux program: quiz.html keeps its answers in quiz.txt.
#include "platform/codepage.h"
#include "platform/system_internal.h"
#include "platform/web/web_storage.h"

#include <cstring>
#include <string>
#include <string_view>

namespace systemPart {

int programPath(char* buffer, int capacity) {
    char page[1024];
    const int length = webPageFileName(page, sizeof page);
    // The program's texts are Windows-1252: a name with characters it has
    // no form for is taken as none.
    std::string name;
    if (!codepage::fromUtf8(std::string_view(page, static_cast<size_t>(length)), name))
        name.clear();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    // An address ending in a folder: the page a server gives for one.
    if (name.empty())
        name = "index";
    const std::string path = "/" + name;
    if (capacity <= 0 || path.size() >= static_cast<size_t>(capacity))
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

} // namespace systemPart
