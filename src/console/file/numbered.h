// Files under file numbers: random access with fixed-length records, sequential text in and out,
// and the two devices "SCRN:" (the screen) and "LPT1:" (the console printer).
#pragma once

#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/new_version.h"
#include "console/file/faults.h"
#include "console/output_buffer.h"

namespace lm {

class Machine;
enum class FileHold;  // file/hold.h

struct OpenFile {
    std::string name;       // as the program named it
    std::string host_path;  // the path on the host file system ("" for devices)
    FileMode mode = FileMode::Input;
    enum class Device { None, Screen, Printer } device = Device::None;
    std::FILE* handle = nullptr;
    bool read_only = false;  // a random-access file the user may read but not write
    bool held = false;       // held against other copies of the program (file/hold.h)
    int record_length = 128;
    std::string record;     // the record buffer of a random-access file
    int fields_end = 0;     // where the next file_field_add view starts
    bool short_read = false;  // the last record read reached past the end of the file
    int output_column = 1;  // column of the next character of sequential output
    OutputBuffer output;    // sequential output on its way to the disk
    // Output: the new version of the file, written beside it and put in place under host_path by
    // the close once it is whole; or the old file itself, one this user may write but not replace
    // keeping its owner, over whose old bytes what is printed goes at the close (held until then).
    NewVersion new_version;
    bool bytes_dropped = false;  // a print failed and its bytes are not in the file
};

// The runtime error for a failed host file operation (errno), or `fallback` when none fits.
int file_error_for_errno(int error_number, int fallback);

// Opens a host path (open(2) flags) so that nothing there can hold the program: the open never
// waits on a named pipe or a device, and whatever is not a regular file is closed again at once
// and refused (errno EISDIR for a directory, ENXIO otherwise). Returns the descriptor in blocking
// mode, or -1 with errno set.
int open_regular_file(const std::string& path, int flags, mode_t permissions = 0666);

// The same open for a file the program writes without the user naming it: a symbolic link under
// the name is never followed, not even one put there after the caller looked, so the open fails
// (errno ELOOP) and the link's target is untouched.
int open_regular_file_unfollowed(const std::string& path, int flags, mode_t permissions = 0666);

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

    // Output writes a new version beside the file, which the close puts in place under the name
    // only when every byte went out; until then the old file stays as it was. A file this user
    // may write but cannot replace keeping its owner is written in place instead. With
    // follow_links false a symbolic link under the name makes the open fail (for the files the
    // program keeps for itself, so a link put there after its checks is never written through).
    bool open(const std::string& name, FileMode mode, int number, int record_length, bool follow_links = true);
    // Opens one of the program's own scratch files for output under number: whatever lies under
    // that exact name (a stale copy, a link, a pipe) is removed, never followed, and the file is
    // created anew. Only a copy that holds the folder (file/hold.h) may do so: every copy uses the
    // same names. Scratch files are removed by remove_scratch, or else when all files are closed.
    bool open_scratch(const std::string& name, int number);
    // The same creation for a scratch file the caller writes itself: the descriptor, or -1 with
    // errno set. remove_scratch_quietly deletes it again (after a failed write, say).
    int create_scratch(const std::string& name);
    // Whether this copy, holding the folder, may make a scratch file under the name: nothing lies
    // there, or what lies there (left by a copy killed halfway) was cleared now. False when this
    // user may not remove it, as another user's file in a folder with the sticky bit.
    bool scratch_name_usable(const std::string& name);
    // Removes the scratch file that this copy made under the name, as kill removes a file (a bad
    // name, an open file and an injected fault are reported), but never another copy's file put
    // under the name since. Every removal of a scratch file goes the one way this does.
    bool remove_scratch(const std::string& name);
    // The same removal with nothing reported and no fault counted, after a failure that was.
    void remove_scratch_quietly(const std::string& name);
    // Closing a number that is not open does nothing, as on the PC.
    void close(int number);
    // Closes without putting a new version of an output file in place: the file of that name stays
    // as it was (a file written in place gets none of the bytes still held) and the new bytes are
    // removed. Nothing is reported.
    void abandon(int number);
    void close_all();
    bool is_open(int number) const;

    OpenFile* get(int number);   // nullptr (after raising "bad file number") when not open
    OpenFile* find(int number);  // nullptr without an error

    FileField field_add(int number, int width);
    FileField field_at(int number, int offset, int width);
    bool get_record(int number, long record);
    bool put_record(int number, long record);
    bool put_records(int number, long first_record, const std::string& records);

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
    // The host path of an existing regular file answering to the name: the exact name, else the
    // upper-case name, else the first in byte order of the names differing only in case. Where no
    // regular file answers, the same as resolve. The directory listing lists a name exactly when
    // this finds a regular file for it, so a listed name opens the file that was listed.
    std::string resolve_existing(const std::string& name) const;
    // Writes out what is held for an output file open on that host path, so that a reader sees
    // every byte printed so far. Returns the path that holds them: the new version being written
    // while an output file is open, else host_path. A failure goes through the error hook.
    std::string flush_output_to(const std::string& host_path);
    // Whether a name is one the program may use: no path separators, no device, printable.
    static bool valid_name(const std::string& name);

    // Faults that tests inject into the opens, reads, writes, closes and removals of files (not
    // devices).
    FileFaults& faults() { return faults_; }
    // Counts one operation of that kind; when a fault is due, raises its error and returns true.
    bool injected_fault(FileOperation operation);

    // Whether the last failed write of a whole file (an output file's close, a file replaced whole,
    // a puzzle file written back) failed after its new bytes went over the old ones of a file
    // written in place, so that the file holds them (all, or part over the old bytes) and the old
    // file is gone. Each such write sets it, as it begins and as it fails.
    bool old_bytes_replaced() const { return old_bytes_replaced_; }
    // After such a failure: every new byte went in, followed by nothing but filler up to the old
    // length or by nothing once cut, so nothing of the old file is left; false when the write
    // stopped part way, or the filler short of the old end (at the file-size limit) and the cut
    // did not go through.
    bool new_bytes_whole() const { return new_bytes_whole_; }
    void note_old_bytes_replaced(bool replaced) { old_bytes_replaced_ = new_bytes_whole_ = replaced; }
    void note_failed_version(const NewVersion& version) {
        old_bytes_replaced_ = version.old_bytes_replaced;
        new_bytes_whole_ = version.new_bytes_whole;
    }

    // Writes the bytes at `position` of the file open on the descriptor in one write call (a full
    // disk makes a second, which reports the cause, and what the failed write added past the old
    // end goes again); a write that would end past the file-size limit is refused before any of it
    // is written. A failure goes through the error hook.
    bool write_whole_at(int descriptor, const std::string& bytes, off_t position);

    // The files of records this copy made under a name (file/update.h), each noted with the link
    // leading nowhere that it took the place of, or none where the name was free: a change that
    // fails after that gives the name back what it held. By the name's path, the latest file made.
    void note_file_made(const std::string& path, const struct stat& made, std::optional<std::string> link_target);
    // Where the link led that this copy put the file `file` in place of, under that path; nothing
    // when that file was made where the name was free, or is none this copy made there.
    std::optional<std::string> link_replaced_by(const std::string& path, const struct stat& file) const;
    void forget_file_made(const std::string& path) { files_made_.erase(path); }

    // The hold on the working folder (file/hold.h); closing all files lets it go as well.
    bool hold_folder(bool wait);  // whether it is held now
    FileHold try_hold_folder();   // one try, without waiting
    bool folder_held() const { return folder_hold_fd_ >= 0; }
    void release_folder();

private:
    bool fail(int code);  // raises the error and returns false
    OpenFile* get_in_mode(int number, bool (*mode_ok)(const OpenFile&));
    std::FILE* open_host_file(OpenFile& file, bool follow_links);
    bool finish_replacement(OpenFile& file, bool whole);
    bool write_out(OpenFile& file);
    void close_quietly(OpenFile& file);
    std::unique_ptr<OpenFile> take_open(int number);
    bool adopt_handle(std::unique_ptr<OpenFile> file, int number, int record_length);
    // The one way this copy's scratch files go, by path (file/hold.h says when a name goes).
    void remove_scratch_paths(const std::vector<std::string>& paths);
    void remove_every_scratch();  // all of them, as all files are closed
    // The file under the path is no longer this copy's to remove (it was removed, cleared or is
    // made anew): the descriptor kept of it is closed. Nothing is removed.
    void disown_scratch(const std::string& path);
    std::string scratch_path(const std::string& name) const;
    // The folder held as hold_folder does, the wait with nothing put on the screen (for the
    // removal of scratch files, which may come as the run ends).
    FileHold take_folder_hold(bool wait, bool show_the_wait);
    bool shared_conflict(const std::string& host_path, FileMode mode) const;
    bool put_bytes_at_record(OpenFile& file, long record, const std::string& bytes);
    bool write_bytes(OpenFile& file, const std::string& bytes, bool new_line);
    bool flush_output(OpenFile& file);
    bool input_error(OpenFile& file);

    Machine& machine_;
    FileFaults faults_;
    std::map<int, std::unique_ptr<OpenFile>> open_;
    // The scratch files made and not yet removed, by path: each with a descriptor of the file
    // made there, kept open until it is removed, so that its identity (device and inode) cannot
    // pass to another file and the removal can tell it from a file another copy put there since.
    std::map<std::string, int> scratch_files_;
    // A file of records made under a name, and where the link it took the place of led.
    struct FileMade {
        dev_t device = 0;
        ino_t inode = 0;
        std::optional<std::string> link_target;
    };
    std::map<std::string, FileMade> files_made_;  // by path (note_file_made)
    int folder_hold_fd_ = -1;              // the working folder, locked, while it is held
    bool old_bytes_replaced_ = false;      // see old_bytes_replaced()
    bool new_bytes_whole_ = false;         // see new_bytes_whole()
};

}  // namespace lm
