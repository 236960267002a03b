// SPDX-License-Identifier: MIT
// Result lines of the guest test programs (see check.h).
#include "check.h"

#include <stdarg.h>
#include <stdio.h>

static int failures;

static void print_line(const char *prefix, const char *name, const char *detail, va_list args)
{
    if (name)
        printf("%s %s: ", prefix, name);
    else
        printf("%s ", prefix);
    vprintf(detail, args);
    putchar('\n');
    fflush(stdout);
}

void check(bool passed, const char *name, const char *detail, ...)
{
    va_list args;
    va_start(args, detail);
    print_line(passed ? "ok" : "FAIL", name, detail, args);
    va_end(args);
    if (!passed)
        ++failures;
}

void note(const char *text, ...)
{
    va_list args;
    va_start(args, text);
    print_line("#", NULL, text, args);
    va_end(args);
}

int check_status(void)
{
    return failures == 0 ? 0 : 1;
}
