// SPDX-License-Identifier: MIT
// Runs a step as an unprivileged user (see other_user.h).
#include "other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

enum { NOBODY = 65534, NOT_DROPPED = 125 };

int run_as_other_user(int (*step)(const char *arg), const char *arg)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Without root's capabilities TIOCEXCL holds for this process.
        if (setgroups(0, NULL) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(NOT_DROPPED);
        _exit(step(arg));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
