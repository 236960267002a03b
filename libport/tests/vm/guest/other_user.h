// SPDX-License-Identifier: MIT
// Runs a step in a child process that has dropped to an unprivileged user,
// so that it meets the kernel's exclusive-use check as a normal user would.
#ifndef VM_OTHER_USER_H
#define VM_OTHER_USER_H

// Exit status of the child that ran STEP(ARG) as user and group 65534; the
// step's return value is the child's exit status. -1 when it did not run.
int run_as_other_user(int (*step)(const char *arg), const char *arg);

#endif
