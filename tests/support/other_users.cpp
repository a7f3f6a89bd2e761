#include "support/other_users.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace lm::test {
namespace {

std::optional<SystemUser> user_named(const char* name) {
    const passwd* entry = ::getpwnam(name);  // a buffer the next look-up writes over
    if (!entry) return std::nullopt;
    return SystemUser{entry->pw_uid, entry->pw_gid};
}

}  // namespace

std::optional<OtherUsers> other_users() {
    const auto owner = user_named("daemon");
    const auto writer = user_named("nobody");
    if (::geteuid() != 0 || !owner || !writer) return std::nullopt;
    return OtherUsers{*owner, *writer};
}

int exit_status_in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) std::_Exit(body());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int exit_status_as(const SystemUser& user, const std::function<int()>& body) {
    return exit_status_in_child([&] {
        // The test's working folder lies in the build tree, which may be where the user may not
        // enter (a clone in a home of mode 0700): the child works from the root folder instead, so
        // that what it does is the same wherever the clone lies.
        if (::chdir("/") != 0) return 254;
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) return 254;
        return body();
    });
}

}  // namespace lm::test
