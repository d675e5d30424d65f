// The running program's own path, which the progress file is named after,
// and the path tests and zorbe-tool's results give in its place.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <filesystem>

// The program's path is checked against the one Linux gives it.
#ifndef _WIN32

namespace {

namespace fs = std::filesystem;

TEST(ModuleFileName, GivesTheRunningProgramUnlessOverridden) {
    char path[4096];
    int length = moduleFileName(path, sizeof path);
    ASSERT_GT(length, 0);
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
    EXPECT_EQ(moduleFileName(path, 2), 0); // a cut path is no path

    overrideModuleFileName("/x/Quiz.exe");
    EXPECT_EQ(moduleFileName(path, sizeof path), 11);
    EXPECT_STREQ(path, "/x/Quiz.exe");
    overrideModuleFileName(nullptr);
    EXPECT_EQ(moduleFileName(path, sizeof path), length);
}

} // namespace

#endif
