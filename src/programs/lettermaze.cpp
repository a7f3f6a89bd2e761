// lettermaze: the program, on the window when a display is there, else on the terminal.
//
//   lettermaze [--window | --terminal]
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/front/select.h"
#include "console/machine.h"
#include "shell/run_program.h"

int main(int argc, char** argv) {
    std::unique_ptr<lm::FrontEnd> front;
    try {
        front = lm::make_front_end(argc, argv);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "lettermaze: %s\n%s\n", e.what(), lm::FRONT_END_USAGE);
        return 2;
    }
    int status = 0;
    std::string note;
    {
        lm::Machine machine(*front, ".");
        auto state = std::make_unique<lm::ProgramState>();
        try {
            lm::run_program(*state);
        } catch (const lm::ProgramExit& exit) {
            status = exit.status;
            note = exit.note;
        }
    }
    front.reset();  // puts the terminal back as it was
    // What went wrong on the way out stays readable once the screen is gone.
    if (!note.empty()) std::fprintf(stderr, "lettermaze: %s\n", note.c_str());
    return status;
}
