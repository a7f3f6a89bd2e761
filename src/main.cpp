// lettermaze: the program, on the best front end this machine offers.
#include <memory>

#include "console/front/headless.h"
#include "console/machine.h"
#include "shell/run_program.h"

int main() {
    lm::HeadlessFrontEnd front;
    lm::Machine machine(front, ".");
    auto state = std::make_unique<lm::ProgramState>();
    try {
        lm::run_program(*state);
    } catch (const lm::ProgramExit& exit) {
        return exit.status;
    } catch (const lm::ScriptFinished&) {
    }
    return 0;
}
