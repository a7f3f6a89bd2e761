/*
 * Tests edit_field, which keeps a field's whole state in the slots of state.field_editor_params
 * between calls. set_up_field fills the layout and colour slots and load_key_table fills slots 15
 * to 22. Each edit call then queues keys and calls edit_field: the first call activates the field,
 * padding the text and painting it. Later calls continue from the stored cursor until a key ends
 * editing, and that call reports the key in key, its characters in command and any move in the
 * move slots. finish passes EDIT_CMD_FINISH, which clears the active slot, restores the screen's
 * colours and applies the number picture, so a test can chain calls on one field or reset the
 * slots for a new one.
 */
#include "kit/field_editor.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// The field's first cell. Because it is column 5, row() shows the field after 4 blanks.
constexpr int COL = 5;
constexpr int ROW = 4;

class FieldEditorTest : public test::ConsoleTest {
protected:
    // The colour display is on, so fields keep their own colours. The black-and-white test turns
    // it off.
    FieldEditorTest() { state.color_display = 1; }

    void one_line_field(int length, KeyTable table, bool typing = true) {
        // Background 3 with foreground 0 gives the 0x30 attribute the tests expect on active
        // fields.
        set_up_field(state, {.length = length, .foreground = 0, .background = 3, .typing = typing});
        load_key_table(state, table);
    }

    // One editing call with the queued keys; false when the keys ran out before it returned.
    bool edit(const std::string& script, const std::string& picture = {}) {
        keys(script);
        // edit_field takes command, key and text by reference and rewrites them, so the values it
        // leaves there are what the tests read.
        return run([&] { edit_field(state, command, key, COL, ROW, text, picture); });
    }

    void finish(const std::string& picture = {}) {
        // A local copy is used because edit_field takes the command by non-const reference. This
        // way the fixture's command keeps the last ending key.
        std::string end = EDIT_CMD_FINISH;
        ASSERT_TRUE(run([&] { edit_field(state, end, key, COL, ROW, text, picture); }));
    }

    int16_t slot(int index) const { return state.field_editor_params[index]; }
    int position() const { return slot(FEP_CURSOR_POS); }

    SharedState state;
    std::string command;
    std::string text;
    int16_t key = 0;
};

// ---- keys that end editing -------------------------------------------------------------------------

struct ExitCase {
    KeyTable table;
    const char* key_name;
    int code;
    // The values expected in FEP_MOVE_VERTICAL and FEP_MOVE_HORIZONTAL, as -1, 0 or 1.
    int vertical;
    int horizontal;
};

TEST_F(FieldEditorTest, KeysThatEndEditingReportTheirCodeAndMove) {
    // Which key ends editing depends on the table: arrows under Jump, Up and Down under Line, and
    // Shift+F11 and Shift+F12 under Text. ENTER also asks for a move down, while TAB, ESC and the
    // function keys end with no move. CODE:1 queues the raw code 1.
    const ExitCase cases[] = {
        {KeyTable::Jump, "LEFT", KEY_LEFT, 0, -1},
        {KeyTable::Jump, "RIGHT", KEY_RIGHT, 0, 1},
        {KeyTable::Jump, "UP", KEY_UP, -1, 0},
        {KeyTable::Jump, "DOWN", KEY_DOWN, 1, 0},
        {KeyTable::Line, "UP", KEY_UP, -1, 0},
        {KeyTable::Line, "DOWN", KEY_DOWN, 1, 0},
        {KeyTable::Text, "SHIFT+F11", KEY_SHIFT_F11, 0, -1},
        {KeyTable::Text, "SHIFT+F12", KEY_SHIFT_F12, 0, 1},
        {KeyTable::Line, "ENTER", KEY_ENTER, 1, 0},
        {KeyTable::Line, "TAB", KEY_TAB, 0, 0},
        {KeyTable::Line, "ESC", KEY_ESC, 0, 0},
        {KeyTable::Line, "F1", KEY_F1, 0, 0},
        {KeyTable::Line, "PGDN", KEY_PGDN, 0, 0},
        {KeyTable::Line, "CTRL+F1", KEY_CTRL_F1, 0, 0},
        {KeyTable::Line, "F12", KEY_F12, 0, 0},
        {KeyTable::Line, "CODE:1", 1, 0, 0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.key_name);
        // Clearing every slot makes each case start a fresh activation, instead of continuing the
        // last case's field.
        state.field_editor_params = {};
        one_line_field(5, c.table);
        text = "abc";
        ASSERT_TRUE(edit(c.key_name));
        EXPECT_EQ(key, c.code);
        EXPECT_EQ(slot(FEP_MOVE_VERTICAL), c.vertical);
        EXPECT_EQ(slot(FEP_MOVE_HORIZONTAL), c.horizontal);
        // Activation pads the text with blanks to the field's length of 5.
        EXPECT_EQ(text, "abc  ");
        // The cursor is hidden once editing ends.
        EXPECT_FALSE(machine.cursor_shape().visible);
    }
}

TEST_F(FieldEditorTest, EveryEditingCallClearsTheMoveSlotsAndFinishingKeepsThem) {
    one_line_field(5, KeyTable::Line);
    ASSERT_TRUE(edit("DOWN"));
    EXPECT_EQ(slot(FEP_MOVE_VERTICAL), 1);
    // Finishing leaves the move slot at 1 and only marks the field inactive. The next edit call's
    // TAB then reports 0.
    finish();
    EXPECT_EQ(slot(FEP_MOVE_VERTICAL), 1);
    EXPECT_EQ(slot(FEP_ACTIVE), 0);
    ASSERT_TRUE(edit("TAB"));
    EXPECT_EQ(slot(FEP_MOVE_VERTICAL), 0);
}

TEST_F(FieldEditorTest, CommandHoldsTheEndingKeyAndContinuesTheSameField) {
    one_line_field(6, KeyTable::Line);
    text = "abcdef";
    // Two RIGHT presses leave the cursor at position 3, and the field stays active across calls.
    // The next call therefore types X over c, and F1's command is an extended key: a NUL followed
    // by a second byte.
    ASSERT_TRUE(edit("RIGHT RIGHT TAB"));
    EXPECT_EQ(command, "\t");
    ASSERT_TRUE(edit("\"X\" F1"));
    EXPECT_EQ(command, std::string("\0;", 2));
    EXPECT_EQ(key, KEY_F1);
    EXPECT_EQ(text, "abXdef");
    EXPECT_EQ(position(), 4);
}

TEST_F(FieldEditorTest, TableCommandsLoadOnlyTheirSlots) {
    std::string none;
    auto command_call = [&](const std::string& cmd) {
        std::string c = cmd;
        // The field is never activated here, so an empty text and picture are enough.
        edit_field(state, c, key, COL, ROW, none, "");
    };
    // Setting the slots to 1 first shows which ones each command writes. "I" leaves the fifth and
    // sixth slots at 1.
    for (int i = FEP_KEY_LEFT; i <= FEP_KEY_EXIT_RIGHT; ++i) state.field_editor_params[i] = 1;
    command_call("I");
    EXPECT_EQ((std::vector<int>(&state.field_editor_params[15], &state.field_editor_params[23])),
              (std::vector<int>{75, 77, 72, 80, 1, 1, 135, 136}));
    command_call("J");
    EXPECT_EQ((std::vector<int>(&state.field_editor_params[15], &state.field_editor_params[23])),
              (std::vector<int>{135, 136, 133, 134, 72, 80, 75, 77}));
    command_call("JU");
    EXPECT_EQ((std::vector<int>(&state.field_editor_params[15], &state.field_editor_params[23])),
              (std::vector<int>{75, 77, 999, 999, 72, 80, 999, 999}));
    EXPECT_EQ(slot(FEP_ACTIVE), 0);
    // Table commands neither activate the field nor draw it.
    EXPECT_EQ(row(ROW), "");
}

TEST_F(FieldEditorTest, ActivationWithoutAnyTableLoadsTheMultiLineTable) {
    set_up_field(state, {.length = 4, .foreground = 0, .background = 3});
    ASSERT_TRUE(edit("UP DOWN TAB"));  // Up and Down move inside; none ends the field
    EXPECT_EQ(key, KEY_TAB);
    // This matches the "I" table, except for the fifth and sixth slots, which stay at 0 from the
    // fresh slots.
    EXPECT_EQ((std::vector<int>(&state.field_editor_params[15], &state.field_editor_params[23])),
              (std::vector<int>{75, 77, 72, 80, 0, 0, 135, 136}));
}

// ---- keys used up inside the field ---------------------------------------------------------------

TEST_F(FieldEditorTest, MovesPastTheEndsOfTheFieldDoNothingAndReturnNothing) {
    one_line_field(3, KeyTable::Line);
    text = "abc";
    // At position 1, LEFT is used up without ending, so the keys run out and edit reports false.
    EXPECT_FALSE(edit("LEFT"));
    EXPECT_EQ(position(), 1);
    // Four RIGHT presses in a 3-position field stop at 3.
    EXPECT_FALSE(edit("RIGHT RIGHT RIGHT RIGHT"));
    EXPECT_EQ(position(), 3);

    state.field_editor_params = {};
    one_line_field(3, KeyTable::Text);
    // In a one-line field, the Text table's Up and Down and the Jump table's F11 and F12 have no
    // line to move to, so they are consumed.
    EXPECT_FALSE(edit("UP DOWN"));
    EXPECT_EQ(position(), 1);

    state.field_editor_params = {};
    one_line_field(3, KeyTable::Jump);
    EXPECT_FALSE(edit("F11 F12"));
    EXPECT_EQ(position(), 1);
}

TEST_F(FieldEditorTest, LineMovesInAMultiLineField) {
    // A length of 10 in 2 lines of 5, so positions 1 to 5 are on row ROW and positions 6 to 10 on
    // row ROW + 1.
    set_up_field(state, {.length = 10, .foreground = 15, .background = 1, .lines = 2, .line_width = 5});
    load_key_table(state, KeyTable::Text);
    text = "abcdefghij";
    // RIGHT goes to 2 and DOWN to 7. The second DOWN has no line below and is ignored, which puts
    // the cursor on the second line's second cell.
    ASSERT_TRUE(edit("RIGHT DOWN DOWN TAB"));
    EXPECT_EQ(position(), 7);
    EXPECT_EQ(slot(FEP_CURSOR_ROW), ROW + 1);
    EXPECT_EQ(slot(FEP_CURSOR_COL), COL + 1);
    EXPECT_EQ(row(ROW), "    abcde");
    EXPECT_EQ(row(ROW + 1), "    fghij");
    ASSERT_TRUE(edit("UP UP TAB"));
    EXPECT_EQ(position(), 2);

    load_key_table(state, KeyTable::Jump);
    // Under Jump, F12 moves a line down and F11 a line up, the second F11 being ignored at the
    // top. DOWN ends editing instead.
    ASSERT_TRUE(edit("F12 TAB"));
    EXPECT_EQ(position(), 7);
    ASSERT_TRUE(edit("F11 F11 DOWN"));
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(key, KEY_DOWN);
}

TEST_F(FieldEditorTest, HomeAndEnd) {
    one_line_field(6, KeyTable::Line);
    text = "";
    // On an all-blank field, END stays at 1.
    ASSERT_TRUE(edit("END TAB"));
    EXPECT_EQ(position(), 1);
    text = "abc";
    // Clearing the active slot makes the next call activate again and take up the new text.
    state.fep(FEP_ACTIVE) = 0;
    ASSERT_TRUE(edit("END TAB"));
    // END goes one past the last non-blank, here 4 for "abc", but no further than the length: a
    // full field of 6 gives 6.
    EXPECT_EQ(position(), 4);
    ASSERT_TRUE(edit("HOME TAB"));
    EXPECT_EQ(position(), 1);
    text = "abcdef";
    ASSERT_TRUE(edit("END TAB"));
    EXPECT_EQ(position(), 6);
}

TEST_F(FieldEditorTest, WordMoves) {
    struct Case {
        const char* text;
        int start;
        const char* key_name;
        int expected;
    };
    // Positions count from 1, so the words of "ab cd efgh" start at 1, 4 and 7 and the field's
    // blanks run from 11 to 12.
    const Case cases[] = {
        {"ab cd efgh", 5, "CTRL+LEFT", 4},
        {"ab cd efgh", 4, "CTRL+LEFT", 1},
        {"ab cd efgh", 1, "CTRL+RIGHT", 4},
        {"ab cd efgh", 6, "CTRL+LEFT", 4},    // in the blanks after a word
        {"ab cd efgh", 1, "CTRL+LEFT", 1},
        {"ab cd efgh", 7, "CTRL+RIGHT", 7},   // from the last word
        {"ab cd efgh", 12, "CTRL+RIGHT", 12}, // on the last position
        {" ab cd", 2, "CTRL+LEFT", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start) + " " + c.key_name);
        state.field_editor_params = {};
        one_line_field(12, KeyTable::Line);
        text = c.text;
        std::string script;
        // Reaching position start takes start - 1 RIGHT presses from 1.
        for (int i = 1; i < c.start; ++i) script += "RIGHT ";
        ASSERT_TRUE(edit(script + c.key_name + " TAB"));
        EXPECT_EQ(position(), c.expected);
        // On a one-line field, the cursor column is COL + position - 1.
        EXPECT_EQ(slot(FEP_CURSOR_COL), COL + c.expected - 1);
    }
}

// ---- typing and deleting -------------------------------------------------------------------------

TEST_F(FieldEditorTest, OverwriteAndInsert) {
    one_line_field(5, KeyTable::Line);
    text = "abcde";
    // Editing starts in overwrite mode, so XY replaces ab and leaves the cursor at 3.
    ASSERT_TRUE(edit("\"XY\" TAB"));
    EXPECT_EQ(text, "XYcde");
    EXPECT_EQ(position(), 3);
    // Insert in the middle of a full field pushes its last character out.
    ASSERT_TRUE(edit("INS \"Z\" TAB"));
    EXPECT_EQ(text, "XYZcd");
    EXPECT_EQ(row(ROW), "    XYZcd");
    // The field keeps its active colours, 3 * 16 + 0.
    EXPECT_EQ(attr_at(ROW, COL), 0x30);
}

TEST_F(FieldEditorTest, TypingOnTheLastPositionStaysThere) {
    one_line_field(3, KeyTable::Line);
    text = "abc";
    // At the last position the cursor stays put, so Y overwrites the X just typed there. In insert
    // mode, Z replaces the last character instead of pushing anything out.
    ASSERT_TRUE(edit("RIGHT RIGHT \"XY\" TAB"));
    EXPECT_EQ(text, "abY");
    EXPECT_EQ(position(), 3);
    ASSERT_TRUE(edit("INS \"Z\" TAB"));
    EXPECT_EQ(text, "abZ");
    EXPECT_EQ(position(), 3);
}

TEST_F(FieldEditorTest, EveryCallStartsInOverwriteWithTheUnderlineCursor) {
    one_line_field(5, KeyTable::Line);
    text = "abcde";
    ASSERT_TRUE(edit("INS TAB"));
    EXPECT_EQ(machine.cursor_shape().start_line, 0);
    EXPECT_FALSE(edit(""));
    EXPECT_EQ(machine.cursor_shape().start_line, 7);
    EXPECT_TRUE(machine.cursor_shape().visible);
    ASSERT_TRUE(edit("\"X\" TAB"));
    // The X overwrites at position 1 instead of inserting, which confirms the call dropped the
    // earlier insert mode.
    EXPECT_EQ(text, "Xbcde");
}

TEST_F(FieldEditorTest, BackspaceDeletesBeforeTheCursorAndEndsEditingOnPositionOne) {
    one_line_field(5, KeyTable::Line);
    text = "abcde";
    // From position 3, two BKSP presses delete b and then a. The third, at position 1, ends
    // editing and reports KEY_BACKSPACE with no move.
    ASSERT_TRUE(edit("RIGHT RIGHT BKSP BKSP BKSP"));
    EXPECT_EQ(text, "cde  ");
    EXPECT_EQ(key, KEY_BACKSPACE);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(slot(FEP_MOVE_VERTICAL), 0);

    // Backspace edits a navigation-only field too, and ends it on position 1.
    state.field_editor_params = {};
    one_line_field(5, KeyTable::Line, false);
    text = "abcde";
    ASSERT_TRUE(edit("RIGHT BKSP BKSP"));
    // RIGHT and BKSP delete a, which also moves the cursor to 1, so the second BKSP ends editing.
    EXPECT_EQ(text, "bcde ");
    EXPECT_EQ(key, KEY_BACKSPACE);
}

TEST_F(FieldEditorTest, DeleteRemovesAtTheCursorAndSwitchesInsertOff) {
    one_line_field(5, KeyTable::Line);
    text = "abcde";
    // DEL removes b at position 2 and turns insert off, so the X then overwrites c.
    ASSERT_TRUE(edit("RIGHT INS DEL \"X\" TAB"));
    EXPECT_EQ(text, "aXde ");
    EXPECT_EQ(position(), 3);
    // row() drops trailing blanks, so the blank that DEL pulled in at the end does not show.
    EXPECT_EQ(row(ROW), "    aXde");
}

TEST_F(FieldEditorTest, NavigationOnlyFieldIgnoresTypingAndReturnsInsAndDel) {
    one_line_field(5, KeyTable::Line, false);
    text = "abcde";
    // With typing off, x and y are skipped and INS ends editing instead of switching modes.
    ASSERT_TRUE(edit("\"xy\" INS"));
    EXPECT_EQ(key, KEY_INS);
    EXPECT_EQ(text, "abcde");
    EXPECT_FALSE(edit(""));
    // A field with typing off shows no cursor.
    EXPECT_FALSE(machine.cursor_shape().visible);
    ASSERT_TRUE(edit("DEL"));
    EXPECT_EQ(key, KEY_DEL);
}

TEST_F(FieldEditorTest, UpperCaseFieldStoresCapitalsUntilFinished) {
    set_up_field(state, {.length = 8, .foreground = 0, .background = 3, .upper_case = true});
    load_key_table(state, KeyTable::Line);
    ASSERT_TRUE(edit("\"ab1\" TAB"));
    EXPECT_EQ(text, "AB1     ");
    // Finishing clears the upper-case slot, so the next activation stores c as typed.
    finish();
    EXPECT_EQ(slot(FEP_UPPER_CASE), 0);
    ASSERT_TRUE(edit("\"c\" TAB"));
    EXPECT_EQ(text, "cB1     ");
}

// ---- activation and finishing ----------------------------------------------------------------------

TEST_F(FieldEditorTest, ActivationPadsAndFinishingRestoresTheColoursUnderTheField) {
    ASSERT_TRUE(run([] {
        screen_color(14, 1);
        screen_locate(ROW, 1);
        screen_print(std::string(20, ' '));
    }));
    one_line_field(6, KeyTable::Line);
    text = "ab";
    // Activation alone pads the text, paints columns COL to COL + 5 in the field's colours and
    // saves the 1 and 14 found under it.
    EXPECT_FALSE(edit(""));
    EXPECT_EQ(text, "ab    ");
    EXPECT_EQ(attr_at(ROW, COL), 0x30);
    EXPECT_EQ(attr_at(ROW, COL + 5), 0x30);
    EXPECT_EQ(attr_at(ROW, COL + 6), 0x1E);
    EXPECT_EQ(slot(FEP_SAVED_BACKGROUND), 1);
    EXPECT_EQ(slot(FEP_SAVED_FOREGROUND), 14);
    finish();
    EXPECT_EQ(attr_at(ROW, COL), 0x1E);
    EXPECT_EQ(attr_at(ROW, COL + 5), 0x1E);
    // After finishing, the text stays on screen in the restored colours, with its trailing blanks
    // not shown.
    EXPECT_EQ(row(ROW), "    ab");
}

TEST_F(FieldEditorTest, BlackAndWhiteShowsEveryActiveFieldBlackOnGrey) {
    state.color_display = 0;
    set_up_field(state, {.length = 4, .foreground = 15, .background = 1});
    load_key_table(state, KeyTable::Line);
    EXPECT_FALSE(edit(""));
    // Without a colour display, the field's own 15 on 1 is replaced by 0 on 7, and those values
    // are written into the colour slots.
    EXPECT_EQ(attr_at(ROW, COL), 0x70);
    EXPECT_EQ(slot(FEP_FOREGROUND), 0);
    EXPECT_EQ(slot(FEP_BACKGROUND), 7);
}

TEST_F(FieldEditorTest, KeepCursorHoldsThePositionForOneActivation) {
    one_line_field(8, KeyTable::Line);
    text = "abcdefgh";
    ASSERT_TRUE(edit("RIGHT RIGHT RIGHT TAB"));
    finish();
    // The position of 4 left by the earlier RIGHT presses is reused for one activation. The slot
    // is then cleared, so the activation after the next finish starts at 1.
    state.fep(FEP_KEEP_CURSOR) = 1;
    ASSERT_TRUE(edit("\"X\" TAB"));
    EXPECT_EQ(text, "abcXefgh");
    EXPECT_EQ(slot(FEP_KEEP_CURSOR), 0);
    finish();
    ASSERT_TRUE(edit("\"Y\" TAB"));
    EXPECT_EQ(text, "YbcXefgh");
}

// ---- number fields -------------------------------------------------------------------------------

TEST_F(FieldEditorTest, NumberFieldReplacesItsValueAndFinishesThroughThePicture) {
    one_line_field(2, KeyTable::Jump);
    text = " 5";
    // In a number field, the first character typed in a call clears the rest of the field, so 7
    // gives "7 ".
    ASSERT_TRUE(edit("\"7\" TAB", "##"));
    EXPECT_EQ(text, "7 ");
    finish("##");
    // Finishing through the picture right-aligns the value to " 7".
    EXPECT_EQ(text, " 7");
    EXPECT_EQ(row(ROW), "     7");
}

TEST_F(FieldEditorTest, NumberFieldIgnoresLettersAndAcceptsSignsPointAndBlank) {
    one_line_field(2, KeyTable::Jump);
    text = " 5";
    ASSERT_TRUE(edit("\"a\" TAB", "##"));
    EXPECT_EQ(text, " 5");
    // The letter is skipped, while the minus sign clears the field and 3 follows it.
    ASSERT_TRUE(edit("\"-\" \"x\" \"3\" TAB", "##"));
    EXPECT_EQ(text, "-3");
    ASSERT_TRUE(edit("HOME \"+.\" TAB", "##"));
    EXPECT_EQ(text, "+.");
    ASSERT_TRUE(edit("HOME SPACE TAB", "##"));
    EXPECT_EQ(text, "  ");
    finish("##");
    // A blank value finishes as 0.
    EXPECT_EQ(text, " 0");
}

TEST_F(FieldEditorTest, NumberFieldValues) {
    struct Case {
        const char* picture;
        int length;
        const char* typed;
        const char* finished;
        bool refused;
    };
    // The picture "  ###" has three digit places in a width of 5. 1.5 rounds to 2, and a minus
    // sign fits where a digit place would be unused. A refused value is left exactly as typed,
    // padded to the length.
    const Case cases[] = {
        {"##", 2, "-3", "-3", false},
        {"##", 2, "99", "99", false},
        {"  ###", 5, "  39", "   39", false},
        {"  ###", 5, "999", "  999", false},
        {"  ###", 5, "12345", "12345", true},  // more digits than the picture has places
        {"  ###", 5, "-1000", "-1000", true},
        {"  ###", 5, "1.5", "    2", false},
        {"  ###", 5, "-99", "  -99", false},
        {"  ###", 5, "-999", "-999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " with " + c.typed);
        state.field_editor_params = {};
        one_line_field(c.length, KeyTable::Jump);
        text = std::string(c.length, ' ');
        std::string typed = c.typed;
        ASSERT_TRUE(edit("\"" + typed + "\" TAB", c.picture));
        // Only tones sounded during finish are counted.
        size_t tones_before = front.log().size();
        finish(c.picture);
        std::string expected = c.finished;
        expected.resize(static_cast<size_t>(c.length), ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text_at(ROW, COL, c.length), expected);
        // A refusal sounds the two-tone alert, which makes two log entries.
        EXPECT_EQ(front.log().size() - tones_before, c.refused ? 2u : 0u);
    }
}

TEST_F(FieldEditorTest, TooManyDigitsBeforeThePicturesPointSoundsTheAlert) {
    one_line_field(4, KeyTable::Jump);
    text = "123 ";
    // "123" has three digits before the point, but "##.#" allows two. The text is left unchanged,
    // and the alert's two tones are the last entries in the log.
    finish("##.#");
    EXPECT_EQ(text, "123 ");
    ASSERT_GE(front.log().size(), 2u);
    EXPECT_EQ(front.log()[front.log().size() - 2], "tone 1500 1");
    EXPECT_EQ(front.log().back(), "tone 1000 1");
}

}  // namespace
}  // namespace lm
