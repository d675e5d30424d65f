/*
 * Gives the fuzz entries a stop on a broken promise, one temporary folder per process made on
 * first use, and a way to put input bytes into a file; workFolder must be called before writeFile
 * targets a path inside it.
 */
#include "fuzz/fuzz_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

namespace fs = std::filesystem;

void require(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    // An abort is a crash to libFuzzer, which keeps the input that caused it, just as a sanitizer
    // report would.
    std::abort();
}

namespace {

// The folder in which the file-reading entries put their input, one per
// process, removed when the process ends normally.
struct WorkFolder {
    fs::path path;
    WorkFolder() {
        std::random_device random;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // create_directory returns false for a name that already exists, so a clash is retried
        // with a fresh random number, up to 100 times; the clock count is the same for every
        // attempt.
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
            fs::path candidate =
                fs::temp_directory_path() / ("zorbe-fuzz-" + std::to_string(random()) + "-" +
                                             std::to_string(static_cast<unsigned long long>(now)));
            std::error_code error;
            if (fs::create_directory(candidate, error))
                path = candidate;
        }
        require(!path.empty(), "a work folder can be made");
    }
    ~WorkFolder() {
        std::error_code error;
        // The error_code keeps a failed removal from throwing out of the destructor; an abort
        // skips static destructors, so the folder stays after a finding.
        fs::remove_all(path, error);
    }
};

} // namespace

const fs::path& workFolder() {
    // A function-local static, so the folder is made on the first call only.
    static WorkFolder folder;
    return folder.path;
}

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the stream, so the check below also catches a failed flush.
    out.close();
    require(!out.fail(), "the input can be written to a file");
}

} // namespace fuzz
