// The one shell command the program runs: the bare directory listing of its puzzle files (or of
// the older version's files) into "FILENAME.XQZ". It is carried out here, never by a system shell.
// The same listing comes without the file for a copy that cannot use that shared name.

#include <cerrno>
#include <regex>
#include <set>
#include <vector>

#include "console/ascii_case.h"
#include "console/file/io.h"
#include "console/file/new_version.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {
namespace {

const char* const LISTING_FILE = "FILENAME.XQZ";
constexpr size_t MAX_BASE_NAME = 8;

// The extension the command lists ("PZF" or "OPF"), or "" for any other command line.
std::string listed_extension(const std::string& command) {
    const std::regex LISTING(R"(^\s*DIR\s+\*\.(PZF|OPF)\s*/B\s*>\s*FILENAME\.XQZ\s*$)",
                             std::regex::icase);
    std::smatch match;
    if (!std::regex_match(command, match, LISTING)) return "";
    return upper_ascii(match[1].str());
}

// Only names the program can open again: 1 to 8 characters of letters, digits, "_" and "-",
// then the extension.
bool listable_name(const std::string& upper_name, const std::string& extension) {
    size_t point = upper_name.find('.');
    if (point == std::string::npos || point == 0 || point > MAX_BASE_NAME) return false;
    if (upper_name.substr(point + 1) != extension) return false;
    return upper_name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-") == point;
}

// A folder that could not be read, or a listing that could not be made or written, fails as the
// command would: a missing folder is a path not found.
bool report_listing_failure(Machine& machine, int error_number) {
    const int code = file_error_for_errno(error_number, ERR_PATH_FILE_ACCESS);
    machine.raise(code == ERR_FILE_NOT_FOUND ? ERR_PATH_NOT_FOUND : code);
    return false;
}

// The listed names, upper case and sorted byte by byte; false after a failure to read the directory.
bool list_directory(Machine& machine, const std::string& extension, std::set<std::string>& names) {
    std::vector<std::string> files;
    if (!read_regular_file_names(machine.working_dir(), files)) return report_listing_failure(machine, errno);
    for (const std::string& file : files) {
        // Only names that open: no device names, and of names differing only in case the one
        // name stands for the file that opening it reaches (Files::resolve_existing).
        std::string name = upper_ascii(file);
        if (listable_name(name, extension) && Files::valid_name(name)) names.insert(name);
    }
    return true;
}

// The listing is a scratch file made anew; one that could not be written whole is removed, so a
// full disk leaves no empty listing behind.
bool write_listing(Machine& machine, const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    const int fd = machine.files().create_scratch(LISTING_FILE);
    if (fd < 0) return report_listing_failure(machine, errno);
    size_t done = 0;
    bool written = write_all(fd, text, done);
    int error_number = errno;
    if (!close_descriptor(fd) && written) {
        written = false;
        error_number = errno;
    }
    if (written) return true;
    machine.files().remove_scratch_quietly(LISTING_FILE);
    return report_listing_failure(machine, error_number);
}

}  // namespace

bool shell_run(const std::string& command) {
    Machine& machine = Machine::current();
    machine.front_end().shell_command(command);
    std::string extension = listed_extension(command);
    if (extension.empty()) {
        machine.raise(ERR_ILLEGAL_FUNCTION_CALL);
        return false;
    }
    std::set<std::string> names;
    return list_directory(machine, extension, names) && write_listing(machine, names);
}

bool shell_listed_names(const std::string& extension, std::vector<std::string>& names) {
    Machine& machine = Machine::current();
    names.clear();
    const std::string upper = upper_ascii(extension);
    if (upper != "PZF" && upper != "OPF") {
        machine.raise(ERR_ILLEGAL_FUNCTION_CALL);
        return false;
    }
    std::set<std::string> listed;
    if (!list_directory(machine, upper, listed)) return false;
    names.assign(listed.begin(), listed.end());
    return true;
}

}  // namespace lm
