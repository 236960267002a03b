// SPDX-License-Identifier: MIT
// Whether this build has the logic-analyzer module libport-sigrok.so, and a
// test's way out when it has not.
#pragma once

#include <QTest>

// 1 when the module was built beside the library, 0 otherwise.
#ifndef TILVANO_ANALYZER_MODULE_BUILT
#error "TILVANO_ANALYZER_MODULE_BUILT is set by libport_testsupport"
#endif

// Skips the current test when there is no module to test.
#define SKIP_WITHOUT_ANALYZER_MODULE()                                                            \
    do {                                                                                          \
        if (!TILVANO_ANALYZER_MODULE_BUILT)                                                       \
            QSKIP("this build has no logic-analyzer module (configure with libsigrok-dev "        \
                  "installed)");                                                                  \
    } while (false)
