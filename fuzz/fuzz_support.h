// What the fuzz entries share: a broken promise stops the fuzzer, and the
// file-reading entries write their inputs into a folder of the process's
// own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// A broken promise is a finding like a sanitizer's report: the fuzzer keeps
// the input and stops.
void require(bool holds, const char* promise);

// The folder in which the file-reading entries put their input, one per
// process, removed when the process ends normally.
const std::filesystem::path& workFolder();

void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

} // namespace fuzz
