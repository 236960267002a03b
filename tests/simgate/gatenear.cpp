// SPDX-License-Identifier: MIT
// Repeated gates over the built libport.so.
#include "gatenear.h"

#include "gate.h"

#include <cmath>

QList<qint64> gateNear(const Module1 &port, double expected, int attempts)
{
    QList<qint64> counts;
    while (counts.size() < attempts) {
        counts.append(runGate(port).reading);
        if (std::abs(double(counts.last()) - expected) <= 1.0)
            break;
    }
    return counts;
}
