// The shell and the answers include each other one way only. A module is a
// .cpp with its .h (same path, other ending); it depends on the modules
// whose headers its files include with #include "...". A cycle of any
// length among them fails, named module by module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using IncludeGraph = std::map<std::string, std::set<std::string>>;

// The path of a source without its ending, with forward slashes, as the
// sources write their includes (from the root of the tree).
std::string moduleOf(const fs::path& relative) {
    fs::path module = relative;
    module.replace_extension();
    return module.generic_string();
}

bool isSource(const fs::path& file) {
    return file.extension() == ".cpp" || file.extension() == ".h";
}

// The quoted includes of a file, as written.
std::vector<std::string> quotedIncludes(const fs::path& file) {
    std::vector<std::string> includes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, 8, "#include") != 0)
            continue;
        size_t open = line.find('"', at + 8);
        size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos)
            includes.push_back(line.substr(open + 1, close - open - 1));
    }
    return includes;
}

bool under(const std::string& module, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (module.compare(0, folder.size() + 1, folder + "/") == 0)
            return true;
    }
    return false;
}

// Every module of the folders (below root) with the modules of the same
// folders that it includes; includes of other folders are left out.
IncludeGraph readIncludes(const fs::path& root, const std::vector<std::string>& folders) {
    IncludeGraph graph;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path()))
                continue;
            const std::string module = moduleOf(fs::relative(entry.path(), root));
            std::set<std::string>& uses = graph[module];
            for (const std::string& include : quotedIncludes(entry.path())) {
                const std::string used = moduleOf(include);
                if (used != module && under(used, folders))
                    uses.insert(used);
            }
        }
    }
    return graph;
}

// Every elementary cycle, each once: it starts at its smallest module.
std::vector<std::vector<std::string>> cyclesOf(const IncludeGraph& graph) {
    std::vector<std::vector<std::string>> cycles;
    std::vector<std::string> path;
    std::set<std::string> onPath;
    std::function<void(const std::string&, const std::string&)> walk =
        [&](const std::string& start, const std::string& module) {
            path.push_back(module);
            onPath.insert(module);
            auto found = graph.find(module);
            if (found != graph.end()) {
                for (const std::string& next : found->second) {
                    if (next == start)
                        cycles.push_back(path);
                    else if (next > start && onPath.count(next) == 0)
                        walk(start, next);
                }
            }
            onPath.erase(module);
            path.pop_back();
        };
    for (const auto& [module, uses] : graph)
        walk(module, module);
    return cycles;
}

std::string describe(const std::vector<std::vector<std::string>>& cycles) {
    std::string text;
    for (const std::vector<std::string>& cycle : cycles) {
        for (const std::string& module : cycle)
            text += module + " -> ";
        text += cycle.front() + "\n";
    }
    return text;
}

TEST(IncludeCycles, NoneAmongTheShellAndTheAnswers) {
    const IncludeGraph graph = readIncludes(ZORBE_SOURCE_DIR, {"shell", "answers"});
    ASSERT_TRUE(graph.count("shell/startup") && graph.count("answers/judge"))
        << "the sources are not where the test looks for them";
    const auto cycles = cyclesOf(graph);
    EXPECT_TRUE(cycles.empty()) << cycles.size() << " include cycle(s):\n" << describe(cycles);
}

// Small trees written for the test: what counts as a cycle and what does not.
TEST(IncludeCycles, AreFoundOfAnyLengthWithACppAndItsHeaderAsOne) {
    struct File {
        const char* path;
        std::vector<const char*> includes;
    };
    const struct {
        const char* what;
        std::vector<File> files;
        size_t cycles;
    } cases[] = {
        {"a file including its own header", {{"s/a.cpp", {"s/a.h"}}, {"s/a.h", {}}}, 0},
        {"two modules through their .cpp files",
         {{"s/a.cpp", {"s/a.h", "s/b.h"}}, {"s/b.cpp", {"s/b.h", "s/a.h"}}},
         1},
        {"four modules across both folders",
         {{"s/a.cpp", {"t/b.h"}},
          {"t/b.h", {"t/c.h"}},
          {"t/c.cpp", {"s/d.h"}},
          {"s/d.h", {"s/a.h"}}},
         1},
        {"a diamond, and includes of other folders and angle includes",
         {{"s/a.cpp", {"s/b.h", "s/c.h", "o/x.h"}},
          {"s/b.h", {"s/d.h"}},
          {"s/c.h", {"s/d.h"}},
          {"s/d.cpp", {"o/x.h"}},
          {"o/x.h", {"s/a.h"}}},
         0},
        {"two cycles sharing a module",
         {{"s/a.cpp", {"s/b.h", "s/c.h"}}, {"s/b.cpp", {"s/a.h"}}, {"s/c.cpp", {"s/a.h"}}},
         2},
    };
    std::random_device random;
    const fs::path root =
        fs::temp_directory_path() / ("zorbe-include-cycles-" + std::to_string(random()));
    for (const auto& c : cases) {
        fs::remove_all(root);
        for (const File& file : c.files) {
            fs::create_directories((root / file.path).parent_path());
            std::ofstream out(root / file.path);
            out << "#include <vector>\n";
            for (const char* include : file.includes)
                out << "#include \"" << include << "\"\n";
        }
        const auto cycles = cyclesOf(readIncludes(root, {"s", "t"}));
        EXPECT_EQ(cycles.size(), c.cycles) << c.what << ":\n" << describe(cycles);
    }
    fs::remove_all(root);
}

} // namespace
