// SPDX-License-Identifier: MIT
// The meter's gates, polled, counted and sampled, as rows of a table, for
// the measurements that run or compare them.
#pragma once

#include "gateresult.h"
#include "module1.h"

#include <string>
#include <vector>

struct GateKind
{
    std::string key;   // in JSON keys: "polled", "counted", "sampled"
    std::string label; // in the table
    GateResult (*run)(const Module1 &port);
};

const GateKind &polledGateKind();
const GateKind &countedGateKind();
// On a logic analyzer's port only.
const GateKind &sampledGateKind();

// The gates this library can run: the polled one always, the counted one
// where the library has DSRCHANGES.
std::vector<GateKind> gateKindsOf(const Module1 &port);
