// The console platform: the operations the program's screens call.
//
// One emulated text-mode machine (class Machine, machine.h) does the work; these free functions
// reach the machine that is current (installed by a MachineScope), so screen code reads like the
// procedures it implements. Text is 8-bit code page 437 in std::string throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lm {

// ---- runtime error numbers -------------------------------------------------------------------
enum ErrorCode : int {
    ERR_SYNTAX = 2,
    ERR_OUT_OF_DATA = 4,
    ERR_ILLEGAL_FUNCTION_CALL = 5,
    ERR_OVERFLOW = 6,
    ERR_SUBSCRIPT_OUT_OF_RANGE = 9,
    ERR_TYPE_MISMATCH = 13,
    ERR_DEVICE_FAULT = 25,
    ERR_FIELD_OVERFLOW = 50,
    ERR_BAD_FILE_NUMBER = 52,
    ERR_FILE_NOT_FOUND = 53,
    ERR_BAD_FILE_MODE = 54,
    ERR_FILE_ALREADY_OPEN = 55,
    ERR_DEVICE_IO = 57,
    ERR_FILE_ALREADY_EXISTS = 58,
    ERR_FILE_TOO_LARGE = 60,  // a write past the file-size limit (ulimit -f), told as a full disk is
    ERR_DISK_FULL = 61,
    ERR_INPUT_PAST_END = 62,
    ERR_BAD_RECORD_NUMBER = 63,
    ERR_BAD_FILE_NAME = 64,
    ERR_TOO_MANY_FILES = 67,
    ERR_DEVICE_UNAVAILABLE = 68,
    ERR_PERMISSION_DENIED = 70,
    ERR_DISK_NOT_READY = 71,
    ERR_PATH_FILE_ACCESS = 75,
    ERR_PATH_NOT_FOUND = 76,
};
// The platform's text for an error number ("File not found", ...).
std::string error_text(int code);

// ---- screen ------------------------------------------------------------------------------------
constexpr int SCREEN_COLUMNS = 80;
constexpr int DISPLAY_PAGES = 4;

// Print text at the cursor of the active page in its colours. Bytes 28-31 move the cursor right,
// left, up, down without printing or scrolling; 7 beeps; 13 (and 10) start a new line. With
// new_line the cursor then goes to column 1 of the next row, scrolling the view-print region.
void screen_print(const std::string& text, bool new_line = false);
// Blanks up to column col of the current row (a tab to a column inside a printed line).
void screen_tab(int col);
// Cursor position, visibility and shape; every argument is optional, as on the PC.
void screen_locate(std::optional<int> row, std::optional<int> col = std::nullopt,
                   std::optional<bool> visible = std::nullopt,
                   std::optional<int> start_line = std::nullopt,
                   std::optional<int> stop_line = std::nullopt);
// screen_locate(row, col) and then screen_print(text, new_line), in one call: the most common
// drawing step of all.
void screen_print_at(int row, int col, const std::string& text, bool new_line = false);
int screen_cursor_row();  // 1-based, active page
int screen_cursor_col();
// Colours of the active page: fg 0-31 (16-31 blink), bg 0-15 (8-15 taken as 0-7 with blink).
void screen_color(std::optional<int> fg, std::optional<int> bg = std::nullopt);
// Clears the view-print region of the active page and puts the cursor at its top-left.
void screen_cls();
// The scrolling print region; without rows the whole screen again.
void screen_view_print(int top, int bottom);
void screen_view_print();
// Character code (attribute = false) or attribute of a cell of the active page.
int screen_char_at(int row, int col, bool attribute = false);
void screen_pcopy(int from_page, int to_page);
// Active (written) and visible (shown) display pages.
void screen_mode(int active_page, int visible_page);
int screen_active_page();
int screen_visible_page();
// 25 or 43 rows. A request the front end cannot show fails (illegal function call, error 5).
void screen_width(int rows);
int screen_rows();
// Text mode, 80 x 25, page 0 active and shown, cleared, colours 7 on 0, random seed 327680.
void screen_reset();
void screen_fullscreen(bool on);
void screen_mouse_hide();
void screen_mouse_show();

// ---- keyboard ----------------------------------------------------------------------------------
// Returns at once: "" when no key is waiting, one byte, or a zero byte followed by the scan code.
std::string key_inkey();
// The program is idle until a key comes: lets the front end rest instead of spinning.
std::string key_wait();

// ---- time, pauses and random numbers -------------------------------------------------------------
// Seconds since midnight in clock ticks of 1/18.2 s.
double clock_timer();
// Waits the given seconds on the clock (correct across midnight) without burning a core.
void clock_pause(double seconds);
// Seconds elapsed from `start` (a clock_timer value) to now, across midnight.
double clock_elapsed_since(double start);
float rnd_next();
void rnd_randomize(double seed_source);
uint32_t rnd_seed();

// ---- formatted text ----------------------------------------------------------------------------
using FormatValue = std::variant<double, std::string>;
// Formatted print with a picture ("##", "  ###", "Word ## of ##", "#### =###%     ", "\  \", "&").
std::string text_format_using(const std::string& picture, const std::vector<FormatValue>& values);
// A number as a print item: a leading blank or minus sign, the digits, and one trailing blank
// (left out when the item goes to the screen device).
std::string text_number_item(double value, bool to_screen_device = false);
// The number at the start of a text after leading blanks; 0 when there is none.
double text_val(const std::string& text);
// The number at the start of a text as text_val reads it, rounded to a whole number (half to even)
// and held within low to high: the one reading for numbers that come from a file. It raises no
// error: an exponent or a run of digits too large for any number gives the nearer end of the range.
int text_val_within(const std::string& text, int low, int high);
// Rounds half to even into a 16-bit integer, as storing into an integer variable does.
int16_t to_int16(double value);

// ---- sound -------------------------------------------------------------------------------------
void sound_tone(double frequency, double ticks);
void sound_beep();

// ---- printer -----------------------------------------------------------------------------------
// Prints onto the console printer's 80 x 60 page. A form feed (12) sends the page.
void printer_print(const std::string& text, bool new_line = true);
void printer_flush();

// ---- files -------------------------------------------------------------------------------------
enum class FileMode { Input, Output, Append, Random };
// Opens name under number. "SCRN:" and "LPT1:" are the screen and the printer. Returns false
// after a failure (which went through the error hook). Random files take a record length.
// Output writes a new version of the file, put in place under the name by file_close once every
// byte went out: until then, and whenever a print or the close fails, the old file stays as it was
// (but for a file written in place; see file_old_bytes_replaced).
bool file_open(const std::string& name, FileMode mode, int number, int record_length = 128);
// The same open for a file the program keeps for itself, whose name the user never typed: a
// symbolic link under the name is never followed (a link put there after the caller's checks
// makes the open fail), so no write can reach the link's target.
bool file_open_own(const std::string& name, FileMode mode, int number, int record_length = 128);
inline bool file_open_short(const std::string& name, FileMode mode, int number,
                            int record_length = 128) {
    return file_open(name, mode, number, record_length);
}
// Creates one of the program's scratch files anew for output under number, never writing through
// whatever lay under that name; file_remove_scratch (file/hold.h) removes it, or else closing all
// files does.
bool file_open_scratch(const std::string& name, int number);
void file_close(int number);
// Closes an output file without putting what was printed in place: the file of that name stays as
// it was. Nothing is reported.
void file_abandon(int number);
// After a file_close of an output file that failed (or a whole-file write of file/replace.h or
// file/identity.h): true when the file of that name no longer holds the old bytes all the same. A file this user may write but not replace keeping its owner
// is written in place, and a failure after the new bytes went over the old ones (the cut of what
// was left of the old file, the sync, or part way through them) leaves it holding the new bytes,
// all or part, not the old file. False after any other failure: the old file stays as it was.
bool file_old_bytes_replaced();
// After such a failure: the file holds every new byte, followed by nothing but blanks and line
// ends up to the old file's length, or by nothing once cut (nothing of the old file); false when
// old bytes are left: the write stopped part way, leaving part of the new bytes over the old ones,
// or the blanks stopped at the file-size limit short of the old length and the cut did not go
// through.
bool file_new_bytes_whole();
// Closes every file and removes the scratch files still there; an output file still open is
// abandoned, not put in place.
void file_close_all();
bool file_is_open(int number);

// A fixed-width view over the record buffer of a random-access file. Field views added to one
// file lie one after another from byte 0 of the record.
class FileField {
public:
    FileField() = default;
    FileField(int number, int offset, int width) : number_(number), offset_(offset), width_(width) {}
    std::string get() const;               // the view's bytes
    void lset(const std::string& text);    // left-aligned, padded with blanks, cut to width
    int16_t get_int16() const;             // little-endian
    void set_int16(int16_t value);
    int offset() const { return offset_; }
    int width() const { return width_; }

private:
    int number_ = 0;
    int offset_ = 0;
    int width_ = 0;
};
FileField file_field_add(int number, int width);
// A view at an explicit byte offset of the record (for records with several layouts).
FileField file_field_at(int number, int offset, int width);
// Reads record `record` (1-based) into the buffer; past the end the missing bytes are NUL.
bool file_get_record(int number, long record);
// Writes the record buffer as record `record`, in place, in one write call.
bool file_put_record(int number, long record);
// Writes whole records from `records` (a multiple of the record length, taken as it is, not
// through the record buffer) from record `first_record` on, in place and in one write call: a
// program killed meanwhile leaves every one of them as it was or all of them new. It counts as
// one write for the injected faults.
bool file_put_records(int number, long first_record, const std::string& records);
// Sequential output: text, then CR LF when new_line. "SCRN:" prints on the screen.
bool file_print(int number, const std::string& text, bool new_line = true);
// Blanks up to column col of the current output line.
bool file_tab(int number, int col);
// Sequential input of one comma- or line-separated item; quoted items lose their quotes.
bool file_input_text(int number, std::string& out);
// One whole line, without its CR LF.
bool file_line_input(int number, std::string& out);
bool file_eof(int number);
long file_lof(int number);
bool file_kill(const std::string& name);
// Whether a file of that name is in the working directory (exact or the one case-insensitive match).
bool file_exists(const std::string& name);
// Whether the platform takes a name for a file at all (no device name such as "CON", no path).
bool file_name_usable(const std::string& name);

// ---- shell -------------------------------------------------------------------------------------
// Carries out the one command the program runs, "DIR *.PZF/B > FILENAME.XQZ" (or *.OPF), natively.
bool shell_run(const std::string& command);
// The names that command lists for extension ("PZF" or "OPF"), each with its extension, in the
// listing's order, straight into `names` without writing the listing file: for a copy that does
// not hold the working folder, which leaves that shared name to the copy that does. False after a
// failure, raised as the command raises it.
bool shell_listed_names(const std::string& extension, std::vector<std::string>& names);

// ---- errors and the end of the program ---------------------------------------------------------
// The program-wide error hook. While a handler number is armed and no handler runs, a failing
// operation runs the handler (through the dispatcher the program installs) and then returns, so the
// program goes on with its next step. Otherwise the generic error dialog asks whether to go on.
void error_hook_arm(int handler);
void error_hook_disarm();
int error_hook_armed();
// Arms `handler` for a stretch of steps and puts back whatever was armed before (or nothing) when
// the stretch ends, early through restore() or at the end of the scope.
class ErrorHandlerScope {
public:
    explicit ErrorHandlerScope(int handler);
    ~ErrorHandlerScope() { restore(); }
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;
    void restore();

private:
    int armed_before_;
    bool restored_ = false;
};
int error_last();
// For a handler that will not resume (it restarts or ends the program) but first does work of its
// own that may fail: from here on that work's failures are handled as anywhere else, not by the
// console's error box.
void error_hook_leave_handler();
// Reports a failure of the current step (used by the platform's own operations, and by program
// code that detects a failure of its own, such as a bad item of the text table).
void raise_error(int code);

// Thrown to end the run: program_end and program_system, and the generic dialog's "end". `note`,
// when not empty, is for standard error once the screen is given back (what the run could not do).
struct ProgramExit {
    ProgramExit(int exit_status, std::string exit_note = {}) : status(exit_status), note(std::move(exit_note)) {}
    int status;
    std::string note;
};
// Thrown out of a key poll when the program was asked to end from outside (Ctrl+C, a hang-up, a
// termination request, the window's close button) or by N at the generic error dialog. The
// program answers it at the top of its run by its own quit, which saves the puzzle first; code
// that knows nothing of that quit (tests of single screens) sees an end of the run.
struct QuitRequested : ProgramExit {};
// Every file closed, "Press any key to continue" on the bottom row, a key, then the end; `note`
// as in ProgramExit. A failure of that closing is shown but changes neither the status nor the
// note: the end is decided.
[[noreturn]] void program_end(int status = 0, const std::string& note = {});
// Ends at once, every file closed as program_end closes them; `note` as in ProgramExit.
[[noreturn]] void program_system(int status = 0, const std::string& note = {});

}  // namespace lm
