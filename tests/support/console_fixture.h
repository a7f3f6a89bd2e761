// A headless console for screen tests: queue script keys, run a screen, read the visible page.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/front/headless.h"
#include "console/machine.h"

namespace lm::test {

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest();
    ~ConsoleTest() override;

    // Queues script tokens, as the script driver reads them: ENTER "text" F1 WAIT 2 ...
    void keys(const std::string& script) { front.add_script(script); }
    // Runs body until it returns (true) or the keys are used up while it waits for one (false).
    // A program end inside it also returns true; exit_status() tells the status.
    bool run(const std::function<void()>& body);
    std::optional<int> exit_status() const { return exit_status_; }

    // Visible page row (1-based) as UTF-8 with trailing blanks removed, and its attributes in hex.
    std::string row(int n) const { return visible_row_utf8(machine, n); }
    std::string attrs(int n) const { return visible_row_attrs(machine, n); }
    // Attribute of one visible cell.
    int attr_at(int row, int col) const;
    // A substring of a row: columns first..first+count-1 (1-based), UTF-8.
    std::string text_at(int row, int col, int count) const;
    std::string screen() const { return snapshot_text(machine); }

    // The test's own empty working directory.
    const std::filesystem::path& dir() const { return dir_; }
    std::string read_file(const std::string& name) const;
    // The names in the working directory, in byte order.
    std::vector<std::string> dir_entries() const;
    void write_file(const std::string& name, const std::string& bytes) const;

    std::filesystem::path dir_;
    HeadlessFrontEnd front;
    Machine machine;

private:
    std::optional<int> exit_status_;
};

// A console whose guarded file and printer operations keep, in order, the error each failure
// raised, with the error hook armed for `handler`.
class ErrorsKeptTest : public ConsoleTest {
protected:
    explicit ErrorsKeptTest(int handler = 1);
    std::vector<int> errors;
};

}  // namespace lm::test
