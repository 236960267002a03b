// SPDX-License-Identifier: MIT
// The gate benchmark: loop overhead, cost against the clock, exactness, gate
// truth and start-up, printed as a table and written as JSON.
#include "loadedport.h"
#include "measurements.h"
#include "report.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char *argv[])
{
    std::string jsonPath = "tilvano_bench.json";
    if (argc == 3 && std::strcmp(argv[1], "--json") == 0) {
        jsonPath = argv[2];
    } else if (argc != 1) {
        std::cerr << "usage: " << argv[0] << " [--json FILE]\n";
        return 2;
    }
    // Both ports are mapped before the library is used, so no real device is touched.
    setenv("PORT_COM1", "/nonexistent/tilvano-bench-COM1", 1);
    setenv("PORT_COM2", "sim:555", 1);

    const LoadedPort port(TILVANO_BENCH_LIBPORT);
    if (!port.error().empty()) {
        std::cerr << TILVANO_BENCH_LIBPORT << ": " << port.error() << '\n';
        return 1;
    }
    Report report;
    std::cerr << "loop overhead...\n";
    measureLoopOverhead(report);
    std::cerr << "cost against the clock...\n";
    measureClockLimit(report, port);
    std::cerr << "exactness...\n";
    measureExactness(report, port);
    std::cerr << "gate truth...\n";
    measureGateTruth(report, port);
    std::cerr << "start-up...\n";
    measureStartup(report, TILVANO_BENCH_PROGRAM, TILVANO_BENCH_BARE_WINDOW);

    report.printTable(std::cout);
    std::ofstream json(jsonPath);
    report.writeJson(json);
    if (!json) {
        std::cerr << jsonPath << ": cannot write\n";
        return 1;
    }
    std::cout << "figures written to " << jsonPath << '\n';
    return 0;
}
