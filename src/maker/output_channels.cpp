#include "maker/output_channels.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/text_util.h"
#include "maker/answer_sheet.h"
#include "maker/grid_fill.h"
#include "maker/maker_screen.h"
#include "maker/page_engine.h"
#include "puzzle/error_hook.h"
#include "puzzle/puzzle_file.h"

namespace lm {
namespace {

// The maker's quiet handler: a failing step leaves its error number in disk_error_choice and the
// maker goes on.
constexpr int QUIET_MAKER_HANDLER = ERROR_HANDLER_MAKER_SCREEN_ROWS;
const std::string SCREEN_DEVICE = "SCRN:";
constexpr float SCREEN_LINE_DELAY = 0.1f;
// Keys typed ahead while the listing scrolled are thrown away before the last key is awaited.
constexpr int TYPED_AHEAD_KEYS = 17;
const std::string QUOTE = "\"";

OutputChannel::Kind channel_kind(const ProgramState& state, const MakerState& maker) {
    const std::string& send_to = state.puzzle_options[OPTION_SEND_TO];
    if (maker.html_kind != 0) return OutputChannel::Kind::WebFile;
    if (send_to == setting::TO_DISK) return OutputChannel::Kind::TextFile;
    if (send_to == setting::TO_SCREEN) return OutputChannel::Kind::Screen;
    return OutputChannel::Kind::Printer;
}

std::string quoted(const std::string& text) { return QUOTE + text + QUOTE; }

void write_student_instructions(PageContext& context) {
    const std::string& send_to = context.option(OPTION_SEND_TO);
    const std::string& grade = context.option(OPTION_GRADE);
    const std::string case_counts =
        "Case counts! " + quoted("b4") + " is not the same as " + quoted("B4") + ".";
    OutputChannel& out = context.out;
    if (send_to == setting::TO_WEB_FORM) {
        if (grade == setting::GRADE_POSITION) {
            out.markup("To match a word enter the location of the first letter of the word into the box, letter first.");
            out.markup("<p>Example; " + quoted("F9") + " not " + quoted("9F") + ".");
            out.markup(case_counts);
        } else if (grade == setting::GRADE_WORD) {
            out.markup("To match a word enter matching word into the box.");
        }
        return;
    }
    if (grade == setting::GRADE_POSITION) {
        out.markup("To match a word write the location of the first letter of the word on your answer sheet.");
        out.markup("<p>Example; " + quoted("F9") + " or " + quoted("12G") + ".");
        out.markup(case_counts);
    } else {
        out.markup("To match a word enter matching word from the puzzle on your answer sheet.");
    }
}

void write_web_page_head(PageContext& context) {
    OutputChannel& out = context.out;
    const std::string name = escape_html(context.state.header_names[HEADER_PUZZLE_NAME]);
    out.blank_line.clear();
    out.markup("<HTML>");
    out.markup("<HEAD>");
    out.markup("<TITLE>" + name + "</TITLE>");
    out.markup("</HEAD>");
    out.markup("<BODY>");
    out.markup("<BODY BGCOLOR=" + quoted("lightblue") + ">");
    out.markup("<CENTER>");
    write_student_instructions(context);
    out.markup("<HR>");
    out.markup("<h3>" + name + "</h3></center>");
    out.markup("<PRE>");
    out.markup("");
}

int16_t copy_count(const PageContext& context) {
    if (context.option(OPTION_SEND_TO) != setting::TO_PRINTER) return 1;
    return static_cast<int16_t>(std::abs(text_val_within(context.option(OPTION_COPIES), MIN_COPIES, MAX_COPIES)));
}

// The first page: header, instructions and grid, with the spare lines split around them, and the
// clues when they fit.
void write_first_page(PageContext& context) {
    const MakerState& maker = context.maker;
    const PageComposition& page = context.page;
    start_page(context);
    // The free lines are split in three when the clues fit (after the instructions, after the grid,
    // at the bottom), in two when they do not.
    const int spare_lines = (maker.printed_lines - static_cast<int>(page.page_total)) / (3 - page.clues_overflow);
    const bool web_page = maker.html_kind != 0;
    print_page_header(context);
    print_instructions_block(context);
    if (!web_page) write_blank_lines(context, spare_lines);
    print_grid_block(context);
    if (!web_page) write_blank_lines(context, spare_lines);
    if (page.clues_overflow == 0) {
        context.first_clue = 1;
        context.block_clue_count = maker.word_count;
        print_clue_block(context);
    }
    end_page(context);
}

// Pages that carry the header again and as many clue rows as the rest of the page holds. Every
// page takes at least one row of clues, so the pages always move on through the list.
void write_continuation_pages(PageContext& context) {
    const MakerState& maker = context.maker;
    const PageComposition& page = context.page;
    int next_clue = 1;
    do {
        start_page(context);
        print_page_header(context);
        context.first_clue = static_cast<int16_t>(next_clue);
        const int rows = std::max(1, (maker.printed_lines - context.out.page_line_count) / page.clue_spacing);
        const int clues_per_page = page.clue_columns * rows;
        context.block_clue_count = static_cast<int16_t>(std::min(clues_per_page, maker.word_count - next_clue + 1));
        print_clue_block(context);
        end_page(context);
        next_clue += context.block_clue_count;
    } while (next_clue <= maker.word_count && !context.out.failed());
}

void wait_for_key_after_listing() {
    screen_locate(25, 34);
    screen_print("Press any key.", true);
    for (int i = 0; i < TYPED_AHEAD_KEYS; ++i) key_inkey();
    key_wait();
}

// The failure stands in the upper box on the right, where the word being placed was named, so it
// stays in sight while the destination menu is open again: the file's name and, when the failing
// step told it, the cause ("Disk full."), broken at a blank into lines of the box's width.
constexpr int FAILURE_BOX_COLUMN = 54;
constexpr int FAILURE_BOX_ROW = 2;
constexpr int FAILURE_BOX_WIDTH = 24;
constexpr int FAILURE_TEXT_WIDTH = 20;

std::vector<std::string> cause_lines(int error) {
    if (error == 0) return {};
    return break_at_blanks(error_text(error) + ".", FAILURE_TEXT_WIDTH);
}

// A file written in place that failed after its new bytes went in no longer holds the old file:
// the box says so rather than let the teacher think it is as it was, and says whether the new
// puzzle went in whole (nothing of the old file left) or only in part over it. (One line more at
// most, so the box still ends above the note below it.)
void report_output_failure(const ProgramState& state, MakerState& maker, int error, bool old_file_gone = false,
                           bool old_bytes_left = false) {
    std::vector<std::string> lines = {old_file_gone ? "Cannot finish file" : "Cannot write file", maker.output_file_name};
    for (const std::string& line : cause_lines(error)) lines.push_back(line);
    if (old_file_gone) lines.emplace_back(old_bytes_left ? "Part new, part old" : "Old file overwritten");
    lines.emplace_back("Choose again.");
    const int height = static_cast<int>(lines.size()) + 2;
    // A taller box from a failure before (its cause on more lines) would still show below this
    // one: its rows there and its shadow go back to the screen's background first.
    if (maker.failure_box_height > height)
        clear_right_box_rows(state, FAILURE_BOX_ROW + height, FAILURE_BOX_ROW + maker.failure_box_height);
    maker.failure_box_height = static_cast<int16_t>(height);
    if (!in_color(state)) screen_color(7, 0);
    draw_framed_panel(state, FAILURE_BOX_COLUMN, FAILURE_BOX_ROW, FAILURE_BOX_WIDTH, height, 4);
    const auto centred = [](const std::string& text) {
        const size_t lead = text.size() < FAILURE_TEXT_WIDTH ? (FAILURE_TEXT_WIDTH - text.size()) / 2 : 0;
        std::string field = std::string(lead, ' ') + text;
        field.resize(FAILURE_TEXT_WIDTH, ' ');
        return field;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        screen_locate(FAILURE_BOX_ROW + 1 + static_cast<int>(i), FAILURE_BOX_COLUMN + 2);
        screen_print(centred(lines[i]));
    }
    sound_alert();
}

// The clue lines as they were before the composition numbered them.
using TypedClues = std::array<std::string, MAX_WORDS + 1>;

TypedClues keep_clues(const MakerState& maker) {
    TypedClues clues;
    for (int e = 1; e <= maker.word_count; ++e) clues[static_cast<size_t>(e)] = maker.puzzle_entries[static_cast<size_t>(e)].entry_clue;
    return clues;
}

void restore_clues(MakerState& maker, const TypedClues& clues) {
    for (int e = 1; e <= maker.word_count; ++e) maker.puzzle_entries[static_cast<size_t>(e)].entry_clue = clues[static_cast<size_t>(e)];
}

}  // namespace

std::string escape_html(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

template <typename Operation>
bool OutputChannel::guarded(Operation operation) {
    state_.disk_error_choice = 0;
    bool done = false;
    {
        // A failure comes back to the maker as its number in disk_error_choice, not as the
        // platform's dialog.
        ErrorHandlerScope quiet(QUIET_MAKER_HANDLER);
        done = operation();
    }
    if (!done || state_.disk_error_choice != 0) {
        if (!failed_) error_ = state_.disk_error_choice;
        failed_ = true;
    }
    return !failed_;
}

bool OutputChannel::open(const std::string& file_name) {
    switch (kind_) {
        case Kind::Printer:
            return true;
        case Kind::Screen:
            return file_open(SCREEN_DEVICE, FileMode::Output, OUTPUT_CHANNEL);
        case Kind::TextFile:
        case Kind::WebFile:
            return guarded([&] { return file_open(file_name, FileMode::Output, OUTPUT_CHANNEL); });
    }
    return false;
}

bool OutputChannel::close() {
    if (kind_ == Kind::Printer) return true;
    if (kind_ == Kind::Screen) {
        file_close(OUTPUT_CHANNEL);
        return true;
    }
    if (failed_) {
        file_abandon(OUTPUT_CHANNEL);
        return false;
    }
    guarded([] {
        file_close(OUTPUT_CHANNEL);
        return true;
    });
    old_file_gone_ = failed_ && file_old_bytes_replaced();
    old_bytes_left_ = old_file_gone_ && !file_new_bytes_whole();
    return !failed_;
}

namespace {
// NUL and DEL, which only a damaged puzzle file can bring in, become blanks in every output
// file, as the printer prints them (the other control bytes are blanked when the file is read).
// Returns whether the text holds only printable ASCII afterwards.
bool blank_nul_and_del(std::string& text) {
    bool printable_ascii = true;
    for (char& c : text) {
        if (c == NUL_BYTE || c == DEL_BYTE) c = ' ';
        const auto byte = static_cast<uint8_t>(c);
        printable_ascii &= byte >= ' ' && byte < 128;
    }
    return printable_ascii;
}

std::string without_nul_and_del(const std::string& text) {
    std::string plain = text;
    blank_nul_and_del(plain);
    return plain;
}
}  // namespace

std::string text_file_text(const std::string& text) {
    std::string shown = text;
    // Most lines of a puzzle (blanks, letters, numbers) are printable ASCII, which UTF-8 spells
    // the same: they go out as they are.
    if (blank_nul_and_del(shown)) return shown;
    return cp437_to_utf8(shown);
}

std::string web_page_text(const std::string& text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (char c : without_nul_and_del(text)) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 128)
            ascii += c;
        else
            ascii += "&#" + std::to_string(static_cast<uint32_t>(cp437_to_unicode(byte))) + ";";
    }
    return ascii;
}

void OutputChannel::write(const std::string& text) {
    if (failed_) return;
    switch (kind_) {
        case Kind::Printer:
            printer_print(text, true);
            return;
        case Kind::Screen:
            file_print(OUTPUT_CHANNEL, text);
            return;
        case Kind::TextFile:
            guarded([&] { return file_print(OUTPUT_CHANNEL, text_file_text(text)); });
            return;
        case Kind::WebFile:
            guarded([&] { return file_print(OUTPUT_CHANNEL, web_page_text(text)); });
            return;
    }
}

void OutputChannel::line(const std::string& text) {
    uncounted_line(text);
    pace(line_delay);
    ++page_line_count;
}

void OutputChannel::uncounted_line(const std::string& text) { write(kind_ == Kind::WebFile ? escape_html(text) : text); }

void OutputChannel::markup(const std::string& text) { write(text); }

void write_puzzle_pages(PageContext& context) {
    if (context.maker.html_kind != 0) write_web_page_head(context);
    const int copies = copy_count(context);
    for (int copy = 1; copy <= copies && !context.out.failed(); ++copy) {
        write_first_page(context);
        if (context.page.clues_overflow == 1) write_continuation_pages(context);
    }
    write_answer_pages(context);
}

OutputOutcome write_puzzle_to_destination(ProgramState& state, MakerState& maker) {
    const OutputChannel::Kind kind = channel_kind(state, maker);
    OutputChannel out(state, kind);
    if (!out.open(maker.output_file_name)) {
        report_output_failure(state, maker, out.error());
        return OutputOutcome::FileFailed;
    }
    // A failed file leaves the maker as it was, so the puzzle can go out again from the menu.
    const TypedClues typed_clues = keep_clues(maker);
    const std::string grade_before = state.puzzle_options[OPTION_GRADE];
    use_sound_page_setup(maker);
    PageComposition page;
    compose_pages(state, maker, page);

    maker.line_delay = kind == OutputChannel::Kind::Screen ? SCREEN_LINE_DELAY : 0.0f;
    out.line_delay = maker.line_delay;
    PageContext context{state, maker, page, out};
    write_puzzle_pages(context);

    if (out.to_screen()) wait_for_key_after_listing();
    if (!out.close()) {
        restore_clues(maker, typed_clues);
        state.puzzle_options[OPTION_GRADE] = grade_before;
        report_output_failure(state, maker, out.error(), out.old_file_gone(), out.old_bytes_left());
        return OutputOutcome::FileFailed;
    }
    // Back to 25 rows for the caller; a change of rows clears the screen, so only when needed.
    if (screen_rows() != 25) screen_width(25);
    return OutputOutcome::Written;
}

}  // namespace lm
