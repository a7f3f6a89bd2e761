// Which front end the program runs on: the window when a display is there and the window opens,
// the terminal otherwise; --window and --terminal force one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/machine.h"

namespace lm {

enum class FrontEndChoice { Automatic, Window, Terminal };

// The choice the command line makes; nullopt (and why in `error`) for arguments it does not know.
std::optional<FrontEndChoice> parse_front_end_choice(int argc, char** argv, std::string& error);

constexpr const char* FRONT_END_USAGE = "usage: lettermaze [--window | --terminal]";

// The front end for this run. Throws std::runtime_error, saying why, when the command line is
// wrong or no front end can be had (--window without a display, no terminal, ...).
std::unique_ptr<FrontEnd> make_front_end(int argc, char** argv);

}  // namespace lm
