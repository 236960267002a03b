// SPDX-License-Identifier: MIT
// The loop asks for the stop between gates; a gate cut short gives no row,
// one that ran to its end a whole one. A reading counts once its row is
// written: the summary is of the rows the reader got.
#include "countrun.h"

#include "counttexts.h"
#include "programnames.h"
#include "rows.h"
#include "statistics.h"
#include "summary.h"
#include "writeall.h"

#include <cstring>

int runGates(Counter &counter, const RunSetup &setup, int out, int err,
             StopFlag stop)
{
    const std::unique_ptr<Rows> rows = makeRows(setup.format, out);
    Statistics statistics;
    int decimals = 0;
    WriteResult written = writeAll(out, rows->begin(), stop);
    while (written.status == WriteResult::Written && !stopRequested(stop)
           && (setup.count == 0 || statistics.count() < setup.count)) {
        const std::optional<Reading> reading = counter.measure(setup.gate, stop);
        if (!reading)
            break;
        const Record record{std::chrono::system_clock::now(), setup.port, setup.mapping, *reading,
                            frequencyOf(*reading)};
        Statistics withIt = statistics;
        withIt.add(record.frequency.hertz, reading->doubtful());
        written = writeAll(out, rows->row(record, withIt), stop);
        if (written.status != WriteResult::Written)
            break;
        statistics = withIt;
        decimals = std::max(decimals, record.frequency.decimals);
    }
    if (written.status == WriteResult::Written)
        written = writeAll(out, rows->end(), stop);

    std::string report = summaryText(statistics, decimals);
    if (written.status == WriteResult::Failed)
        report += Texts::programLine(Texts::countProgram,
                                     Texts::Count::cannotWrite(std::strerror(written.error)));
    const WriteResult said = writeAll(err, report, stop);
    return written.status == WriteResult::Failed || said.status != WriteResult::Written ? 1 : 0;
}
