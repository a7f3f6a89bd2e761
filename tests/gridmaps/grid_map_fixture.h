// The grid-map editor on the headless console: a program state with an all-on map, the editor
// run on queued keys, and helpers to read the map square and the alerts.
#pragma once

#include <string>
#include <vector>

#include "gridmaps/grid_map_editor.h"
#include "gridmaps/map_editor_state.h"
#include "puzzle/error_hook.h"
#include "puzzle/program_state.h"
#include "support/console_fixture.h"

namespace lm::test {

inline std::string sp(int count) { return std::string(static_cast<size_t>(count), ' '); }
inline std::string rep(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

class GridMapTest : public ConsoleTest {
protected:
    GridMapTest() : hook(state) {
        state.color_display = 1;
        state.header_names = {"", "CLASS", "Biology", "Cells"};
        for (int x = 1; x <= GRID_MAP_DIM; ++x) state.grid_map_columns[static_cast<size_t>(x)] = std::string(GRID_MAP_DIM, ' ');
    }

    // The editor on the queued keys; false when the keys ran out while it waited for one.
    bool run_editor(const std::string& script) {
        keys(script);
        return run([&] {
            edit_grid_map(state, state.grid_map_columns, state.header_names, size, in_use, printer_setup);
        });
    }

    // The map square's rows as the editor shows them: the letter of an on cell, "-" for an off one.
    std::vector<std::string> square_rows(int n) const {
        std::vector<std::string> rows;
        for (int y = 1; y <= n; ++y) {
            std::string row;
            for (int x = 1; x <= n; ++x) row += state.grid_map_columns[static_cast<size_t>(x)][static_cast<size_t>(y - 1)];
            rows.push_back(row);
        }
        return rows;
    }
    bool on(int x, int y) const { return state.grid_map_columns[static_cast<size_t>(x)][static_cast<size_t>(y - 1)] == ' '; }
    void set_off(int x, int y) { state.grid_map_columns[static_cast<size_t>(x)][static_cast<size_t>(y - 1)] = '-'; }

    // Alerts (a 1500 Hz tone then a 1000 Hz one) sounded since the log was last looked at.
    int alerts_since(size_t& seen) {
        int alerts = 0;
        for (size_t i = seen; i < front.log().size(); ++i)
            if (front.log()[i] == "tone 1500 1") ++alerts;
        seen = front.log().size();
        return alerts;
    }
    int alerts() {
        size_t seen = 0;
        return alerts_since(seen);
    }

    ProgramState state;
    ErrorHookInstallation hook;
    int16_t size = 10;
    int16_t in_use = 0;
    std::string printer_setup = "3 60 3";
};

}  // namespace lm::test
