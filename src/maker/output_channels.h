// Where the finished puzzle goes and how its lines get there: the console printer, the screen, a
// text file or a web page; the head of a web page, the copies of the puzzle pages with their
// continuation pages, and the once-only pages after them.
#pragma once

#include <cstdint>
#include <string>

#include "maker/maker_state.h"
#include "maker/page_composition.h"

namespace lm {

// The maker's output file number.
constexpr int OUTPUT_CHANNEL = 3;
// What a web page holds for the teacher alone (the grading script's data, the answer key) stands
// between these two lines, so a browser never shows it. Nothing between them can end the comment
// early: typed text is escaped, so its only ">" is in a character reference, and the markup lines
// there ("<PRE>", "<P>", "<HR>") have no "--" before their ">". Runs of "-" (rules, separators, a
// teacher's "--") are left as they are: in HTML only "-->" or "--!>" ends a comment.
const std::string COMMENT_START = "<!--";
const std::string COMMENT_END = "-->";
constexpr char NUL_BYTE = 0;
constexpr char DEL_BYTE = 127;

// What became of the output stage.
enum class OutputOutcome {
    Written,     // the puzzle went to its destination
    FileFailed,  // the output file could not be created or written; the user has been told, and
                 // the destination is to be chosen again
};

// Ampersand, angle brackets and double quotes as character references, so typed text can never
// turn into markup.
std::string escape_html(const std::string& text);

// A line as a text file gets it: in UTF-8, the host's text encoding, every character as the screen
// shows it (accents, the pound sign, lines and corners of boxes), so editors, cat and lp show what
// was typed; NUL and DEL as blanks. The line end is the file's own (CR LF) and is not touched.
std::string text_file_text(const std::string& text);
// A line as a web page gets it: NUL and DEL as blanks, and every character beyond ASCII as a
// numeric character reference of its Unicode code point, so the file is plain ASCII and reads the
// same in every browser, whatever character set it takes the page to be in.
std::string web_page_text(const std::string& text);

// One output destination. Every line goes to the console printer, or to output channel 3 (a file,
// or the screen device). A counted line is followed by the line pause and adds to the page's line
// count. In a web-page file, text lines are escaped; markup lines are written as they are.
// After the first failed write, nothing more is written.
class OutputChannel {
public:
    enum class Kind { Printer, Screen, TextFile, WebFile };

    OutputChannel(SharedState& state, Kind kind) : state_(state), kind_(kind) {}

    // Starts the file's new version; the screen opens its device; the printer opens nothing.
    bool open(const std::string& file_name);
    // Closes channel 3, putting the file's new version in place under its name. After any failed
    // write, or when the last bytes could not be written, returns false: no half-written puzzle
    // is left behind and a file of that name from before stays as it was, unless old_file_gone().
    bool close();
    // After a failed close: the file of that name, one written in place, holds the new puzzle
    // (all, or part over the old bytes) and no longer the old file.
    bool old_file_gone() const { return old_file_gone_; }
    // ... and of it, only part: the rest of the file is what was left of the old one.
    bool old_bytes_left() const { return old_bytes_left_; }

    // A counted line: written, then the pause, then page_line_count + 1.
    void line(const std::string& text);
    // A line that is not counted and has no pause (text: escaped in a web page).
    void uncounted_line(const std::string& text);
    // A line of markup written as it is, not counted, no pause.
    void markup(const std::string& text);

    Kind kind() const { return kind_; }
    bool to_printer() const { return kind_ == Kind::Printer; }
    bool to_screen() const { return kind_ == Kind::Screen; }
    bool failed() const { return failed_; }
    // The error number of the first failed step, for the report to name the cause; 0 when the
    // step failed without telling one.
    int error() const { return error_; }

    std::string blank_line;        // "." on the screen, empty elsewhere
    int16_t page_line_count = 0;   // counted lines since the last top margin
    float line_delay = 0;          // seconds after each counted line

private:
    void write(const std::string& text);
    // Runs a file operation under the maker's quiet error handler; a failure marks the channel.
    template <typename Operation>
    bool guarded(Operation operation);

    SharedState& state_;
    Kind kind_;
    bool failed_ = false;
    int error_ = 0;
    bool old_file_gone_ = false;
    bool old_bytes_left_ = false;
};

// What every step of the page writers works on.
struct PageContext {
    ProgramState& state;
    MakerState& maker;
    PageComposition& page;
    OutputChannel& out;
    int16_t first_clue = 0;        // the clue block to write next: its first clue number
    int16_t block_clue_count = 0;  // and how many clues it holds
    int16_t form_count = 0;        // web-form blocks seen so far

    const std::string& option(int index) const { return state.puzzle_options[static_cast<size_t>(index)]; }
    bool graded() const { return option(OPTION_GRADE) != setting::NO; }
};

// Writes every page of the composed puzzle: the web page's head, the copies with their
// continuation pages, then the answer pages once.
void write_puzzle_pages(PageContext& context);

// The output stage of make_puzzle, after the destination (and file name) was chosen: composes the
// pages, writes them, waits for a key after a screen listing, and leaves a screen of 25 rows.
// On FileFailed nothing of the composition is kept (the clues are as before), no other file was
// made, a message naming the file and the cause stands in the upper box on the right, and the
// screen is as the menu left it. A file of that name from before is as it was, unless it was
// written in place and failed after its new bytes went in: the message then says that the old
// file was overwritten.
OutputOutcome write_puzzle_to_destination(ProgramState& state, MakerState& maker);

}  // namespace lm
