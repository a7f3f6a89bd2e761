// A headless console with the program state and the shell's error hook, for the puzzle-file screens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "puzzle/error_hook.h"
#include "puzzle/program_state.h"
#include "support/console_fixture.h"

namespace lm::test {

inline std::string rep(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}
inline std::string sp(int count) { return std::string(static_cast<size_t>(count), ' '); }

// A row inside the word-list screen's frame ("║" at columns 1 and 80) with CP437 texts at their
// columns, as row() shows it.
inline std::string framed(const std::vector<std::pair<int, std::string>>& texts) {
    std::string line(80, ' ');
    line.front() = line.back() = '\xBA';
    for (const auto& [col, text] : texts) line.replace(static_cast<size_t>(col - 1), text.size(), text);
    return cp437_to_utf8(line);
}

class FilesTest : public ConsoleTest {
protected:
    FilesTest() { state.color_display = 1; }

    // Every entry of the working directory, directories included.
    std::set<std::string> dir_entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir())) names.insert(entry.path().filename().string());
        return names;
    }
    void make_dir(const std::string& name) const { std::filesystem::create_directory(dir() / name); }
    void remove_entry(const std::string& name) const { std::filesystem::remove_all(dir() / name); }

    // Runs action when the script reaches SNAP (the program is then waiting for a key).
    void on_snap(std::function<void()> action) {
        front.output = [action = std::move(action)](const std::string&) { action(); };
    }

    // How many alerts sounded (each is two tones).
    int alerts() const {
        int tones = 0;
        for (const std::string& entry : front.log())
            if (entry.rfind("tone", 0) == 0) ++tones;
        return tones / 2;
    }

    ProgramState state;
    ErrorHookInstallation hook{state};
};

}  // namespace lm::test
