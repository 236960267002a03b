// SPDX-License-Identifier: MIT
// The standard descriptors made safe before the program opens anything:
// present, and a closed reader no reason to end the program. Both programs
// do it first thing in main.
#pragma once

// Opens /dev/null as each of descriptors 0, 1 and 2 the program was started
// without, so that no file, pipe or connection opened later takes that
// number and gets what is meant for standard error; and ignores SIGPIPE, so
// that writing to a pipe nobody reads any more fails instead of ending the
// program.
void prepareStandardStreams();
