// A guarded stretch of work on "USERMAPS.DAT" or the printer: while it lasts a failing operation
// is caught by the grid maps' quiet error handler (disk_error_choice keeps the number of the first
// error) instead of the platform's report, and the code goes on with its next step, which tests
// failed().
#pragma once

#include "console/console.h"
#include "kit/shared_state.h"

namespace lm {

class MapFileStep {
public:
    explicit MapFileStep(SharedState& state);

    bool failed() const;

private:
    SharedState& state_;
    ErrorHandlerScope handler_;
};

// Whether "USERMAPS.DAT" exists and can be opened for reading (it is closed again at once).
bool user_map_file_readable(SharedState& state);

}  // namespace lm
