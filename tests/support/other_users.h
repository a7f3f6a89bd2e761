// Tests that write another user's files as a third user, as teachers sharing a class folder do:
// the files belong to the user daemon and the writing runs as the user nobody. Only root can set
// that up (give a file away, become another user); anyone else skips such a test.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

namespace lm::test {

struct SystemUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct OtherUsers {
    SystemUser owner;   // daemon
    SystemUser writer;  // nobody
};

// The users daemon and nobody, when the test runs as root and both exist.
std::optional<OtherUsers> other_users();
inline constexpr const char* NEEDS_OTHER_USERS =
    "needs root and the users daemon and nobody, to write a file of one as the other";

// Runs `body` in a child process and returns the child's exit status: body's result (0 to 253), or
// -1 when the child did not exit by itself.
int exit_status_in_child(const std::function<int()>& body);

// Runs `body` in a child process as `user`, without supplementary groups, from the root folder,
// and returns the child's exit status: body's result (0 to 253), 254 when the user could not be
// taken, or -1 when the child did not exit by itself. Whatever body touches must lie where `user`
// may go: the test's own folder (ConsoleTest::dir(), under the system's temporary folder) opened
// to the user, never the build tree.
int exit_status_as(const SystemUser& user, const std::function<int()>& body);

}  // namespace lm::test
