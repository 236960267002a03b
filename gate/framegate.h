// SPDX-License-Identifier: MIT
// The frame gate: counts the signal on the receive line, one character a
// period, at a rate that range finding found to frame it and a second rate
// confirmed, and times the count by a fit of the batches it came in.
#pragma once

#include "gateclock.h"
#include "gatelength.h"
#include "gateresult.h"
#include "module1.h"
#include "stopflag.h"

#include <optional>

// Runs range finding (a few short trials, at most a quarter of a second)
// and then one gate of `length` at real-time priority; its reading is the
// fitted frequency times the length, rounded. Nullopt, and nothing shown,
// when the line cannot be read or takes no rate: RXDRATE or RXDREAD gives
// -1. Needs Module1::RXDRATE and RXDREAD; RXDINVERTED, where offered, says
// which phase of the signal the characters' zeros are. A set `stop` ends it
// within a short wait, cut short.
//
// Sound only when the count is sure at its rate, a second rate confirmed it,
// every character of the gate was one whole period, and the fit leaves the
// reading, rounded, within one count: its uncertainty times three stays
// under half a count.
std::optional<GateResult> runFrameGate(const Module1 &port, GateClock &clock,
                                       std::chrono::milliseconds length = Meter::gateLength,
                                       StopFlag stop = nullptr);
