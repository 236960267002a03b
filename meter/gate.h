// SPDX-License-Identifier: MIT
// The gate: counts the rising edges of DSR for one second at real-time
// priority, by the port's own count where it keeps one, else by sampling.
#pragma once

#include "gateclock.h"
#include "gateresult.h"
#include "module1.h"

// Runs one gate on the current port. Counted when the library offers
// DSRCHANGES and the port counts, polled otherwise; with only the nine
// operations it makes exactly the polled gate's calls. A reading above the
// port's DSRCEILING is doubtful.
GateResult runGate(const Module1 &port, GateClock &clock = steadyGateClock());
