// Every input a fuzz program ever stopped on (kept by `make fuzz` in
// tests/unit/fuzz/regressions/PROGRAM/), replayed through the same entry point,
// in every build of the tests: the fault it showed stays fixed.
#include "fuzz/fuzz_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputRunsClean) {
    const struct {
        const char* program;
        void (*entry)(const uint8_t*, size_t);
    } programs[] = {
        {"lzw_decode", fuzzLzwDecode},
        {"content_loader", fuzzContentLoader},
        {"progress_reader", fuzzProgressReader},
        {"png_decoder", fuzzPngDecoder},
        {"quiz_toml", fuzzQuizToml},
        {"resource_archive", fuzzResourceArchive},
        {"web_page", fuzzWebPage},
        {"picture_file", fuzzPictureFile},
        {"pe_resources", fuzzPeResources},
        {"link_block", fuzzLinkBlock},
        {"resample", fuzzResample},
        {"codepage", fuzzCodepage},
        {"picture_prep", fuzzPicturePrep},
        {"import_csv", fuzzImportCsv},
        {"import_cards", fuzzImportCards},
        {"import_notes", fuzzImportNotes},
        {"import_gift", fuzzImportGift},
    };
    const fs::path kept = fs::path(ZORBE_SOURCE_DIR) / "tests" / "unit" / "fuzz" / "regressions";
    int replayed = 0;
    for (const auto& program : programs) {
        const fs::path folder = kept / program.program;
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            // A broken promise or a sanitizer report ends the program here.
            program.entry(input.data(), input.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no kept input found under " << kept.string();
}

// The quiz-source entry's own promises hold for answers given as lists:
// packed with their alternatives, and loaded back as written.
TEST(FuzzEntries, AnswersAsListsPackAndLoadBack) {
    const std::string source = "mode = \"pictures\"\nanswers = 2\n[[question]]\n"
                               "answer1 = [\"la cl\xC3\xA9\", \"la clef\"]\n"
                               "answer2 = [\"Paris\", \"Lut\xC3\xA8"
                               "ce\"]\n"
                               "[[question]]\nanswer1 = \"Rome\"\nanswer2 = \"-\"\n";
    // A broken promise or a sanitizer report ends the program here.
    fuzzQuizToml(reinterpret_cast<const uint8_t*>(source.data()), source.size());
}

} // namespace
