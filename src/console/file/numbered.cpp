// Files under file numbers, the record views of random-access files, and the two output devices.
#include "console/file/numbered.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "console/ascii_case.h"
#include "console/file/hold.h"
#include "console/file/io.h"
#include "console/machine.h"
#include "console/text_input.h"

namespace fs = std::filesystem;

namespace lm {
namespace {

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

OpenFile::Device device_of(const std::string& name) {
    std::string upper = upper_ascii(name);
    if (upper == "SCRN:") return OpenFile::Device::Screen;
    if (upper == "LPT1:" || upper == "LPT1" || upper == "PRN" || upper == "PRN:")
        return OpenFile::Device::Printer;
    return OpenFile::Device::None;
}

// DOS names that stand for devices whatever their extension; never files of ours.
bool reserved_device_name(const std::string& name) {
    std::string base = upper_ascii(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr const char* RESERVED[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "SCRN",
                                               "COM1", "COM2", "COM3", "COM4", "LPT1",   "LPT2",
                                               "LPT3"};
    return std::any_of(std::begin(RESERVED), std::end(RESERVED),
                       [&](const char* r) { return base == r; });
}

bool sequential_output(const OpenFile& f) {
    return f.mode == FileMode::Output || f.mode == FileMode::Append;
}
bool sequential_input(const OpenFile& f) { return f.mode == FileMode::Input; }
bool random_access(const OpenFile& f) { return f.mode == FileMode::Random; }

void advance_column(int& column, const std::string& text) {
    for (char c : text) column = (c == '\r' || c == '\n') ? 1 : column + 1;
}

bool directory_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool regular_file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Output writes the new version of the file beside it; the close renames it over the name once it
// is whole, so a failure on the way leaves the old file as it was. A new file costs microseconds
// where emptying the old one in place can wait milliseconds on ext4 (auto_da_alloc) for the
// write-out its last close began. Another name linked to the old file keeps the old bytes. A plain
// file this user may write but cannot replace keeping its owner is written in place instead
// (file/new_version.h). A scratch file is written straight, as it is made.
bool writes_new_version(const OpenFile& file) {
    return !file.new_version.beside.path.empty() || file.new_version.in_place;
}

const char* stdio_mode(FileMode mode, bool read_only) {
    switch (mode) {
        case FileMode::Input: return "rb";
        case FileMode::Output: return "wb";
        case FileMode::Append: return "ab";
        case FileMode::Random: break;
    }
    return read_only ? "rb" : "r+b";
}

}  // namespace

int open_regular_file(const std::string& path, int flags, mode_t permissions) {
    const int fd =
        retry_interrupted([&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, permissions); });
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        int error_number = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = error_number;
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        int error_number = errno;
        ::close(fd);
        errno = error_number;
        return -1;
    }
    return fd;
}

int open_regular_file_unfollowed(const std::string& path, int flags, mode_t permissions) {
    return open_regular_file(path, flags | O_NOFOLLOW, permissions);
}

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
        case EDQUOT: return ERR_DISK_FULL;
        case EFBIG: return ERR_FILE_TOO_LARGE;
        case EMFILE:
        case ENFILE: return ERR_TOO_MANY_FILES;
        case ENAMETOOLONG: return ERR_BAD_FILE_NAME;
        case EIO: return ERR_DEVICE_IO;
        default: return fallback;
    }
}

Files::Files(Machine& machine) : machine_(machine) {}

Files::~Files() {
    // Past the last chance to report anything: an output file left open was never finished.
    for (auto& [number, file] : open_) close_quietly(*file);
    remove_every_scratch();
    release_folder();
}

bool Files::fail(int code) {
    machine_.raise(code);
    return false;
}

bool Files::injected_fault(FileOperation operation) {
    const int code = faults_.check(operation);
    if (code != 0) fail(code);
    return code != 0;
}

// ---- names -------------------------------------------------------------------------------------

bool Files::valid_name(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                                      std::string_view::npos)
            return false;
    if (name.front() == '.') return false;  // no base name ("." and ".." included)
    return !reserved_device_name(name);
}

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
    std::vector<std::string> entries;
    read_folder_names(dir.string(), entries);  // entries that could not be read match nothing
    for (const std::string& entry : entries) {
        if (same_name_ignoring_case(entry, name)) {
            match = entry;
            ++matches;
        }
    }
    return (dir / (matches == 1 ? match : upper)).string();
}

std::string Files::resolve_existing(const std::string& name) const {
    if (!valid_name(name)) return "";
    fs::path dir(machine_.working_dir());
    std::string upper = upper_ascii(name);
    if (regular_file_exists(dir / name)) return (dir / name).string();
    if (regular_file_exists(dir / upper)) return (dir / upper).string();
    std::set<std::string> matches;  // in byte order
    std::vector<std::string> entries;
    read_folder_names(dir.string(), entries);
    for (const std::string& entry : entries)
        if (same_name_ignoring_case(entry, name)) matches.insert(entry);
    for (const std::string& match : matches)
        if (regular_file_exists(dir / match)) return (dir / match).string();
    return resolve(name);
}

bool Files::exists(const std::string& name) const {
    std::string path = resolve_existing(name);
    return !path.empty() && regular_file_exists(path);
}

// ---- files of records made under a name (file/update.h) ----

void Files::note_file_made(const std::string& path, const struct stat& made, std::optional<std::string> link_target) {
    files_made_[path] = FileMade{made.st_dev, made.st_ino, std::move(link_target)};
}

std::optional<std::string> Files::link_replaced_by(const std::string& path, const struct stat& file) const {
    const auto found = files_made_.find(path);
    if (found == files_made_.end() || found->second.device != file.st_dev || found->second.inode != file.st_ino)
        return std::nullopt;
    return found->second.link_target;
}

// ---- opening and closing -----------------------------------------------------------------------

bool Files::is_open(int number) const { return open_.count(number) > 0; }

OpenFile* Files::find(int number) {
    auto it = open_.find(number);
    return it == open_.end() ? nullptr : it->second.get();
}

OpenFile* Files::get(int number) {
    OpenFile* file = find(number);
    if (!file) fail(ERR_BAD_FILE_NUMBER);
    return file;
}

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
    bool writing = mode == FileMode::Output || mode == FileMode::Append;
    for (const auto& [number, file] : open_)
        if (file->host_path == host_path && (writing || sequential_output(*file))) return true;
    return false;
}

std::FILE* Files::open_host_file(OpenFile& file, bool follow_links) {
    const std::string& path = file.host_path;
    const int no_follow = follow_links ? 0 : O_NOFOLLOW;
    file.read_only = false;
    int fd = -1;
    switch (file.mode) {
        case FileMode::Input:
            // A scratch file of ours is read back only as we made it, never through a link put
            // in its place.
            fd = open_regular_file(path, O_RDONLY | (scratch_files_.count(path) > 0 ? O_NOFOLLOW : no_follow));
            break;
        case FileMode::Output:
            file.new_version.filler = Filler::BlankLines;  // white space in a text or a web page
            fd = open_new_version(path, file.new_version);
            break;
        case FileMode::Append: fd = open_regular_file(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW); break;
        case FileMode::Random: {
            // Open for reading and writing, creating a missing file empty (exclusively, so a
            // dangling link never creates its target). A file the user may only read (a supplied
            // word file) is still opened for reading.
            fd = open_regular_file(path, O_RDWR | no_follow);
            if (fd < 0 && errno == ENOENT) fd = open_regular_file(path, O_RDWR | O_CREAT | O_EXCL);
            if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
                int saved = errno;
                fd = open_regular_file(path, O_RDONLY | no_follow);
                if (fd < 0) errno = saved;
                file.read_only = fd >= 0;
            }
            break;
        }
    }
    if (fd < 0) return nullptr;
    std::FILE* handle = ::fdopen(fd, stdio_mode(file.mode, file.read_only));
    if (!handle) {
        const int error_number = errno;
        ::close(fd);
        finish_replacement(file, false);
        errno = error_number;
    }
    return handle;
}

// The new version of an output file goes in place under the name when it is whole, and is
// removed otherwise. Returns false (errno set) only when a whole version could not be put in
// place; it is then removed too, and the old file stays.
bool Files::finish_replacement(OpenFile& file, bool whole) {
    if (file.new_version.beside.path.empty()) return true;
    if (whole && rename_file_made_beside(file.new_version, file.host_path)) return true;
    const int error_number = errno;
    drop_new_version(file.new_version);
    errno = error_number;
    return !whole;
}

// Every byte printed to an output file goes to the disk. A new version, or a file written in
// place, is finished as every file written whole is: on a power cut after its rename the name must
// not lead to a file whose bytes never reached the disk (empty, where the old file was whole).
// False with errno set.
bool Files::write_out(OpenFile& file) {
    const int fd = ::fileno(file.handle);
    if (std::fflush(file.handle) != 0) return false;
    if (!writes_new_version(file)) return file.output.flush(fd);
    if (!write_new_version(fd, file.new_version, file.output.held())) return false;
    file.output.clear();
    return true;
}

// Closes without reporting anything and without putting a new version in place. A file written
// straight (a scratch file) still gets what is held; a file written in place gets none of it, so
// one that nothing went to yet stays as it was.
void Files::close_quietly(OpenFile& file) {
    if (!file.handle) return;
    if (!writes_new_version(file)) file.output.flush(::fileno(file.handle));
    std::fclose(file.handle);
    file.handle = nullptr;
    finish_replacement(file, false);
}

// The open file of that number, no longer counted as open; nullptr when there is none.
std::unique_ptr<OpenFile> Files::take_open(int number) {
    auto it = open_.find(number);
    if (it == open_.end()) return nullptr;
    std::unique_ptr<OpenFile> file = std::move(it->second);
    open_.erase(it);
    return file;
}

bool Files::open(const std::string& name, FileMode mode, int number, int record_length, bool follow_links) {
    if (number < 1 || number > MAX_FILE_NUMBER) return fail(ERR_BAD_FILE_NUMBER);
    if (is_open(number)) return fail(ERR_FILE_ALREADY_OPEN);
    if (mode == FileMode::Random && (record_length < 1 || record_length > MAX_RECORD_LENGTH))
        return fail(ERR_ILLEGAL_FUNCTION_CALL);

    auto file = std::make_unique<OpenFile>();
    file->name = name;
    file->mode = mode;
    file->device = device_of(name);
    if (file->device != OpenFile::Device::None) {
        if (mode != FileMode::Output && mode != FileMode::Append) return fail(ERR_BAD_FILE_MODE);
        open_[number] = std::move(file);
        return true;
    }

    bool existing = mode == FileMode::Input || mode == FileMode::Random;
    file->host_path = existing ? resolve_existing(name) : resolve(name);
    if (file->host_path.empty()) return fail(ERR_BAD_FILE_NAME);
    if (shared_conflict(file->host_path, mode)) return fail(ERR_FILE_ALREADY_OPEN);
    if (injected_fault(FileOperation::Open)) return false;
    file->handle = open_host_file(*file, follow_links);
    if (mode == FileMode::Random && faults_.opens_read_only()) file->read_only = true;
    return adopt_handle(std::move(file), number, record_length);
}

// Files the open: its handle, or the error of the failed open (errno).
bool Files::adopt_handle(std::unique_ptr<OpenFile> file, int number, int record_length) {
    if (!file->handle) {
        int code = file_error_for_errno(errno, ERR_PATH_FILE_ACCESS);
        if (code == ERR_FILE_NOT_FOUND && !directory_exists(machine_.working_dir()))
            code = ERR_PATH_NOT_FOUND;
        if (code == ERR_FILE_NOT_FOUND && file->mode != FileMode::Input) code = ERR_PATH_NOT_FOUND;
        return fail(code);
    }
    if (file->mode == FileMode::Random) {
        file->record_length = record_length;
        file->record.assign(static_cast<size_t>(record_length), '\0');
    }
    open_[number] = std::move(file);
    return true;
}

// ---- scratch files -----------------------------------------------------------------------------

namespace {

// Clears the name for a new scratch file: whatever lies there but a folder goes (a stale copy, a
// link, a pipe). Every copy uses the same names, so only the copy holding the folder does this.
// False, errno set, when it cannot go.
bool clear_scratch_name(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return true;
    return retry_interrupted([&] { return ::unlink(path.c_str()); }) == 0 || errno == ENOENT;
}

}  // namespace

std::string Files::scratch_path(const std::string& name) const {
    return (fs::path(machine_.working_dir()) / name).string();
}

int Files::create_scratch(const std::string& name) {
    if (!valid_name(name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const std::string path = scratch_path(name);
    disown_scratch(path);  // one made here before goes with what lies under the name
    if (!clear_scratch_name(path)) return -1;
    // A link put under the name after it was cleared is never written through.
    const int fd = open_regular_file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0) return -1;
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    scratch_files_[path] = kept >= 0 ? kept : fd;
    if (kept >= 0) return fd;
    const int error_number = errno;
    remove_scratch_paths({path});  // with the descriptor of the file made, which it closes
    errno = error_number;
    return -1;
}

bool Files::scratch_name_usable(const std::string& name) {
    if (!valid_name(name)) return true;  // the creation reports it
    const std::string path = scratch_path(name);
    if (clear_scratch_name(path)) {
        disown_scratch(path);
        return true;
    }
    // A folder that cannot be written, or a file system that is read-only, fails the creation,
    // which reports it; a file this user may not remove from a folder that can be written (the
    // sticky bit) only keeps this copy off the name.
    return errno != EPERM;
}

void Files::disown_scratch(const std::string& path) {
    const auto made = scratch_files_.find(path);
    if (made == scratch_files_.end()) return;
    ::close(made->second);
    scratch_files_.erase(made);
}

// The one way a scratch file of this copy's goes. The name goes only while the folder is held
// (taken for this, and let go again, when it was not held: the copy holding it may be making its
// own file under the name) and only while it still leads to the file made here, whose descriptor,
// kept open since, keeps its identity from passing to another file. A file another copy put under
// the name stays. When the folder cannot be had (another copy keeps it past the wait), this copy's
// file stays too, for the next copy that holds the folder to clear.
void Files::remove_scratch_paths(const std::vector<std::string>& paths) {
    const bool held_before = folder_hold_fd_ >= 0;
    const bool held = held_before || take_folder_hold(true, false) == FileHold::Held;
    for (const std::string& path : paths) {
        const auto made = scratch_files_.find(path);
        if (made == scratch_files_.end()) continue;
        if (held && name_leads_to(path, made->second)) (void)retry_interrupted([&] { return ::unlink(path.c_str()); });
        disown_scratch(path);
    }
    if (held && !held_before) release_folder();
}

void Files::remove_scratch_quietly(const std::string& name) { remove_scratch_paths({scratch_path(name)}); }

void Files::remove_every_scratch() {
    if (scratch_files_.empty()) return;
    std::vector<std::string> paths;
    for (const auto& [path, descriptor] : scratch_files_) paths.push_back(path);
    remove_scratch_paths(paths);
}

bool Files::remove_scratch(const std::string& name) {
    const std::string path = resolve(name);
    if (path.empty()) return fail(ERR_BAD_FILE_NAME);
    for (const auto& [number, file] : open_)
        if (file->host_path == path) return fail(ERR_FILE_ALREADY_OPEN);
    if (injected_fault(FileOperation::Remove)) return false;
    remove_scratch_paths({path});
    return true;
}

bool Files::open_scratch(const std::string& name, int number) {
    if (number < 1 || number > MAX_FILE_NUMBER) return fail(ERR_BAD_FILE_NUMBER);
    if (is_open(number)) return fail(ERR_FILE_ALREADY_OPEN);
    if (!valid_name(name)) return fail(ERR_BAD_FILE_NAME);
    if (injected_fault(FileOperation::Open)) return false;
    auto file = std::make_unique<OpenFile>();
    file->name = name;
    file->mode = FileMode::Output;
    int fd = create_scratch(name);
    if (fd >= 0) {
        file->host_path = scratch_path(name);
        file->handle = ::fdopen(fd, "wb");
        if (!file->handle) {
            int error_number = errno;
            ::close(fd);
            remove_scratch_quietly(name);
            errno = error_number;
        }
    }
    return adopt_handle(std::move(file), number, 0);
}

void Files::close(int number) {
    std::unique_ptr<OpenFile> file = take_open(number);
    if (!file || !file->handle) return;
    note_old_bytes_replaced(false);
    if (injected_fault(FileOperation::Close)) {
        std::fclose(file->handle);
        finish_replacement(*file, false);
        return;
    }
    // The held output goes out first: a disk that is full now is reported by this close. A file
    // written in place after a print whose bytes were dropped (reported then) keeps its old bytes
    // rather than take a version with a gap.
    const bool keep_old_bytes = file->new_version.in_place && file->bytes_dropped;
    const bool flushed = keep_old_bytes || write_out(*file);
    int error_number = errno;
    const bool closed = close_stream(file->handle);
    if (!closed) error_number = errno;
    if (!flushed || !closed) {
        note_failed_version(file->new_version);
        finish_replacement(*file, false);
        fail(file_error_for_errno(error_number, ERR_DEVICE_IO));
        return;
    }
    // A print whose bytes were dropped was reported then; such a file is not whole.
    if (!finish_replacement(*file, !file->bytes_dropped))
        fail(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
}

void Files::abandon(int number) {
    if (std::unique_ptr<OpenFile> file = take_open(number)) close_quietly(*file);
}

void Files::close_all() {
    // An output file still open here was left half way (a restart, the end of the run): its new
    // version is not known to be whole, so the old file stays.
    while (!open_.empty()) {
        const int number = open_.begin()->first;
        const OpenFile& file = *open_.begin()->second;
        if (!writes_new_version(file))
            close(number);
        else
            abandon(number);
    }
    remove_every_scratch();  // a run abandoned halfway (a restart, the end) leaves none behind
    release_folder();
}

// ---- random access -----------------------------------------------------------------------------

FileField Files::field_add(int number, int width) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return {};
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
    long long position = (static_cast<long long>(record) - 1) * record_length;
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
    // Records read one after another come from the stream's buffer: a seek would empty it.
    // (Every write is flushed, so reading on without a seek is allowed after one.)
    if (::ftello(file->handle) != position && ::fseeko(file->handle, position, SEEK_SET) != 0)
        return fail(ERR_DEVICE_IO);
    const size_t got = read_stream(file->handle, file->record.data(), file->record.size());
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
    return put_bytes_at_record(*file, record, file->record);
}

bool Files::put_records(int number, long first_record, const std::string& records) {
    OpenFile* file = get_in_mode(number, random_access);
    if (!file) return false;
    if (records.empty() || records.size() % static_cast<size_t>(file->record_length) != 0)
        return fail(ERR_FIELD_OVERFLOW);
    return put_bytes_at_record(*file, first_record, records);
}

bool Files::put_bytes_at_record(OpenFile& file, long record, const std::string& bytes) {
    off_t position = record_position(record, file.record_length);
    if (position < 0) return fail(ERR_BAD_RECORD_NUMBER);
    if (file.read_only) return fail(ERR_PERMISSION_DENIED);
    if (injected_fault(FileOperation::Write)) return false;
    // What the stream read ahead may be about to change under it: it is dropped first, so the next
    // read comes from the file.
    if (std::fflush(file.handle) != 0) {
        std::clearerr(file.handle);
        return fail(ERR_DEVICE_IO);
    }
    return write_whole_at(::fileno(file.handle), bytes, position);
}

// The bytes go to the file in one write call, so a program killed before or after it leaves them
// all as they were or all new, never part of each (a kill that lands while the kernel copies
// them, or a power failure, may still cut them short). Only a disk that takes part of them (a
// full one) makes a second call, which then reports the cause; what that write added past the
// old end of the file goes again, so the file is as long as it was. A write that would end past
// the file-size limit is refused before any of it is written.
bool Files::write_whole_at(int descriptor, const std::string& bytes, off_t position) {
    const off_t end = position + static_cast<off_t>(bytes.size());
    if (past_file_size_limit(end)) return fail(ERR_FILE_TOO_LARGE);
    struct stat before {};
    const off_t old_length = ::fstat(descriptor, &before) == 0 ? before.st_size : end;
    size_t done = 0;
    if (write_all(descriptor, bytes, done, position)) return true;
    const int error_number = errno;
    if (end > old_length) (void)retry_interrupted([&] { return ::ftruncate(descriptor, old_length); });
    return fail(file_error_for_errno(error_number, ERR_DEVICE_IO));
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
            if (injected_fault(FileOperation::Write)) {
                file.bytes_dropped = true;
                return false;
            }
            // Held until the buffer fills or the file is closed: a full disk is reported by the
            // print that filled the buffer, or else by the close. A file written in place holds
            // every byte until the close, which sets room aside for them before an old byte goes.
            const std::string text = new_line ? bytes + "\r\n" : bytes;
            errno = 0;
            if (file.new_version.in_place)
                file.output.hold(text);
            else if (!file.output.add(::fileno(file.handle), text))
                return fail(file_error_for_errno(errno, ERR_DEVICE_IO));
            break;
        }
    }
    advance_column(file.output_column, bytes);
    if (new_line) file.output_column = 1;
    return true;
}

bool Files::flush_output(OpenFile& file) {
    if (!file.handle || file.output.empty()) return true;
    errno = 0;
    if (file.output.flush(::fileno(file.handle))) return true;
    return fail(file_error_for_errno(errno, ERR_DEVICE_IO));
}

std::string Files::flush_output_to(const std::string& host_path) {
    for (auto& [number, file] : open_) {
        if (file->host_path != host_path || !sequential_output(*file)) continue;
        flush_output(*file);
        if (!file->new_version.beside.path.empty()) return file->new_version.beside.path;
    }
    return host_path;
}

bool Files::print(int number, const std::string& text, bool new_line) {
    OpenFile* file = get_in_mode(number, sequential_output);
    return file && write_bytes(*file, text, new_line);
}

bool Files::tab(int number, int col) {
    OpenFile* file = get_in_mode(number, sequential_output);
    if (!file) return false;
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

namespace {
// An input file as a source of the text input rules.
struct FileBytes {
    std::FILE* handle;
    int peek() {
        const int c = next_stream_byte(handle);
        if (c != EOF) std::ungetc(c, handle);
        return c;
    }
    void next() { next_stream_byte(handle); }
};
}  // namespace

bool Files::input_error(OpenFile& file) {
    if (!std::ferror(file.handle)) return false;
    std::clearerr(file.handle);
    fail(ERR_DEVICE_IO);
    return true;
}

bool Files::input_text(int number, std::string& out) {
    OpenFile* file = get_in_mode(number, sequential_input);
    if (!file || injected_fault(FileOperation::Read)) return false;
    FileBytes in{file->handle};
    if (text_at_end(in)) return input_error(*file) ? false : fail(ERR_INPUT_PAST_END);
    out = text_read_item(in);
    return !input_error(*file);
}

bool Files::line_input(int number, std::string& out) {
    OpenFile* file = get_in_mode(number, sequential_input);
    if (!file || injected_fault(FileOperation::Read)) return false;
    FileBytes in{file->handle};
    if (text_at_end(in)) return input_error(*file) ? false : fail(ERR_INPUT_PAST_END);
    out = text_read_line(in);
    return !input_error(*file);
}

bool Files::eof(int number) {
    OpenFile* file = get(number);
    if (!file) return true;
    switch (file->mode) {
        case FileMode::Input: {
            FileBytes in{file->handle};
            return text_at_end(in);
        }
        case FileMode::Random: return file->short_read;
        case FileMode::Output:
        case FileMode::Append: break;
    }
    fail(ERR_BAD_FILE_MODE);
    return true;
}

long Files::lof(int number) {
    OpenFile* file = get(number);
    if (!file || !file->handle) return 0;
    flush_output(*file);  // the length counts every byte printed so far; records are written through
    struct stat info {};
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
    // An open file cannot be deleted, even an output file whose name is not on the disk yet.
    for (const auto& [number, file] : open_)
        if (file->host_path == path) return fail(ERR_FILE_ALREADY_OPEN);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return fail(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
    if (S_ISDIR(info.st_mode)) return fail(ERR_PATH_FILE_ACCESS);
    if (injected_fault(FileOperation::Remove)) return false;
    if (retry_interrupted([&] { return ::unlink(path.c_str()); }) != 0)
        return fail(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
    disown_scratch(path);
    return true;
}

// ---- record views ------------------------------------------------------------------------------
// A view whose file was closed reads as empty and takes no writes, as a field variable does once
// its file is closed; the program empties its views when it restarts.

namespace {
std::string* record_of(int number) {
    if (!Machine::has_current()) return nullptr;
    OpenFile* file = Machine::current().files().find(number);
    return file && file->mode == FileMode::Random ? &file->record : nullptr;
}
}  // namespace

std::string FileField::get() const {
    std::string* record = record_of(number_);
    if (!record || offset_ >= static_cast<int>(record->size())) return "";
    return record->substr(static_cast<size_t>(offset_), static_cast<size_t>(width_));
}

void FileField::lset(const std::string& text) {
    std::string* record = record_of(number_);
    if (!record || offset_ + width_ > static_cast<int>(record->size())) return;
    std::string value = text.substr(0, static_cast<size_t>(width_));
    value.resize(static_cast<size_t>(width_), ' ');
    record->replace(static_cast<size_t>(offset_), value.size(), value);
}

int16_t FileField::get_int16() const {
    std::string bytes = get();
    bytes.resize(2, '\0');
    auto low = static_cast<uint8_t>(bytes[0]);
    auto high = static_cast<uint8_t>(bytes[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void FileField::set_int16(int16_t value) {
    std::string* record = record_of(number_);
    if (!record || offset_ + std::min(width_, 2) > static_cast<int>(record->size())) return;
    auto bits = static_cast<uint16_t>(value);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    record->replace(static_cast<size_t>(offset_), static_cast<size_t>(std::min(width_, 2)), bytes,
                    static_cast<size_t>(std::min(width_, 2)));
}

// ---- the free functions ------------------------------------------------------------------------

namespace {
Files& files() { return Machine::current().files(); }
}  // namespace

bool file_open(const std::string& name, FileMode mode, int number, int record_length) {
    return files().open(name, mode, number, record_length);
}
void file_close(int number) { files().close(number); }
void file_abandon(int number) { files().abandon(number); }
bool file_old_bytes_replaced() { return files().old_bytes_replaced(); }
bool file_new_bytes_whole() { return files().new_bytes_whole(); }
bool file_open_own(const std::string& name, FileMode mode, int number, int record_length) {
    return files().open(name, mode, number, record_length, false);
}
void file_close_all() { files().close_all(); }
bool file_is_open(int number) { return files().is_open(number); }
FileField file_field_add(int number, int width) { return files().field_add(number, width); }
FileField file_field_at(int number, int offset, int width) { return files().field_at(number, offset, width); }
bool file_get_record(int number, long record) { return files().get_record(number, record); }
bool file_put_record(int number, long record) { return files().put_record(number, record); }
bool file_put_records(int number, long first_record, const std::string& records) {
    return files().put_records(number, first_record, records);
}
bool file_print(int number, const std::string& text, bool new_line) {
    return files().print(number, text, new_line);
}
bool file_tab(int number, int col) { return files().tab(number, col); }
bool file_input_text(int number, std::string& out) { return files().input_text(number, out); }
bool file_line_input(int number, std::string& out) { return files().line_input(number, out); }
bool file_eof(int number) { return files().eof(number); }
long file_lof(int number) { return files().lof(number); }
bool file_open_scratch(const std::string& name, int number) { return files().open_scratch(name, number); }
bool file_kill(const std::string& name) { return files().kill(name); }
bool file_exists(const std::string& name) { return files().exists(name); }
bool file_name_usable(const std::string& name) { return Files::valid_name(name); }

}  // namespace lm
