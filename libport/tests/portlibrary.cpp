// SPDX-License-Identifier: MIT
// Loading libport.so with dlopen and running a gate over its operations.
#include "portlibrary.h"


#include <cmath>
#include <dlfcn.h>

template<typename Function>
static bool resolve(void *handle, const char *name, Function *function, QString *error)
{
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    if (*function == nullptr)
        *error = QStringLiteral("%1 is not exported").arg(QLatin1StringView(name));
    return *function != nullptr;
}

bool PortLibrary::load(QString *error)
{
    void *handle = dlopen(TILVANO_LIBPORT_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    return resolve(handle, "OPENCOM", &OPENCOM, error)
        && resolve(handle, "CLOSECOM", &CLOSECOM, error) && resolve(handle, "TXD", &TXD, error)
        && resolve(handle, "RTS", &RTS, error) && resolve(handle, "DTR", &DTR, error)
        && resolve(handle, "DSR", &DSR, error) && resolve(handle, "TIMEINIT", &TIMEINIT, error)
        && resolve(handle, "TIMEREAD", &TIMEREAD, error)
        && resolve(handle, "REALTIME", &REALTIME, error);
}

int PortLibrary::gate(bool raised) const
{
    if (raised)
        REALTIME(-1);
    int count = 0;
    TIMEINIT();
    std::int16_t previous = DSR();
    while (TIMEREAD() < 1000) {
        const std::int16_t level = DSR();
        if (level > 0 && previous == 0)
            ++count;
        previous = level;
    }
    if (raised)
        REALTIME(0);
    return count;
}

QList<int> PortLibrary::gateNear(double expected, bool raised, int attempts) const
{
    QList<int> counts;
    while (counts.size() < attempts) {
        counts.append(gate(raised));
        if (std::abs(counts.last() - expected) <= 1.0)
            break;
    }
    return counts;
}
