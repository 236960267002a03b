// SPDX-License-Identifier: MIT
// Starts a windowed program on Qt's offscreen platform and waits until its
// window is up: the main thread rests in the event loop's poll and uses no
// more processor time.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct IdleStart
{
    double shownMs = 0; // from the start of the process to its event loop going idle
    double rssKiB = 0;  // resident memory then
};

// Both ports are mapped (COM2 to sim:555, COM1 to nothing) so that the
// meter opens COM2 without a message. The program is ended afterwards.
// command holds the program's path and its arguments.
std::optional<IdleStart> startUntilIdle(std::vector<std::string> command);
