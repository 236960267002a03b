// SPDX-License-Identifier: MIT
// tilvano-count's help and its standard-error lines: usage errors, failures
// and the summary at the end of a run. The counter formats the numbers.
#pragma once

#include <cstdint>
#include <string>

namespace Texts::Count {

inline constexpr char description[] =
        "Counts the rising edges of a pulse signal on the DSR input of serial port COM1 or\n"
        "COM2, gate after gate, and prints each frequency in hertz: on a terminal as one\n"
        "line updated in place, or as CSV or JSON rows for logs and pipes. A summary of\n"
        "the readings goes to standard error when it ends (after --count readings, or on\n"
        "Ctrl-C or SIGTERM).";

// Each option's description and the name of its value.
inline constexpr char portOption[] =
        "COM1 or COM2 (default), or a mapping for this run, sim:FREQ[,DUTY] or a device path "
        "such as /dev/ttyUSB0, read on COM2.";
inline constexpr char portValue[] = "port";
inline constexpr char gateOption[] = "Gate length, 10ms to 100s, e.g. 100ms, 2.5s (default 1s).";
inline constexpr char gateValue[] = "duration";
inline constexpr char countOption[] = "Stop after n readings (default: until stopped).";
inline constexpr char countValue[] = "n";
inline constexpr char formatOption[] =
        "text (default), csv or json: one row per reading, flushed at once.";
inline constexpr char formatValue[] = "format";

// Usage errors; `value` as given on the command line, shown escaped.
std::string unexpectedArgument(const std::string &argument);
std::string badPort(const std::string &value);
std::string badGate(const std::string &value);
std::string gateOutOfRange(const std::string &value);
std::string badCount(const std::string &value);
std::string badFormat(const std::string &value);
// The line after a usage error.
std::string tryHelp();

// After "tilvano-count: ".
std::string libraryUnusable(const std::string &why);
std::string cannotWrite(const std::string &why);

// The summary line's parts: the counts, then, where there were readings,
// the values already formatted, each without its unit.
std::string summaryCounts(std::int64_t readings, std::int64_t doubtful);
std::string summaryValues(const std::string &min, const std::string &max, const std::string &mean,
                          const std::string &deviation);

} // namespace Texts::Count
