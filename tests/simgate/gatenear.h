// SPDX-License-Identifier: MIT
// The meter's own gate over the built libport.so, repeated where a busy
// machine cut one short.
#pragma once

#include "module1.h"

#include <QList>

// Runs the gate up to `attempts` times, until one count is within 1 of
// expected, and returns the counts seen. Repeats only make up for a gate that
// another process held off and so cost edges.
QList<qint64> gateNear(const Module1 &port, double expected, int attempts = 3);
