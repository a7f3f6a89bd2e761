// The fault walk: whole runs of the program on the headless console in which the n-th open, read,
// write or close of a file fails (once, or a disk that stays full from the n-th write on), for
// every n that the run reaches after the file listing. Each run types entries and goes through
// the file screens, the options, the maker and the editor's commands, and ends by a request to
// quit from outside, the way that must always save. Every run must tell the user without the
// console's generic error box, leave a puzzle file that reads back whole, and keep what was typed:
// either the file holds the entries in memory at the end, or the save on the way out reported that
// it failed (a failure told earlier is no excuse: the way out saves again).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/faults.h"
#include "console/front/headless.h"
#include "console/machine.h"
#include "puzzle/error_hook.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "shell/run_program.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

const std::string OPENING = R"("x" ENTER)";
const std::string NEW_FILE = R"("class" ENTER "Biology" TAB ENTER F1 )";

struct Walk {
    const char* name;
    std::string keys;  // after the new file and its first puzzle are made
};

const std::vector<Walk> WALKS = {
    {"typing", R"("CAT" ENTER "a pet" ENTER "DOG")"},
    {"exit_menu_quit", R"("CAT" ENTER "a pet" ESC "3")"},
    {"new_puzzle", R"("CAT" F4 DOWN ENTER F1 "EMU" ENTER "bird")"},
    {"options_and_names", R"("OWL" F5 ESC F7 F3 "Math" F1 F8 F3 "Owls" F1 "HEN")"},
    {"clear_and_swap", R"("CAT" ENTER "pet" ALT+F1 DEL "DOG" ENTER "barks" F3 "Y" "ANT")"},
    {"make_to_disk", R"("CAT" ENTER "tabby" ENTER "DOG" F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER "EMU")"},
};

struct Fault {
    FileOperation operation;
    int error;
    bool lasting;
};

const std::vector<Fault> FAULTS = {
    {FileOperation::Open, ERR_PATH_FILE_ACCESS, false},
    {FileOperation::Read, ERR_DEVICE_IO, false},
    {FileOperation::Write, ERR_DEVICE_IO, false},
    {FileOperation::Close, ERR_DEVICE_IO, false},
    {FileOperation::Remove, ERR_PATH_FILE_ACCESS, false},
    {FileOperation::Write, ERR_DISK_FULL, true},
};

struct Outcome {
    bool ended = false;
    bool timed_out = false;
    long error_dialogs = 0;
    long injected = 0;
    std::array<long, FILE_OPERATION_KINDS> operations{};
    int reports = 0;
    int reports_before_way_out = 0;  // those shown before the request to end
    int16_t loaded_puzzle = 0;
    WordList word_list{};
    std::vector<std::string> log;
};

class FileFaultWalk : public test::ConsoleTest {
protected:
    // One run of the whole program on a machine of its own: the keys, then a request to end from
    // outside that nobody is there to answer (a hang-up, so no question waits); the fault at the
    // nth operation of its kind.
    Outcome run_once(const std::string& keys, const Fault* fault, long nth, bool read_only = false) {
        HeadlessFrontEnd run_front;
        Machine run_machine(run_front, dir().string());
        run_front.add_script(keys + " HANGUP");
        ProgramState state;
        Outcome outcome;
        run_front.on_waiting = [&] {
            shown += snapshot_text(run_machine);
            if (!run_front.script_done()) outcome.reports_before_way_out = state.puzzle_file_reports;
        };
        FileFaults& faults = run_machine.files().faults();
        if (fault) faults.plan(fault->operation, nth, fault->error, fault->lasting);
        faults.open_read_only(read_only);
        try {
            run_program(state);
        } catch (const ProgramExit&) {
            outcome.ended = true;
        } catch (const ScriptFinished&) {
        } catch (const ScriptTimedOut&) {
            // A fault took the run elsewhere (a file not created): the maker's screen never came.
            outcome.timed_out = true;
        }
        faults.clear();
        outcome.error_dialogs = run_machine.error_dialogs();
        outcome.injected = faults.injected();
        for (size_t k = 0; k < outcome.operations.size(); ++k)
            outcome.operations[k] = faults.count(static_cast<FileOperation>(k));
        outcome.reports = state.puzzle_file_reports;
        outcome.loaded_puzzle = state.loaded_puzzle;
        outcome.word_list = state.word_list;
        outcome.log = run_front.log();
        return outcome;
    }

    std::string shown;  // every screen shown while a run waited for a key

    // The file as the program reads it when it opens it afresh: a count of 0 to 60 whose puzzles'
    // records are all there.
    void expect_whole_file(const std::string& context) {
        if (!std::filesystem::exists(dir() / "CLASS.PZF")) return;  // its creation failed: nothing left behind
        const std::string bytes = read_file("CLASS.PZF");
        ASSERT_GE(bytes.size(), static_cast<size_t>(puzzle_file_length(0))) << context;
        const int16_t count = header_puzzle_count(bytes.substr(0, PUZZLE_RECORD_LENGTH));
        EXPECT_TRUE(count >= 0 && count <= MAX_PUZZLES) << context << ": count " << count;
        EXPECT_GE(static_cast<long>(bytes.size()), puzzle_file_length(count)) << context << ": count " << count;
    }

    // The entries in memory at the end are the file's, unless the save on the way out was reported
    // as failed. A run that never reached the way out saved nothing at the end: only one without
    // any report is checked. Returns whether the entries were checked.
    bool expect_nothing_lost(const Outcome& outcome, const std::string& context) {
        if (outcome.loaded_puzzle == 0) return false;
        const bool way_out_told = outcome.reports > outcome.reports_before_way_out;
        if (way_out_told || (!outcome.ended && outcome.reports > 0)) return false;
        const std::string bytes = read_file("CLASS.PZF");
        for (int line = 1; line <= MAX_WORDS; ++line) {
            const long at = (word_record(outcome.loaded_puzzle, line) - 1) * PUZZLE_RECORD_LENGTH;
            EXPECT_LE(at + PUZZLE_RECORD_LENGTH, static_cast<long>(bytes.size())) << context << " line " << line;
            if (at + PUZZLE_RECORD_LENGTH > static_cast<long>(bytes.size())) break;
            const WordLine stored = word_line_from_record(bytes.substr(static_cast<size_t>(at), PUZZLE_RECORD_LENGTH));
            const std::string typed = outcome.word_list[line][WORD_COLUMN_HIDDEN];
            EXPECT_EQ(stored[WORD_COLUMN_HIDDEN].substr(0, typed.size()), typed) << context << " line " << line;
        }
        return true;
    }

    void clear_folder() {
        for (const auto& entry : std::filesystem::directory_iterator(dir())) std::filesystem::remove_all(entry.path());
    }
};

TEST_F(FileFaultWalk, EveryFaultIsToldOnceAndLosesNothing) {
    long runs = 0;
    long injected = 0;
    long checked_after_report = 0;  // runs whose entries were checked although a failure was told
    for (const Walk& walk : WALKS) {
        const std::string keys = OPENING + " " + NEW_FILE + walk.keys;
        // The file listing's own faults belong to the disk-error screen: the walk starts after it.
        clear_folder();
        const Outcome listing = run_once(OPENING, nullptr, 0);
        clear_folder();
        const Outcome clean = run_once(keys, nullptr, 0);
        ASSERT_TRUE(clean.ended) << walk.name;
        ASSERT_EQ(clean.error_dialogs, 0) << walk.name;
        ASSERT_EQ(clean.reports, 0) << walk.name;
        ASSERT_NE(clean.loaded_puzzle, 0) << walk.name;

        for (const Fault& fault : FAULTS) {
            const auto k = static_cast<size_t>(fault.operation);
            for (long nth = listing.operations[k] + 1; nth <= clean.operations[k]; ++nth) {
                clear_folder();
                const Outcome outcome = run_once(keys, &fault, nth);
                const std::string context = std::string(walk.name) + " operation " + std::to_string(k) +
                                            " number " + std::to_string(nth) + (fault.lasting ? " (disk full)" : "");
                ++runs;
                injected += outcome.injected;
                EXPECT_TRUE(outcome.ended || outcome.timed_out) << context;
                EXPECT_EQ(outcome.error_dialogs, 0) << context;
                // One failure, one message: a single fault is told at most once; a disk that stays
                // full at most once per command that meets it (the walk gives a handful).
                EXPECT_LE(outcome.reports, fault.lasting ? 8 : 1) << context;
                expect_whole_file(context);
                if (expect_nothing_lost(outcome, context) && outcome.reports > 0) ++checked_after_report;
            }
        }
    }
    std::printf("fault walk: %ld runs, %ld faults injected, %ld checked after a report\n", runs, injected,
                checked_after_report);
    EXPECT_GT(injected, 100);
    EXPECT_GT(checked_after_report, 0);
}

// The exit menu's quit with a file that takes nothing: told once, then asked whether to leave
// without saving; N goes back to the puzzle, Y leaves.
TEST_F(FileFaultWalk, AQuitThatCannotSaveAsksBeforeLeaving) {
    ASSERT_TRUE(run_once(OPENING + " " + NEW_FILE + R"("CAT" ESC "3")", nullptr, 0).ended);
    const std::string open_file = R"("x" ENTER ENTER "x" ENTER "OWL" ESC "3" "x" )";

    shown.clear();
    Outcome stay = run_once(open_file + R"("n" "EMU")", nullptr, 0, true);
    EXPECT_NE(shown.find("CLASS.PZF can only be read, not written."), std::string::npos);
    EXPECT_NE(shown.find("The entries could not be saved to CLASS.PZF:"), std::string::npos);
    EXPECT_NE(shown.find("Leave without saving them?"), std::string::npos);
    // Back in the editor after N: the keys typed next land in the entry, and only the request
    // to end from outside ends the run, as an end whose save failed.
    EXPECT_EQ(stay.word_list[1][WORD_COLUMN_HIDDEN].substr(0, 3), "EMU");
    EXPECT_EQ(stay.log.back(), "end 74");
    EXPECT_NE(std::find(stay.log.begin(), stay.log.end(), "quit requested 129"), stay.log.end());

    Outcome leave = run_once(open_file + R"("y")", nullptr, 0, true);
    EXPECT_TRUE(leave.ended);
    EXPECT_EQ(leave.log.back(), "end 0");
    EXPECT_EQ(std::find(leave.log.begin(), leave.log.end(), "quit requested 129"), leave.log.end());
    EXPECT_EQ(word_line_from_record(read_file("CLASS.PZF").substr((word_record(1, 1) - 1) * 76, 76))[0],
              "CAT" + std::string(17, ' '));
}

}  // namespace
}  // namespace lm
