// Start-up, the restart with its reset of every variable, and the handlers of the error hook.
#include "shell/run_program.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "puzzle/error_hook.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// dirty_everything moves each checked field away from its start value. It also opens file numbers
// 1 and 3, goes full screen, hides the mouse and arms the hook. A reset that misses any of these
// then fails a check in expect_start_values.
class RunProgramTest : public test::ConsoleTest {
protected:
    // Gives every program-wide variable a value that is not its start value.
    void dirty_everything() {
        // The colour flag is set to 0 here, while expect_start_values wants 1. That difference
        // shows start-up set it again.
        state.color_display = 0;
        state.field_editor_params[FEP_LINE_WIDTH] = 54;
        state.edit_col = 26;
        state.edit_row = 7;
        state.menu_exit_key = 61;
        state.disk_error_choice = 1;
        state.picked_word = "dog";
        state.drive_prefix = "C:";
        state.full_screen = 1;
        state.mouse_hidden = 1;
        state.text_table.restore(TEXT_AUTHOR_MESSAGE);
        state.word_list[5] = {"CAT", "A pet"};
        state.header_names[HEADER_FILE_NAME] = "CLASS";
        state.puzzle_names[2] = "SECOND";
        state.current_puzzle = 2;
        state.puzzle_count = 3;
        state.puzzle_options[OPTION_DIFFICULTY] = "MODE3";
        state.instruction_sets[CURRENT_INSTRUCTION_SET] = "Circle the words.";
        // One cell of one grid-map column is changed, so the start-up check of all 40 blanks in
        // each column catches a column that was not rebuilt.
        state.grid_map_columns[3][4] = CELL_OFF;
        state.grid_map_in_use = 1;
        state.file_names = {"CLASS", "OTHER"};
        state.file_count = 2;
        state.editor_key = 27;
        state.word_page = 2;
        state.word_line = 40;
        state.word_column = 1;
        state.legend_shown = 1;
        state.saved_field_editor_params[FEP_LINE_WIDTH] = 20;
        state.known_words = ".ALL.";
        state.dictionary_open = 1;
        state.wordlist_printer_setup = "0 60 0";

        // A random-access file opened on file number 1 with 76-character records, with a field
        // bound to it. The reset must close the file and drop the field list.
        file_open("CLASS.PZF", FileMode::Random, 1, 76);
        state.puzzle_file_fields = {file_field_at(1, 0, 76)};
        file_open("OUT.TXT", FileMode::Output, 3);
        screen_fullscreen(true);
        screen_mouse_hide();
        // The hook is armed so the reset can be seen to disarm it; error_hook_armed must give 0
        // afterwards.
        error_hook_arm(ERROR_HANDLER_WORD_FILES);
    }

    // These are the values after a full restart, which means after start-up as well as after the
    // reset. Start-up turns colour on, fills each grid-map column with 40 blanks and sizes
    // file_names to 61 empty entries. The reset on its own leaves those columns empty, file_names
    // empty and the colour flag unchanged.
    void expect_start_values() {
        EXPECT_EQ(state.color_display, 1);
        EXPECT_EQ(state.field_editor_params, FieldEditorParams{});
        EXPECT_EQ(state.edit_col, 0);
        EXPECT_EQ(state.edit_row, 0);
        EXPECT_EQ(state.menu_exit_key, 0);
        EXPECT_EQ(state.disk_error_choice, 0);
        EXPECT_EQ(state.picked_word, "");
        EXPECT_EQ(state.drive_prefix, "");
        EXPECT_EQ(state.full_screen, 0);
        EXPECT_EQ(state.mouse_hidden, 0);
        EXPECT_EQ(state.word_list[5][WORD_COLUMN_HIDDEN], "");
        EXPECT_EQ(state.header_names[HEADER_FILE_NAME], "");
        EXPECT_EQ(state.puzzle_names[2], "");
        EXPECT_EQ(state.current_puzzle, 0);
        EXPECT_EQ(state.puzzle_count, 0);
        EXPECT_EQ(state.puzzle_options[OPTION_DIFFICULTY], "");
        EXPECT_EQ(state.instruction_sets[CURRENT_INSTRUCTION_SET], "");
        // The columns are checked from 1 to GRID_MAP_DIM; index 0 is not checked.
        for (int column = 1; column <= GRID_MAP_DIM; ++column) {
            EXPECT_EQ(state.grid_map_columns[column], std::string(40, ' ')) << column;
        }
        EXPECT_EQ(state.grid_map_in_use, 0);
        EXPECT_EQ(state.file_names, std::vector<std::string>(61));
        EXPECT_EQ(state.file_count, 0);
        EXPECT_EQ(state.editor_key, 0);
        EXPECT_EQ(state.word_page, 0);
        EXPECT_EQ(state.word_line, 0);
        EXPECT_EQ(state.word_column, 0);
        EXPECT_EQ(state.legend_shown, 0);
        EXPECT_EQ(state.saved_field_editor_params, FieldEditorParams{});
        EXPECT_EQ(state.known_words, "");
        EXPECT_EQ(state.dictionary_open, 0);
        EXPECT_EQ(state.wordlist_printer_setup, "");
        EXPECT_TRUE(state.puzzle_file_fields.empty());

        EXPECT_FALSE(file_is_open(1));
        EXPECT_FALSE(file_is_open(3));
        EXPECT_FALSE(machine.fullscreen());
        EXPECT_FALSE(machine.mouse_hidden());
        EXPECT_EQ(error_hook_armed(), 0);
    }

    ProgramState state;
};

TEST_F(RunProgramTest, StartUpClearsEveryPageAndShowsTitleThenWelcome) {
    // Text is left on pages 1 to 3 beforehand, so the blank rows after start-up prove that
    // start-up clears them.
    for (int page = 1; page < 4; ++page) {
        screen_mode(page, 0);
        screen_print("LEFT OVER");
    }
    screen_mode(2, 2);
    // "x" dismisses the title, and UNTIL waits for the welcome caption before ENTER.
    keys(R"("x" UNTIL "Welcome to 'Letter Maze'" ENTER)");
    ASSERT_TRUE(run([&] { start_up(state); }));

    for (int page = 1; page < 4; ++page) EXPECT_EQ(machine.row_text(page, 1), std::string(80, ' ')) << page;
    EXPECT_EQ(machine.active_page(), 0);
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(machine.rows(), 25);
    EXPECT_EQ(state.color_display, 1);
    EXPECT_EQ(state.grid_map_columns[40], std::string(40, ' '));
    EXPECT_EQ(state.file_names.size(), 61u);
}

TEST_F(RunProgramTest, RestartComesBackInColourWithEveryVariableReset) {
    int sessions = 0;
    // The session dirties everything and then calls restart_program, which must unwind back into
    // run_program. sessions staying at 1 shows that the second pass stopped at the welcome screen
    // before any session began.
    auto session = [&](ProgramState&) {
        ++sessions;
        dirty_everything();
        restart_program();
    };
    // Title, welcome switched to black and white, the session restarts; title again, then the
    // welcome screen waits.
    keys(R"("x" TAB ENTER "x")");
    EXPECT_FALSE(run([&] { run_program(state, session); }));

    EXPECT_EQ(sessions, 1);
    expect_start_values();
    EXPECT_EQ(text_at(22, 8, 21), "[TAB] = B & W display");
    EXPECT_EQ(attr_at(22, 8), 0x4F);
    EXPECT_EQ(attr_at(1, 1), 0x7F);
    const std::vector<std::string> log = front.log();
    ASSERT_GE(log.size(), 2u);
    // The front end's log ends with leaving full screen and showing the mouse, in that order, as
    // the reset undoes both.
    EXPECT_EQ(log[log.size() - 2], "fullscreen 0");
    EXPECT_EQ(log.back(), "mouse show");
}

TEST_F(RunProgramTest, ClearProgramVariablesResetsStateFilesTextTableAndHook) {
    dirty_everything();
    clear_program_variables(state);
    // After the reset alone, the text table is back at position 0 and the colour flag keeps its
    // dirty value. The grid column is empty rather than 40 blanks, and file_names is empty rather
    // than 61 entries.
    EXPECT_EQ(state.text_table.position(), 0u);
    EXPECT_EQ(state.color_display, 0);  // start-up sets colour, not the reset
    EXPECT_EQ(state.grid_map_columns[3], "");
    EXPECT_EQ(state.file_names.size(), 0u);
    EXPECT_FALSE(file_is_open(1));
    EXPECT_FALSE(file_is_open(3));
    EXPECT_EQ(error_hook_armed(), 0);
    EXPECT_FALSE(machine.in_handler());
}

TEST_F(RunProgramTest, ASessionThatReturnsEndsTheRunNormally) {
    keys(R"("x" ENTER)");
    // A session that simply returns ends the run with exit status 0, without any restart or error
    // path.
    EXPECT_TRUE(run([&] { run_program(state, [](ProgramState&) {}); }));
    ASSERT_TRUE(exit_status().has_value());
    EXPECT_EQ(*exit_status(), 0);
}

// ---- the error hook ----

// A quiet handler keeps the first error of its stretch, for the report to name the cause.
TEST_F(RunProgramTest, QuietHandlersSkipTheFailingStepAndGoOn) {
    ErrorHookInstallation hook(state);
    // The same steps run under each handler number, and disk_error_choice is cleared each time so
    // every handler's own record is checked. Both failing steps are skipped: the recorded code
    // stays the not-found code of the first failure, not that of file_kill("/"). The step after
    // them runs, and no exit status is set.
    for (int handler : {1, 3, 4, 5, 6, 9}) {
        bool next_step_ran = false;
        ASSERT_TRUE(run([&] {
            state.disk_error_choice = 0;
            error_hook_arm(handler);
            file_open("MISSING.DAT", FileMode::Input, 4);
            file_kill("/");
            next_step_ran = true;
            error_hook_disarm();
        }));
        EXPECT_EQ(state.disk_error_choice, ERR_FILE_NOT_FOUND) << handler;
        EXPECT_TRUE(next_step_ran) << handler;
        EXPECT_FALSE(exit_status().has_value()) << handler;
    }
}

TEST_F(RunProgramTest, AnUnknownHandlerEndsWithStatus99) {
    ErrorHookInstallation hook(state);
    EXPECT_TRUE(run([&] {
        // Handler 7 is not among the quiet numbers above, and an error under it ends the program
        // with status 99. ADD_FAILURE catches any code that runs after the raise.
        error_hook_arm(7);
        raise_error(ERR_FILE_NOT_FOUND);
        ADD_FAILURE() << "the program went on";
    }));
    ASSERT_TRUE(exit_status().has_value());
    EXPECT_EQ(*exit_status(), 99);
}

TEST_F(RunProgramTest, DiskErrorAnswerOneGoesOnWithCursorShownAndBlackOnGrey) {
    ErrorHookInstallation hook(state);
    state.color_display = 1;
    // The disk-error box reads one key. "1" lets the program go on with the next step, stores 1 in
    // both disk_error_choice and editor_key, shows the cursor and leaves page 0 drawing with
    // attribute 0x70.
    keys(R"("1")");
    bool next_step_ran = false;
    ASSERT_TRUE(run([&] {
        error_hook_arm(ERROR_HANDLER_DISK_ACCESS);
        file_open("MISSING.DAT", FileMode::Input, 2);
        next_step_ran = true;
        error_hook_disarm();
    }));
    EXPECT_TRUE(next_step_ran);
    EXPECT_EQ(state.disk_error_choice, 1);
    EXPECT_EQ(state.editor_key, 1);
    EXPECT_TRUE(machine.cursor_shape().visible);
    EXPECT_EQ(machine.page(0).attr(), 0x70);
}

TEST_F(RunProgramTest, DiskErrorAnswerThreeRestarts) {
    ErrorHookInstallation hook(state);
    keys(R"("3")");
    // Answer "3" leaves through a RestartProgram exception instead of returning, after storing the
    // choice.
    EXPECT_THROW(run([&] {
                     error_hook_arm(ERROR_HANDLER_DISK_ACCESS);
                     file_open("MISSING.DAT", FileMode::Input, 2);
                 }),
                 RestartProgram);
    EXPECT_EQ(state.disk_error_choice, 3);
}

TEST_F(RunProgramTest, DiskErrorAnswerFourEndsAfterAKey) {
    ErrorHookInstallation hook(state);
    // Answer "4" shows a "Press any key to continue" prompt, then ends the program once a key is
    // read.
    keys(R"("4" UNTIL "Press any key to continue" "x")");
    EXPECT_TRUE(run([&] {
        error_hook_arm(ERROR_HANDLER_DISK_ACCESS);
        file_open("MISSING.DAT", FileMode::Input, 2);
        ADD_FAILURE() << "the program went on";
    }));
    ASSERT_TRUE(exit_status().has_value());
    EXPECT_EQ(state.disk_error_choice, 4);
}

TEST_F(RunProgramTest, DiskErrorRestartInsideTheProgramStartsOverAtTheTitle) {
    int sessions = 0;
    // The session arms the disk-access handler and fails an open. Answer "3" in the script
    // restarts, so the session never resumes. run_program catches the restart, resets state
    // (picked_word is cleared), disarms the hook and leaves the handler, and the script ends back
    // at the title.
    auto session = [&](ProgramState& s) {
        ++sessions;
        s.picked_word = "cat";
        error_hook_arm(ERROR_HANDLER_DISK_ACCESS);
        file_open("MISSING.DAT", FileMode::Input, 2);
        ADD_FAILURE() << "the listing went on after a restart";
    };
    keys(R"("x" ENTER "3" UNTIL "By Noel Varden")");
    EXPECT_FALSE(run([&] { run_program(state, session); }));
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(state.picked_word, "");
    EXPECT_EQ(error_hook_armed(), 0);
    EXPECT_FALSE(machine.in_handler());
}

}  // namespace
}  // namespace lm
