// lettermaze-script: runs the whole program on the headless machine, driven by a script.
//
//   lettermaze-script [--time SECONDS] [--printer DIR|cups] [--log FILE] [--no-43-rows] [--entries FILE]
//                     SCRIPT
//
// SCRIPT is a file, or - for standard input. Printed pages go to DIR as page-001.txt, ..., or with
// "cups" to the system's default printer, as the program itself sends them. Snapshots go to standard output.
// --no-43-rows makes the console refuse 43 rows, as a screen that cannot show them does. The exit status is
// the program's own when it ends by itself, 0 when the script is used up while the program waits
// for a key, 3 when an UNTIL text did not show, 2 for a bad command line or script. --entries
// writes, once the run is over, the puzzle file's name, the puzzle whose entries were in memory
// and how many puzzle-file failures were reported, then those 60 entries as their word records
// would hold them (74 bytes a line): the soak test compares them with the file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/cp437.h"
#include "console/front/cups_printer.h"
#include "console/front/headless.h"
#include "console/machine.h"
#include "puzzle/puzzle_file.h"
#include "shell/run_program.h"

namespace {

struct Options {
    double start_time = 43200;
    std::string printer_dir;
    std::string log_file;
    std::string entries_file;
    std::string script;
    bool refuse_43_rows = false;
};

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "lettermaze-script: " << why << "\n"
              << "usage: lettermaze-script [--time SECONDS] [--printer DIR|cups] [--log FILE] [--no-43-rows] "
                 "[--entries FILE] SCRIPT\n";
    std::exit(2);
}

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--time") {
            // Seconds since midnight: a finite number, not below 0 (86400 and more wrap round).
            const std::string seconds = value();
            size_t used = 0;
            try {
                options.start_time = std::stod(seconds, &used);
            } catch (const std::exception&) {
                usage("--time needs a number of seconds");
            }
            if (used != seconds.size() || !std::isfinite(options.start_time) || options.start_time < 0)
                usage("--time needs a number of seconds");
        } else if (arg == "--printer") {
            options.printer_dir = value();
        } else if (arg == "--log") {
            options.log_file = value();
        } else if (arg == "--no-43-rows") {
            options.refuse_43_rows = true;
        } else if (arg == "--entries") {
            options.entries_file = value();
        } else if (options.script.empty() && (arg == "-" || arg[0] != '-')) {
            options.script = arg;
        } else {
            usage("unexpected argument " + arg);
        }
    }
    if (options.script.empty()) usage("no script");
    return options;
}

std::string read_script(const std::string& name) {
    std::ostringstream text;
    if (name == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(name);
        if (!in) usage("cannot read " + name);
        text << in.rdbuf();
    }
    return text.str();
}

// Writes each printed page to DIR/page-001.txt, ... as UTF-8 with LF line ends.
bool write_page(const std::string& dir, int number, const std::vector<std::string>& lines) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.txt", number);
    std::ofstream out(dir + name, std::ios::binary);
    for (std::string line : lines) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
        out << lm::cp437_to_utf8(line) << "\n";
    }
    return static_cast<bool>(out);
}

void write_entries(const std::string& name, const lm::ProgramState& state) {
    std::ofstream out(name, std::ios::binary);
    out << state.header_names[lm::HEADER_FILE_NAME] << "\n" << state.loaded_puzzle << "\n"
        << state.puzzle_file_reports << "\n";
    if (state.loaded_puzzle == 0) return;
    for (int line = 1; line <= lm::MAX_WORDS; ++line)
        out << lm::word_line_record(state.word_list[line]).substr(0, lm::HIDDEN_WORD_WIDTH + lm::CLUE_WIDTH) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse_options(argc, argv);
    lm::HeadlessFrontEnd front(options.start_time);
    front.refuse_43_rows = options.refuse_43_rows;
    try {
        front.add_script(read_script(options.script));
    } catch (const std::runtime_error& e) {
        usage(e.what());
    }
    front.output = [](const std::string& snapshot) { std::cout << snapshot << std::flush; };
    int pages = 0;
    lm::CupsPrinter cups;
    if (options.printer_dir == "cups") {
        front.printer = [&](const std::vector<std::string>& lines) {
            const bool printed = cups.print_page(lines);
            front.print_failure = cups.failure_cause();
            return printed;
        };
        front.end_job = [&] {
            const bool taken = cups.end_burst();
            front.print_failure = cups.failure_cause();
            return taken;
        };
    } else if (!options.printer_dir.empty()) {
        front.printer = [&](const std::vector<std::string>& lines) {
            return write_page(options.printer_dir, ++pages, lines);
        };
    }

    int status = 0;
    {
        lm::Machine machine(front, ".");
        auto state = std::make_unique<lm::ProgramState>();
        try {
            lm::run_program(*state);
        } catch (const lm::ProgramExit& exit) {
            status = exit.status;
            if (!exit.note.empty()) std::cerr << "lettermaze: " << exit.note << "\n";
        } catch (const lm::ScriptFinished&) {
            std::cout << lm::snapshot_text(machine);
            status = 0;
        } catch (const lm::ScriptTimedOut& timeout) {
            std::cout << lm::snapshot_text(machine);
            std::cout << "UNTIL timed out waiting for \"" << lm::cp437_to_utf8(timeout.text) << "\"\n";
            status = 3;
        }
        if (!options.entries_file.empty()) write_entries(options.entries_file, *state);
    }
    cups.end_burst();
    if (!options.log_file.empty()) {
        std::ofstream log(options.log_file);
        for (const auto& line : front.log()) log << line << "\n";
    }
    return status;
}
