// The layers of src/, checked from the sources: every `#include "folder/..."` must go to the file's
// own folder, to a layer below it, or along one of the few sideways edges where one subsystem opens
// another's screen. The table below is the whole picture; CMake's include roots enforce the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each folder of src/ may include, besides itself.
const std::map<std::string, std::set<std::string>>& allowed_includes() {
    static const std::set<std::string> puzzle_layer = {"console", "kit", "puzzle"};
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t;
        t["console"] = {};
        t["kit"] = {"console"};
        t["puzzle"] = {"console", "kit"};
        for (const char* subsystem : {"files", "options", "maker", "gridmaps", "dictionary"}) t[subsystem] = puzzle_layer;
        t["options"].insert("gridmaps");  // F4 of the options menu opens the grid-map editor
        t["maker"].insert("options");     // TAB while a puzzle is made opens the options menu
        t["shell"] = {"console", "kit", "puzzle", "files", "options", "maker", "gridmaps", "dictionary"};
        t["programs"] = t["shell"];
        t["programs"].insert("shell");
        return t;
    }();
    return table;
}

// The folder of src/ that a path below src/ belongs to (console/front is part of console).
std::string top_folder(const fs::path& relative) { return relative.begin()->string(); }

// Every include of the tree below root/src that goes where the table does not allow, as
// "src/file:line: includes \"x/y.h\"" lines.
std::vector<std::string> layering_violations(const fs::path& root) {
    static const std::regex include_line(R"(^\s*#\s*include\s+"([^"/]+)/[^"]*")");
    std::vector<std::string> violations;
    const fs::path src = root / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string folder = top_folder(relative);
        const auto rule = allowed_includes().find(folder);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include_line)) continue;
            const std::string target = match[1];
            const bool allowed = target == folder || (rule != allowed_includes().end() && rule->second.count(target) > 0);
            if (!allowed) {
                violations.push_back("src/" + relative.generic_string() + ":" + std::to_string(number) + ": includes \"" +
                                     match[0].str().substr(match[0].str().find('"') + 1) );
            }
        }
    }
    return violations;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(Layering, EveryIncludeOfTheSourceTreeGoesDownOrAlongAnAllowedEdge) {
    const char* source_dir = std::getenv("LETTERMAZE_SOURCE_DIR");
    ASSERT_NE(source_dir, nullptr) << "ctest sets LETTERMAZE_SOURCE_DIR";
    const auto violations = layering_violations(source_dir);
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

class PlantedTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("lm_layering_" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void plant(const std::string& file, const std::string& text) {
        const fs::path path = root_ / "src" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    fs::path root_;
};

TEST_F(PlantedTree, IncludesThatGoUpOrSidewaysAreNamedWithFileAndLine) {
    plant("kit/boxes.cpp", "#include \"kit/boxes.h\"\n#include \"console/console.h\"\n");
    plant("kit/planted.cpp", "// a comment\n#include \"console/console.h\"\n#include \"shell/run_program.h\"\n");
    plant("console/front/planted.cpp", "#include \"puzzle/program_state.h\"\n");
    plant("files/planted.h", "#pragma once\n  #  include \"maker/make_puzzle.h\"\n#include <string>\n");
    plant("maker/ok.cpp", "#include \"options/options_menu.h\"\n#include \"puzzle/word_list_screen.h\"\n");
    plant("programs/ok.cpp", "#include \"shell/run_program.h\"\n#include \"console/front/select.h\"\n");

    auto violations = layering_violations(root_);
    std::sort(violations.begin(), violations.end());
    const std::vector<std::string> expected = {
        "src/console/front/planted.cpp:1: includes \"puzzle/program_state.h\"",
        "src/files/planted.h:2: includes \"maker/make_puzzle.h\"",
        "src/kit/planted.cpp:3: includes \"shell/run_program.h\"",
    };
    EXPECT_EQ(violations, expected);
}

TEST_F(PlantedTree, AFolderMissingFromTheTableMayIncludeOnlyItself) {
    plant("extra/thing.cpp", "#include \"extra/thing.h\"\n#include \"console/console.h\"\n");
    EXPECT_EQ(layering_violations(root_), std::vector<std::string>{"src/extra/thing.cpp:2: includes \"console/console.h\""});
}

}  // namespace
