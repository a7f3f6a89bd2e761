/*
 * Reads the command line into a front-end choice and then builds that front end. The window is
 * tried first unless the terminal is forced. A window that cannot be had falls back to the
 * terminal only when the choice was automatic. try_window reports each failure through its why
 * string instead of throwing, so the caller decides whether that failure ends the run.
 */
#include "console/front/select.h"

#include <stdexcept>

#include "console/front/terminal.h"
#include "console/front/window.h"
#include "console/front/window_font.h"

namespace lm {
namespace {

// The window, or nothing (and why) when it cannot be had on this machine.
std::unique_ptr<FrontEnd> try_window(const char* program_name, std::string& why) {
    if (!window_display_usable()) {
        why = "no X display with OpenGL is available (is DISPLAY set?)";
        return nullptr;
    }
    auto font = load_psf_font(DEFAULT_FONT_PATH, why);
    if (!font) {
        why = "the window's font is missing: " + why + " (the console-data package has it)";
        return nullptr;
    }
    // A window constructor that throws runtime_error becomes a reason in why, not an escaping
    // exception.
    try {
        return std::make_unique<WindowFrontEnd>(program_name, std::move(*font));
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
}

}  // namespace

std::optional<FrontEndChoice> parse_front_end_choice(int argc, char** argv, std::string& error) {
    FrontEndChoice choice = FrontEndChoice::Automatic;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        FrontEndChoice wanted;
        if (arg == "--window") {
            wanted = FrontEndChoice::Window;
        } else if (arg == "--terminal") {
            wanted = FrontEndChoice::Terminal;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        // Repeating one flag is accepted, and only a conflicting pair is refused: --window
        // --window gives Window, while --window --terminal fails.
        if (choice != FrontEndChoice::Automatic && choice != wanted) {
            error = "--window and --terminal exclude each other";
            return std::nullopt;
        }
        choice = wanted;
    }
    return choice;
}

std::unique_ptr<FrontEnd> make_front_end(int argc, char** argv) {
    std::string error;
    auto choice = parse_front_end_choice(argc, argv, error);
    if (!choice) throw std::runtime_error(error + "\n" + FRONT_END_USAGE);
    const char* program_name = argc > 0 ? argv[0] : "lettermaze";
    if (*choice != FrontEndChoice::Terminal) {
        std::string why;
        if (auto window = try_window(program_name, why)) return window;
        if (*choice == FrontEndChoice::Window) throw std::runtime_error("cannot open the window: " + why);
    }
    // The terminal is the last option tried, so its own failure is rethrown with context instead
    // of being caught.
    try {
        return std::make_unique<TerminalFrontEnd>();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("cannot use the terminal: ") + e.what());
    }
}

}  // namespace lm
