// The running program's path on POSIX systems (system_internal.h): the
// file the system started, as Linux names it.
#include "platform/system_internal.h"

#include <cstring>
#include <unistd.h>

namespace systemPart {

int programPath(char* buffer, int capacity) {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path || capacity <= 0 ||
        static_cast<size_t>(length) >= static_cast<size_t>(capacity))
        return 0;
    std::memcpy(buffer, path, static_cast<size_t>(length));
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // namespace systemPart
