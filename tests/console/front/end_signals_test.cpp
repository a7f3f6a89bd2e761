#include <gtest/gtest.h>
#include <signal.h>

#include "console/front/end_signals.h"

namespace lm {
namespace {

// Requests to end that come close together: the first is the one the program answers, the later
// ones only tell whether anyone is still there to answer a question, and none of them ends the
// process before the program has saved.
TEST(EndSignals, TheFirstRequestToEndStandsAndLaterOnesWaitForIt) {
    struct Case {
        int first, second;
        bool unattended;
    };
    const Case cases[] = {
        {SIGTERM, SIGHUP, true},  {SIGHUP, SIGTERM, true}, {SIGINT, SIGQUIT, false},
        {SIGQUIT, SIGINT, false}, {SIGINT, SIGHUP, true},  {SIGINT, SIGINT, false},
    };
    for (const Case& c : cases) {
        EndSignals signals;
        EXPECT_FALSE(EndSignals::requested());
        raise(c.first);
        raise(c.second);
        // Still here: the second request did not end the process.
        EXPECT_TRUE(EndSignals::requested());
        EXPECT_EQ(EndSignals::first_signal(), c.first) << c.first << " then " << c.second;
        EXPECT_EQ(EndSignals::unattended(), c.unattended) << c.first << " then " << c.second;
    }
}

// Started with a hang-up ignored (nohup): the program keeps running past it, and ignores it still
// once it is done. Ctrl+C ignored by the shell that started it is still answered with a save.
TEST(EndSignals, AHangUpIgnoredAtTheStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction hup_before {};
    struct sigaction int_before {};
    sigaction(SIGHUP, &ignore, &hup_before);
    sigaction(SIGINT, &ignore, &int_before);
    {
        EndSignals signals;
        raise(SIGHUP);
        EXPECT_FALSE(EndSignals::requested());
        raise(SIGINT);
        EXPECT_EQ(EndSignals::first_signal(), SIGINT);
    }
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &hup_before, nullptr);
    sigaction(SIGINT, &int_before, nullptr);
}

}  // namespace
}  // namespace lm
