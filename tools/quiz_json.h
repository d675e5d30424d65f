// The quiz a set of stored packages gives, as zorbe-tool prints it.
#pragma once

#include "platform/archive.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs the content loader on the link block (70 bytes) and on the
// resources installed in the table, with message boxes recorded instead of
// shown, and returns the loaded state as one JSON object (texts in UTF-8).
// With media, the pictures and clips among those resources are listed
// under "media": type, id, format, bytes and, for pictures, pixel size.
std::string loadedQuizJson(const uint8_t* linkBlock,
                           const std::vector<ArchiveEntry>* media = nullptr);
