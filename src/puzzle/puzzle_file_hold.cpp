/*
 * Keeps a just-opened puzzle file as file 1 unless another copy of the program holds it; then file
 * 1 is closed and the user is told by name.
 */
#include "puzzle/puzzle_file_hold.h"

#include "console/console.h"
#include "console/file/hold.h"
#include "puzzle/file_notice.h"
#include "puzzle/puzzle_file.h"

namespace lm {

bool hold_puzzle_file(ProgramState& state) {
    // Every hold result except HeldElsewhere counts as success.
    if (file_hold(PUZZLE_FILE_NUMBER) != FileHold::HeldElsewhere) return true;
    file_close(PUZZLE_FILE_NUMBER);
    show_file_notice(state, {puzzle_file_display_name(state) + " is open in another copy of the program.",
                             "A file is worked on in one copy at a time: it was not opened here.",
                             "Choose another file, or end the other copy first."});
    return false;
}

}  // namespace lm
