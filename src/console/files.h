// Files under file numbers: random access with fixed-length records, sequential text in and out,
// and the two devices "SCRN:" (the screen) and "LPT1:" (the console printer).
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/file_faults.h"

namespace lm {

class Machine;

struct OpenFile {
    std::string name;       // as the program named it
    std::string host_path;  // the path on the host file system ("" for devices)
    FileMode mode = FileMode::Input;
    enum class Device { None, Screen, Printer } device = Device::None;
    std::FILE* handle = nullptr;
    bool read_only = false;  // a random-access file the user may read but not write
    int record_length = 128;
    std::string record;     // the record buffer of a random-access file
    int fields_end = 0;     // where the next file_field_add view starts
    bool short_read = false;  // the last record read reached past the end of the file
    int output_column = 1;  // column of the next character of sequential output
};

// The runtime error for a failed host file operation (errno), or `fallback` when none fits.
int file_error_for_errno(int error_number, int fallback);

class Files {
public:
    // Longest name the program uses: eight characters, a point and a three-character extension.
    static constexpr size_t MAX_NAME_LENGTH = 12;
    static constexpr int MAX_FILE_NUMBER = 255;
    static constexpr int MAX_RECORD_LENGTH = 32767;

    explicit Files(Machine& machine);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    bool open(const std::string& name, FileMode mode, int number, int record_length);
    // Closing a number that is not open does nothing, as on the PC.
    void close(int number);
    void close_all();
    bool is_open(int number) const;

    OpenFile* get(int number);   // nullptr (after raising "bad file number") when not open
    OpenFile* find(int number);  // nullptr without an error

    FileField field_add(int number, int width);
    FileField field_at(int number, int offset, int width);
    bool get_record(int number, long record);
    bool put_record(int number, long record);

    bool print(int number, const std::string& text, bool new_line);
    bool tab(int number, int col);
    bool input_text(int number, std::string& out);
    bool line_input(int number, std::string& out);
    bool eof(int number);
    long lof(int number);
    bool kill(const std::string& name);
    bool exists(const std::string& name) const;

    // The host path of a DOS-style name: the exact name in the working directory, else its one
    // case-insensitive match, else the upper-case name (for creation). "" for an unusable name.
    std::string resolve(const std::string& name) const;
    // Whether a name is one the program may use: no path separators, no device, printable.
    static bool valid_name(const std::string& name);

    // Faults that tests inject into the opens, reads, writes and closes of files (not devices).
    FileFaults& faults() { return faults_; }

private:
    bool fail(int code);  // raises the error and returns false
    OpenFile* get_in_mode(int number, bool (*mode_ok)(const OpenFile&));
    std::FILE* open_host_file(const std::string& path, FileMode mode, bool& read_only);
    bool shared_conflict(const std::string& host_path, FileMode mode) const;
    bool write_bytes(OpenFile& file, const std::string& bytes, bool new_line);
    int peek_input(OpenFile& file);
    bool at_input_end(OpenFile& file);
    void skip_line_end(OpenFile& file);
    std::string read_until_delimiter(OpenFile& file, bool stop_at_comma);
    bool input_error(OpenFile& file);

    bool injected_fault(FileOperation operation);  // raises the planned error, if one is due

    Machine& machine_;
    FileFaults faults_;
    std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace lm
