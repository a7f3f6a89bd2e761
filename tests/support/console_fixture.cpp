/*
 * Gives each screen test its own fresh temporary folder, a headless front end and a Machine built
 * on both; the folder is deleted afterwards. run() treats a program exit as a normal finish and
 * saves its status. It reports running out of scripted keys as false. The readers take cells from
 * the machine's visible page and convert the CP437 bytes to UTF-8. ErrorsKeptTest installs a
 * dispatcher that appends machine.last_error() on each dispatch.
 */
#include "support/console_fixture.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "console/cp437.h"

namespace lm::test {
namespace {

std::filesystem::path make_temp_dir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("lettermaze-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

}  // namespace

// dir_ is declared before front and machine, so it is already set when machine receives its path.
ConsoleTest::ConsoleTest() : dir_(make_temp_dir()), machine(front, dir_.string()) {}

std::vector<std::string> ConsoleTest::dir_entries() const {
    std::vector<std::string> names;
    // directory_iterator has no defined order, so sorting makes the result stable.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ErrorsKeptTest::ErrorsKeptTest(int handler) {
    // The dispatcher's argument is ignored; the error is read back from the machine.
    machine.set_error_dispatcher([this](int) { errors.push_back(machine.last_error()); });
    error_hook_arm(handler);
}

// The error code stops a failed removal from throwing in a destructor.
ConsoleTest::~ConsoleTest() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool ConsoleTest::run(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ProgramExit& exit) {
        exit_status_ = exit.status;
        return true;
    } catch (const ScriptFinished&) {
        return false;
    }
}

int ConsoleTest::attr_at(int row, int col) const {
    return machine.cell(machine.visible_page(), row, col).attr;
}

std::string ConsoleTest::text_at(int row, int col, int count) const {
    std::string text;
    // The bound on SCREEN_COLUMNS cuts off a count that runs past the right edge, so the result is
    // shorter instead of reading outside the row.
    for (int c = col; c < col + count && c <= SCREEN_COLUMNS; ++c)
        text += static_cast<char>(machine.cell(machine.visible_page(), row, c).ch);
    return cp437_to_utf8(text);
}

std::string ConsoleTest::read_file(const std::string& name) const {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ConsoleTest::write_file(const std::string& name, const std::string& bytes) const {
    // An existing file is truncated and replaced.
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
}

}  // namespace lm::test
