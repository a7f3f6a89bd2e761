// front_print_probe LINE...: prints the lines on the console printer, whose page goes to the
// system's default printer through CUPS, as the program's pages do, and finishes the job as the
// program does when it next waits for a key. When the page or the job cannot go out, the
// console's error report is printed as the screen shows it, and the exit status is 1.
// front_print_probe --pages N: prints N full pages of 80 columns in one job instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "console/console.h"
#include "console/front/cups_printer.h"
#include "console/front/headless.h"
#include "console/machine.h"

int main(int argc, char** argv) {
    lm::CupsPrinter cups;
    lm::HeadlessFrontEnd front;
    bool reported = false;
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
    front.output = [&](const std::string& snapshot) {
        reported = true;
        std::cout << snapshot;
    };
    // Shown only if the console asks about a failure: the report, then the answer to go on.
    front.add_script("SNAP ENTER");
    lm::Machine machine(front, ".");
    if (argc == 3 && std::strcmp(argv[1], "--pages") == 0) {
        const int pages = std::atoi(argv[2]);
        for (int page = 1; page <= pages; ++page)
            for (int line = 1; line <= lm::Printer::PAGE_LINES; ++line) {
                std::string text = "PAGE " + std::to_string(page) + " LINE " + std::to_string(line) + " ";
                text.resize(lm::Printer::PAGE_COLUMNS, '.');
                lm::printer_print(text, false);
            }
    } else {
        for (int i = 1; i < argc; ++i) lm::printer_print(argv[i], true);
    }
    lm::printer_flush();
    machine.printer().end_job();
    if (cups.job_open()) {
        std::cerr << "the job is still open\n";
        return 1;
    }
    return reported ? 1 : 0;
}
