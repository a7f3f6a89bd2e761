#include "maker/grid_shape.h"

#include "console/console.h"
#include "options/options_menu.h"
#include "puzzle/puzzle_file_io.h"

namespace lm {
namespace {

// Option 1 as a size the grid can hold. The options menu keeps it in range, but a puzzle file can
// carry any size byte; a size outside 5 to 39 would index past the grid or never place a word.
int16_t usable_grid_size(ProgramState& state) {
    std::string& option = state.puzzle_options[OPTION_GRID_SIZE];
    const int16_t size = grid_size_in_range(option);
    if (text_val(option) != size) {
        option = grid_size_text(size);
        write_size_byte(state);
    }
    return size;
}

void read_printer_setup(const ProgramState& state, MakerState& maker) {
    const std::string setup = state.puzzle_options[OPTION_PRINTER_SETUP];
    parse_printer_setup(setup, maker.top_margin, maker.printed_lines, maker.bottom_margin);
    maker.line_delay = 0;
}

// Character `row` of a map column; a column cut short reads as cells left on, as a reset map is.
char map_cell(const GridMapColumns& map_columns, int col, int row) {
    const std::string& column = map_columns[static_cast<size_t>(col)];
    const size_t index = static_cast<size_t>(row - 1);
    if (index >= column.size()) return FREE_CELL;
    // A map holds only free and blocked cells; anything else must not reach the printed grid.
    return column[index] == FREE_CELL ? FREE_CELL : BLOCKED_CELL;
}

bool row_has_free_cell(const MakerState& maker, int row) {
    for (int col = 1; col <= maker.grid_size; ++col)
        if (maker.cell(row, col) == FREE_CELL) return true;
    return false;
}

bool column_has_free_cell(const MakerState& maker, int col) {
    for (int row = 1; row <= maker.grid_size; ++row)
        if (maker.cell(row, col) == FREE_CELL) return true;
    return false;
}

// Moves rows up by `shift` inside the square; the rows freed at the bottom are blocked.
void shift_rows_up(MakerState& maker, int shift) {
    const int size = maker.grid_size;
    for (int row = 1; row <= size; ++row)
        for (int col = 1; col <= size; ++col)
            maker.cell(row, col) = row <= size - shift ? maker.cell(row + shift, col) : BLOCKED_CELL;
}

void shift_columns_left(MakerState& maker, int shift) {
    const int size = maker.grid_size;
    for (int row = 1; row <= size; ++row)
        for (int col = 1; col <= size; ++col)
            maker.cell(row, col) = col <= size - shift ? maker.cell(row, col + shift) : BLOCKED_CELL;
}

void trim_to_free_cells(MakerState& maker) {
    const int size = maker.grid_size;
    int first_row = 1;
    while (first_row <= size && !row_has_free_cell(maker, first_row)) ++first_row;
    if (first_row > size) {  // no free cell in the square: a one-cell grid, blocked
        maker.grid_height = maker.grid_width = 1;
        return;
    }
    const int row_shift = first_row - 1;
    if (row_shift > 0) shift_rows_up(maker, row_shift);
    int height = size - row_shift;
    while (!row_has_free_cell(maker, height)) --height;
    maker.grid_height = static_cast<int16_t>(height);

    int first_col = 1;
    while (!column_has_free_cell(maker, first_col)) ++first_col;
    const int col_shift = first_col - 1;
    if (col_shift > 0) shift_columns_left(maker, col_shift);
    int width = size - col_shift;
    while (!column_has_free_cell(maker, width)) --width;
    maker.grid_width = static_cast<int16_t>(width);
}

}  // namespace

void shape_grid(MakerState& maker, const GridMapColumns& map_columns, bool map_in_use) {
    if (!map_in_use) {
        maker.grid_height = maker.grid_width = maker.grid_size;
        return;
    }
    for (int row = 1; row <= GRID_LINES; ++row)
        for (int col = 1; col <= GRID_LINES; ++col) maker.cell(row, col) = map_cell(map_columns, col, row);
    trim_to_free_cells(maker);
}

void start_maker(ProgramState& state, MakerState& maker) {
    maker.puzzle_entries.fill(PuzzleEntry{});
    maker.grid_size = usable_grid_size(state);
    for (int row = 1; row <= GRID_LINES; ++row)
        maker.grid_lines[static_cast<size_t>(row)] = std::string(GRID_LINES, FREE_CELL);
    read_printer_setup(state, maker);
    shape_grid(maker, state.grid_map_columns, state.grid_map_in_use != 0);
}

}  // namespace lm
