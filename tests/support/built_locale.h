// A locale built for one test from the system's locale sources (the `locales` package), so that a
// test can run under a locale this machine has not generated. LOCPATH points the C library at it.
#pragma once

#include <filesystem>
#include <string>

namespace lm::test {

class BuiltLocale {
public:
    // Builds the locale "SOURCE.CHARMAP" (such as de_DE and UTF-8) into a folder of its own.
    BuiltLocale(const std::string& source, const std::string& charmap);
    // Every category back to the C locale, LOCPATH as it was and the folder removed.
    ~BuiltLocale();
    BuiltLocale(const BuiltLocale&) = delete;
    BuiltLocale& operator=(const BuiltLocale&) = delete;

    // Whether localedef made it; what it said otherwise.
    bool built() const { return built_; }
    const std::string& output() const { return output_; }
    // The name setlocale takes, such as "de_DE.UTF-8".
    const std::string& name() const { return name_; }

private:
    std::filesystem::path dir_;
    std::string name_;
    std::string output_;
    std::string old_locpath_;
    bool had_locpath_ = false;
    bool built_ = false;
};

}  // namespace lm::test
