/*
 * Builds a locale with localedef into a fresh temporary folder and points LOCPATH at that folder
 * for the object's lifetime. The constructor saves any earlier LOCPATH before overwriting it. The
 * destructor resets every category to "C", restores or unsets LOCPATH and deletes the folder.
 */
#include "support/built_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace lm::test {
namespace {

// create_directory returns false for a name already taken, so the loop retries with a new random
// number until it makes a folder of its own.
std::filesystem::path make_locale_dir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("lettermaze-locale-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

// Runs a shell command and gives back what it printed, with its exit status.
std::string run_command(const std::string& command, int& status) {
    std::string output;
    // Sending stderr into the pipe with "2>&1" lets localedef's complaints reach the returned
    // text.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return "cannot run " + command;
    }
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // pclose gives the wait status, which is zero only when the command exited with 0.
    status = ::pclose(pipe);
    return output;
}

}  // namespace

BuiltLocale::BuiltLocale(const std::string& source, const std::string& charmap)
    : dir_(make_locale_dir()), name_(source + "." + charmap) {
    // had_locpath_ separates an unset LOCPATH from an empty one, so the destructor can restore
    // either case.
    if (const char* locpath = std::getenv("LOCPATH")) {
        had_locpath_ = true;
        old_locpath_ = locpath;
    }
    int status = 0;
    // With source "de_DE" and charmap "UTF-8", the locale lands in dir_/de_DE.UTF-8, matching
    // name_. The quotes keep each argument a single shell word.
    output_ = run_command("localedef -i '" + source + "' -f '" + charmap + "' '" + (dir_ / name_).string() + "'", status);
    built_ = status == 0;
    if (!built_) output_ = "localedef could not build " + name_ + " (the package locales has its sources): " + output_;
    ::setenv("LOCPATH", dir_.c_str(), 1);
}

BuiltLocale::~BuiltLocale() {
    // Switching to "C" first means no category still uses the built locale once its folder is
    // deleted.
    std::setlocale(LC_ALL, "C");
    if (had_locpath_)
        ::setenv("LOCPATH", old_locpath_.c_str(), 1);
    else
        ::unsetenv("LOCPATH");
    // Errors are ignored so that a failed removal cannot throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace lm::test
