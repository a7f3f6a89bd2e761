// Files under file numbers, the record views of random-access files, and the two output devices.
#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "console/machine.h"

namespace fs = std::filesystem;

namespace lm {
namespace {

constexpr int END_OF_FILE_MARK = 26;  // CTRL+Z ends a DOS text file

// Only the ASCII letters a to z change; every other byte, including bytes of 128 and above, passes
// through as it is, so names match regardless of case only in ASCII.
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_ascii(std::string text) {
    for (char& c : text) c = upper_ascii(c);
    return text;
}

// upper_ascii keeps the length, so the size test only answers unequal lengths early, without
// building the two upper-case copies.
bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

// "SCRN:" counts only with its colon, while the printer counts with or without one. So "lpt1"
// opens the printer, but "scrn" is no device here; it then fails as a file name, because
// reserved_device_name refuses it in valid_name.
OpenFile::Device device_of(const std::string& name) {
    std::string upper = upper_ascii(name);
    if (upper == "SCRN:") return OpenFile::Device::Screen;
    if (upper == "LPT1:" || upper == "LPT1" || upper == "PRN" || upper == "PRN:")
        return OpenFile::Device::Printer;
    return OpenFile::Device::None;
}

// DOS names that stand for devices whatever their extension; never files of ours.
bool reserved_device_name(const std::string& name) {
    // The base is everything before the first dot, or the whole name when there is none, with
    // trailing blanks cut. So "con.txt" and "NUL .DAT" both come down to reserved bases.
    std::string base = upper_ascii(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr const char* RESERVED[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "SCRN",
                                               "COM1", "COM2", "COM3", "COM4", "LPT1",   "LPT2",
                                               "LPT3"};
    return std::any_of(std::begin(RESERVED), std::end(RESERVED),
                       [&](const char* r) { return base == r; });
}

// These predicates are handed to get_in_mode to choose which modes a statement accepts.
bool sequential_output(const OpenFile& f) {
    return f.mode == FileMode::Output || f.mode == FileMode::Append;
}
bool sequential_input(const OpenFile& f) { return f.mode == FileMode::Input; }
bool random_access(const OpenFile& f) { return f.mode == FileMode::Random; }

// The column is 1-based and names the next one to be written: from column 1, "AB\nC" passes 2 and
// 3, goes back to 1 at the LF and ends at 2.
void advance_column(int& column, const std::string& text) {
    for (char c : text) column = (c == '\r' || c == '\n') ? 1 : column + 1;
}

// The error_code form throws nothing; a missing or unreadable folder reads as false.
bool directory_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

// Only the errno values listed have their own program error; any other, 0 included, gives the
// fallback the caller chooses for the operation that failed.
int file_error_for_errno(int error_number, int fallback) {
    switch (error_number) {
        case ENOENT: return ERR_FILE_NOT_FOUND;
        case ENOTDIR: return ERR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return ERR_PERMISSION_DENIED;
        case EISDIR: return ERR_PATH_FILE_ACCESS;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERR_DISK_FULL;
        case EMFILE:
        case ENFILE: return ERR_TOO_MANY_FILES;
        case ENAMETOOLONG: return ERR_BAD_FILE_NAME;
        case EIO: return ERR_DEVICE_IO;
        default: return fallback;
    }
}

Files::Files(Machine& machine) : machine_(machine) {}

// Devices have no handle. Host files are closed here without flushing checks, and no error is
// raised.
Files::~Files() {
    for (auto& [number, file] : open_)
        if (file->handle) std::fclose(file->handle);
}

// Always false, so callers can end with `return fail(code)`.
bool Files::fail(int code) {
    machine_.raise(code);
    return false;
}

// A fault set for this operation is raised here, so the caller only returns its failure and raises
// nothing more.
bool Files::injected_fault(FileOperation operation) {
    const int code = faults_.check(operation);
    if (code != 0) fail(code);
    return code != 0;
}

// ---- names -------------------------------------------------------------------------------------

bool Files::valid_name(const std::string& name) {
    // Control bytes, DEL and the path and wildcard characters are refused, so a valid name always
    // stays a single entry of the working directory.
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                                      std::string_view::npos)
            return false;
    if (name.front() == '.') return false;  // no base name ("." and ".." included)
    return !reserved_device_name(name);
}

// The lookup tries the exact name, then its upper-case form, then a scan. It returns a path even
// when no file exists, and an empty string only for an invalid name.
std::string Files::resolve(const std::string& name) const {
    if (!valid_name(name)) return "";
    fs::path dir(machine_.working_dir());
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return (dir / name).string();
    std::string upper = upper_ascii(name);
    if (fs::exists(dir / upper, ec)) return (dir / upper).string();
    // A case-sensitive file system: the one entry whose name differs only in case.
    std::string match;
    int matches = 0;
    // An error while reading the folder ends the scan quietly; with no match found, the upper-case
    // path is used.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (same_name_ignoring_case(entry, name)) {
            match = entry;
            ++matches;
        }
    }
    // With "Data.Txt" alone in the folder, "data.txt" resolves to it. With both "Data.txt" and
    // "dATA.txt", the two matches leave the name ambiguous, and "DATA.TXT" is returned, which is
    // also the name a new file gets.
    return (dir / (matches == 1 ? match : upper)).string();
}

// Only a regular file counts, so a folder under the name reads as absent.
bool Files::exists(const std::string& name) const {
    std::string path = resolve(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// ---- opening and closing -----------------------------------------------------------------------

bool Files::is_open(int number) const { return open_.count(number) > 0; }

OpenFile* Files::find(int number) {
    auto it = open_.find(number);
    return it == open_.end() ? nullptr : it->second.get();
}

// Like find, but a number with nothing open also raises ERR_BAD_FILE_NUMBER.
OpenFile* Files::get(int number) {
    OpenFile* file = find(number);
    if (!file) fail(ERR_BAD_FILE_NUMBER);
    return file;
}

// A null result means an error was already raised: either the number or the mode was wrong.
OpenFile* Files::get_in_mode(int number, bool (*mode_ok)(const OpenFile&)) {
    OpenFile* file = get(number);
    if (file && !mode_ok(*file)) {
        fail(ERR_BAD_FILE_MODE);
        return nullptr;
    }
    return file;
}

// A file open for output under one number may not be opened again under another, and no file may
// be opened for output while it is open at all.
bool Files::shared_conflict(const std::string& host_path, FileMode mode) const {
    // With file 1 open for Input, opening it for Output as #2 conflicts, but opening it as Random
    // as #2 does not. Input and Random opens of one file may coexist.
    bool writing = mode == FileMode::Output || mode == FileMode::Append;
    for (const auto& [number, file] : open_)
        if (file->host_path == host_path && (writing || sequential_output(*file))) return true;
    return false;
}

std::FILE* Files::open_host_file(const std::string& path, FileMode mode, bool& read_only) {
    // Set first, so every return leaves it defined.
    read_only = false;
    switch (mode) {
        case FileMode::Input: return std::fopen(path.c_str(), "rb");
        case FileMode::Output: return std::fopen(path.c_str(), "wb");
        case FileMode::Append: return std::fopen(path.c_str(), "ab");
        case FileMode::Random: break;
    }
    // Random access: open for reading and writing, creating a missing file empty. A file the user
    // may only read (a supplied word file) is still opened for reading.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // The read-only retry follows only permission errors. If the retry also fails, errno is put
    // back to the first error, so the report is about the read-write open.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        int saved = errno;
        fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            errno = saved;
            return nullptr;
        }
        read_only = true;
    }
    if (fd < 0) return nullptr;
    // The stdio mode matches the flags the descriptor was opened with. When fdopen fails, the
    // descriptor is closed here, because no FILE owns it.
    std::FILE* handle = ::fdopen(fd, read_only ? "rb" : "r+b");
    if (!handle) ::close(fd);
    return handle;
}

bool Files::open(const std::string& name, FileMode mode, int number, int record_length) {
    // The checks run in order: the number, whether it is already open, the record length (Random
    // only), then the device or the name. So a bad number is reported ahead of a bad name.
    if (number < 1 || number > MAX_FILE_NUMBER) return fail(ERR_BAD_FILE_NUMBER);
    if (is_open(number)) return fail(ERR_FILE_ALREADY_OPEN);
    if (mode == FileMode::Random && (record_length < 1 || record_length > MAX_RECORD_LENGTH))
        return fail(ERR_ILLEGAL_FUNCTION_CALL);

    auto file = std::make_unique<OpenFile>();
    file->name = name;
    file->mode = mode;
    file->device = device_of(name);
    // A device entry gets no host path and no handle. The other functions test for both before
    // touching the host.
    if (file->device != OpenFile::Device::None) {
        if (mode != FileMode::Output && mode != FileMode::Append) return fail(ERR_BAD_FILE_MODE);
        open_[number] = std::move(file);
        return true;
    }

    file->host_path = resolve(name);
    if (file->host_path.empty()) return fail(ERR_BAD_FILE_NAME);
    if (shared_conflict(file->host_path, mode)) return fail(ERR_FILE_ALREADY_OPEN);
    if (injected_fault(FileOperation::Open)) return false;
    file->handle = open_host_file(file->host_path, mode, file->read_only);
    // An injected fault can make a Random file read-only even when it opened for writing, so
    // put_record then refuses it.
    if (mode == FileMode::Random && faults_.opens_read_only()) file->read_only = true;
    if (!file->handle) {
        int code = file_error_for_errno(errno, ERR_PATH_FILE_ACCESS);
        // A missing entry turns into "path not found" when the working folder is gone. Output,
        // Append and Random all create the file, so for them a missing entry can only be a missing
        // folder in the path.
        if (code == ERR_FILE_NOT_FOUND && !directory_exists(machine_.working_dir()))
            code = ERR_PATH_NOT_FOUND;
        if (code == ERR_FILE_NOT_FOUND && mode != FileMode::Input) code = ERR_PATH_NOT_FOUND;
        return fail(code);
    }
    struct stat info {};
    // The type is tested after the open, on the descriptor itself, so it is the file actually
    // opened that is judged.
    if (::fstat(::fileno(file->handle), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file->handle);  // a directory or a device of the host is no file of ours
        return fail(ERR_PATH_FILE_ACCESS);
    }
    if (mode == FileMode::Random) {
        file->record_length = record_length;
        // The record buffer starts as record_length NUL bytes. The fields are views into it.
        file->record.assign(static_cast<size_t>(record_length), '\0');
    }
    open_[number] = std::move(file);
    return true;
}

void Files::close(int number) {
    auto it = open_.find(number);
    if (it == open_.end()) return;
    // The entry is removed before flushing, so the number is free even when the close reports an
    // error.
    std::unique_ptr<OpenFile> file = std::move(it->second);
    open_.erase(it);
    if (!file->handle) return;
    // With an injected fault the handle is still closed, and the fault is the only error raised.
    if (injected_fault(FileOperation::Close)) {
        std::fclose(file->handle);
        return;
    }
    bool flushed = std::fflush(file->handle) == 0;
    // errno is kept after fflush, because fclose may change it. If fclose fails, its own errno is
    // reported instead.
    int error_number = errno;
    bool closed = std::fclose(file->handle) == 0;
    if (!closed) error_number = errno;
    if (!flushed || !closed) fail(file_error_for_errno(error_number, ERR_DEVICE_IO));
}

// close erases the entry, so the first entry is taken anew each time. An error on one file does
// not stop the others from closing.
void Files::close_all() {
    while (!open_.empty()) close(open_.begin()->first);
}

// ---- random access -----------------------------------------------------------------------------

FileField Files::field_add(int number, int width) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return {};
    // Fields are laid end to end. With a record length of 20, widths 8 and 12 get offsets 0 and 8,
    // and a further field of 1 fails with ERR_FIELD_OVERFLOW. A failed call returns a default
    // FileField.
    if (width < 0 || file->fields_end + width > file->record_length) {
        fail(ERR_FIELD_OVERFLOW);
        return {};
    }
    FileField field(number, file->fields_end, width);
    file->fields_end += width;
    return field;
}

FileField Files::field_at(int number, int offset, int width) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return {};
    // An explicit offset leaves fields_end alone, so these fields may overlap the ones field_add
    // made.
    if (offset < 0 || width < 0 || offset + width > file->record_length) {
        fail(ERR_FIELD_OVERFLOW);
        return {};
    }
    return FileField(number, offset, width);
}

namespace {
// Byte position of a 1-based record, or -1 when the record number is unusable.
off_t record_position(long record, int record_length) {
    if (record < 1) return -1;
    // Record 1 starts at byte 0. Record 3 of length 128 starts at byte 256.
    long long position = (static_cast<long long>(record) - 1) * record_length;
    // Positions that fail the division check, or that lie beyond 2^40 bytes, are refused as a bad
    // record number.
    if (position / record_length != record - 1 || position > (1LL << 40)) return -1;
    return static_cast<off_t>(position);
}
}  // namespace

bool Files::get_record(int number, long record) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return false;
    off_t position = record_position(record, file->record_length);
    if (position < 0) return fail(ERR_BAD_RECORD_NUMBER);
    if (injected_fault(FileOperation::Read)) return false;
    if (::fseeko(file->handle, position, SEEK_SET) != 0) return fail(ERR_DEVICE_IO);
    // Reading record 3 of length 128 from a 300-byte file starts at 256 and gets 44 bytes. The
    // other 84 become NUL, and short_read is set, which eof reports for Random files.
    size_t got = std::fread(file->record.data(), 1, file->record.size(), file->handle);
    if (std::ferror(file->handle)) {
        std::clearerr(file->handle);
        return fail(ERR_DEVICE_IO);
    }
    // Past the end of the file the record reads as NUL bytes, without an error.
    std::fill(file->record.begin() + static_cast<long>(got), file->record.end(), '\0');
    file->short_read = got < file->record.size();
    return true;
}

bool Files::put_record(int number, long record) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return false;
    off_t position = record_position(record, file->record_length);
    if (position < 0) return fail(ERR_BAD_RECORD_NUMBER);
    // The read-only test comes before the injected fault, so writing to a read-only file always
    // gives ERR_PERMISSION_DENIED.
    if (file->read_only) return fail(ERR_PERMISSION_DENIED);
    if (injected_fault(FileOperation::Write)) return false;
    if (::fseeko(file->handle, position, SEEK_SET) != 0) return fail(ERR_DEVICE_IO);
    // With errno cleared, a short write that sets no errno maps through the fallback to
    // ERR_DEVICE_IO.
    errno = 0;
    bool written = std::fwrite(file->record.data(), 1, file->record.size(), file->handle) ==
                       file->record.size() &&
                   std::fflush(file->handle) == 0;
    if (!written) {
        int error_number = errno;
        std::clearerr(file->handle);
        return fail(file_error_for_errno(error_number, ERR_DEVICE_IO));
    }
    return true;
}

// ---- sequential output -------------------------------------------------------------------------

bool Files::write_bytes(OpenFile& file, const std::string& bytes, bool new_line) {
    switch (file.device) {
        // The devices end their lines themselves (the screen scrolls its view, the printer
        // starts the next line of its page).
        case OpenFile::Device::Screen:
            machine_.print(bytes, new_line);
            break;
        case OpenFile::Device::Printer:
            machine_.printer().print(bytes, new_line);
            break;
        case OpenFile::Device::None: {
            if (injected_fault(FileOperation::Write)) return false;
            // Lines in host files end with CR LF.
            std::string line = new_line ? bytes + "\r\n" : bytes;
            errno = 0;
            // Flushed at once, so that a full disk is reported by the write that found it.
            bool written = std::fwrite(line.data(), 1, line.size(), file.handle) == line.size() &&
                           std::fflush(file.handle) == 0;
            if (!written) {
                int error_number = errno;
                std::clearerr(file.handle);
                return fail(file_error_for_errno(error_number, ERR_DEVICE_IO));
            }
            break;
        }
    }
    // The column counts only the text itself. A line end sets it back to 1 afterwards.
    advance_column(file.output_column, bytes);
    if (new_line) file.output_column = 1;
    return true;
}

bool Files::print(int number, const std::string& text, bool new_line) {
    OpenFile* file = get_in_mode(number, sequential_output);
    return file && write_bytes(*file, text, new_line);
}

bool Files::tab(int number, int col) {
    OpenFile* file = get_in_mode(number, sequential_output);
    if (!file) return false;
    // The screen keeps its own column, so its tabs go to the machine and output_column is left
    // unchanged.
    if (file->device == OpenFile::Device::Screen) {
        machine_.tab(col);
        return true;
    }
    col = std::max(col, 1);
    // Past that column already: the blanks go on the next line, as on the PC.
    if (file->output_column > col && !write_bytes(*file, "", true)) return false;
    if (file->output_column >= col) return true;
    return write_bytes(*file, std::string(static_cast<size_t>(col - file->output_column), ' '), false);
}

// ---- sequential input --------------------------------------------------------------------------

int Files::peek_input(OpenFile& file) {
    // This looks one byte ahead with ungetc. EOF comes both at the end and after a read error;
    // input_error tells the two apart.
    int c = std::getc(file.handle);
    if (c != EOF) std::ungetc(c, file.handle);
    return c;
}

bool Files::at_input_end(OpenFile& file) {
    int c = peek_input(file);
    return c == EOF || c == END_OF_FILE_MARK;
}

// This clears the stream's error flag, so each read error is raised once.
bool Files::input_error(OpenFile& file) {
    if (!std::ferror(file.handle)) return false;
    std::clearerr(file.handle);
    fail(ERR_DEVICE_IO);
    return true;
}

// CR LF, a lone CR or a lone LF end a line.
void Files::skip_line_end(OpenFile& file) {
    int c = peek_input(file);
    if (c == '\r') {
        std::getc(file.handle);
        c = peek_input(file);
    }
    if (c == '\n') std::getc(file.handle);
}

std::string Files::read_until_delimiter(OpenFile& file, bool stop_at_comma) {
    std::string text;
    for (;;) {
        int c = peek_input(file);
        // The line end is consumed, but the end mark is not, because skip_line_end takes only CR
        // and LF. So a file stays at its end once the mark is reached.
        if (c == EOF || c == END_OF_FILE_MARK || c == '\r' || c == '\n') {
            skip_line_end(file);
            return text;
        }
        std::getc(file.handle);
        // A comma is consumed and ends the item. For "AB,CD\r\n" the first call gives "AB", and
        // the next gives "CD" and consumes the CR LF.
        if (c == ',' && stop_at_comma) return text;
        text += static_cast<char>(c);
    }
}

bool Files::input_text(int number, std::string& out) {
    OpenFile* file = get_in_mode(number, sequential_input);
    if (!file || injected_fault(FileOperation::Read)) return false;
    // At the end, a pending read error is raised as ERR_DEVICE_IO; otherwise the error is
    // ERR_INPUT_PAST_END.
    if (at_input_end(*file)) return input_error(*file) ? false : fail(ERR_INPUT_PAST_END);
    while (peek_input(*file) == ' ' || peek_input(*file) == '\t') std::getc(file->handle);
    if (peek_input(*file) != '"') {
        out = read_until_delimiter(*file, true);
        return !input_error(*file);
    }
    // A quoted item: its text up to the closing quote, commas included; whatever follows the
    // closing quote up to the next comma or line end is dropped.
    std::getc(file->handle);
    std::string text;
    for (int c = peek_input(*file); c != EOF && c != END_OF_FILE_MARK && c != '\r' && c != '\n' && c != '"';
         c = peek_input(*file)) {
        text += static_cast<char>(std::getc(file->handle));
    }
    // For `"a,b" x,y` this gives "a,b", drops " x" with its comma, and leaves "y" for the next
    // call. A quote that never closes gives the text up to the line end, and the line end is
    // consumed.
    if (peek_input(*file) == '"') {
        std::getc(file->handle);
        read_until_delimiter(*file, true);
    } else {
        skip_line_end(*file);
    }
    out = text;
    return !input_error(*file);
}

bool Files::line_input(int number, std::string& out) {
    OpenFile* file = get_in_mode(number, sequential_input);
    if (!file || injected_fault(FileOperation::Read)) return false;
    if (at_input_end(*file)) return input_error(*file) ? false : fail(ERR_INPUT_PAST_END);
    // Commas and quotes stay in the text; only the line end is dropped.
    out = read_until_delimiter(*file, false);
    return !input_error(*file);
}

bool Files::eof(int number) {
    OpenFile* file = get(number);
    if (!file) return true;
    switch (file->mode) {
        case FileMode::Input: return at_input_end(*file);
        // This reflects the last get_record only, and is false before any record is read.
        case FileMode::Random: return file->short_read;
        case FileMode::Output:
        case FileMode::Append: break;
    }
    // A wrong number or an output mode raises an error and still answers true.
    fail(ERR_BAD_FILE_MODE);
    return true;
}

long Files::lof(int number) {
    OpenFile* file = get(number);
    // Devices have no handle, so they report 0 without an error.
    if (!file || !file->handle) return 0;
    struct stat info {};  // output and records are flushed as they are written
    if (::fstat(::fileno(file->handle), &info) != 0) {
        fail(ERR_DEVICE_IO);
        return 0;
    }
    return static_cast<long>(info.st_size);
}

// ---- deleting ----------------------------------------------------------------------------------

bool Files::kill(const std::string& name) {
    std::string path = resolve(name);
    if (path.empty()) return fail(ERR_BAD_FILE_NAME);
    struct stat info {};
    // lstat judges the name itself, so a symbolic link is removed, not its target, and a link
    // leading nowhere can still be removed.
    if (::lstat(path.c_str(), &info) != 0) return fail(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
    if (S_ISDIR(info.st_mode)) return fail(ERR_PATH_FILE_ACCESS);
    // A file open under any number, in any mode, is refused.
    for (const auto& [number, file] : open_)
        if (file->host_path == path) return fail(ERR_FILE_ALREADY_OPEN);
    if (::unlink(path.c_str()) != 0) return fail(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
    return true;
}

// ---- record views ------------------------------------------------------------------------------
// A view whose file was closed reads as empty and takes no writes, as a field variable does once
// its file is closed; the program empties its views when it restarts.

namespace {
// A view finds its file by number on every use. After the file is closed, or the number is opened
// in another mode, it finds nothing; a number opened again as Random leads to that file's record.
std::string* record_of(int number) {
    if (!Machine::has_current()) return nullptr;
    OpenFile* file = Machine::current().files().find(number);
    return file && file->mode == FileMode::Random ? &file->record : nullptr;
}
}  // namespace

std::string FileField::get() const {
    std::string* record = record_of(number_);
    // substr cuts the width at the end of the record.
    if (!record || offset_ >= static_cast<int>(record->size())) return "";
    return record->substr(static_cast<size_t>(offset_), static_cast<size_t>(width_));
}

void FileField::lset(const std::string& text) {
    std::string* record = record_of(number_);
    if (!record || offset_ + width_ > static_cast<int>(record->size())) return;
    // The text is cut or padded with blanks to the width: at width 5, "ABCDEFG" becomes "ABCDE"
    // and "AB" becomes "AB   ". A field that does not fit the record takes nothing.
    std::string value = text.substr(0, static_cast<size_t>(width_));
    value.resize(static_cast<size_t>(width_), ' ');
    record->replace(static_cast<size_t>(offset_), value.size(), value);
}

int16_t FileField::get_int16() const {
    std::string bytes = get();
    // The bytes are read low byte first, with missing bytes as 0. The bytes 34 12 (hex) read as
    // 4660, and a field of width 1 gives only its low byte.
    bytes.resize(2, '\0');
    auto low = static_cast<uint8_t>(bytes[0]);
    auto high = static_cast<uint8_t>(bytes[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void FileField::set_int16(int16_t value) {
    std::string* record = record_of(number_);
    // At most min(width, 2) bytes are written, low byte first. -2 becomes FE FF (hex), and a field
    // of width 1 takes only FE.
    if (!record || offset_ + std::min(width_, 2) > static_cast<int>(record->size())) return;
    auto bits = static_cast<uint16_t>(value);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    record->replace(static_cast<size_t>(offset_), static_cast<size_t>(std::min(width_, 2)), bytes,
                    static_cast<size_t>(std::min(width_, 2)));
}

// ---- the free functions ------------------------------------------------------------------------

namespace {
// Each free function below works on the current machine's Files, so its errors are raised on that
// machine.
Files& files() { return Machine::current().files(); }
}  // namespace

bool file_open(const std::string& name, FileMode mode, int number, int record_length) {
    return files().open(name, mode, number, record_length);
}
void file_close(int number) { files().close(number); }
void file_close_all() { files().close_all(); }
bool file_is_open(int number) { return files().is_open(number); }
FileField file_field_add(int number, int width) { return files().field_add(number, width); }
FileField file_field_at(int number, int offset, int width) { return files().field_at(number, offset, width); }
bool file_get_record(int number, long record) { return files().get_record(number, record); }
bool file_put_record(int number, long record) { return files().put_record(number, record); }
bool file_print(int number, const std::string& text, bool new_line) {
    return files().print(number, text, new_line);
}
bool file_tab(int number, int col) { return files().tab(number, col); }
bool file_input_text(int number, std::string& out) { return files().input_text(number, out); }
bool file_line_input(int number, std::string& out) { return files().line_input(number, out); }
bool file_eof(int number) { return files().eof(number); }
long file_lof(int number) { return files().lof(number); }
bool file_kill(const std::string& name) { return files().kill(name); }
bool file_exists(const std::string& name) { return files().exists(name); }

}  // namespace lm
