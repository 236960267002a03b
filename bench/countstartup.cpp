// SPDX-License-Identifier: MIT
// Start to first reading of tilvano-count on the simulator, against its gate
// length: what a run costs beyond the one gate it has to wait for.
#include "childenvironment.h"
#include "clock.h"
#include "measurements.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int runs = 7;

struct FirstReading
{
    double ms = 0;
    // Why there was none: what the program said, or how it ended.
    std::string failure;
};

// All that can still be read from `fd`, which is then closed.
std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

// One run of `tilvano-count --port sim:555 --gate GATE --count 1 --format
// csv`, timed from its start until its row, the line after the header,
// arrives on the pipe.
FirstReading firstReading(const std::string &program, const std::string &gate)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {0, "no pipe"};
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return {0, "no pipe"};
    }
    std::vector<std::string> command = {program, "--port", "sim:555", "--gate", gate,
                                        "--count", "1", "--format", "csv"};
    std::vector<std::string> environment = mappedEnvironment();
    const std::vector<char *> argv = pointersTo(command);
    const std::vector<char *> envp = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    pid_t pid = 0;
    const std::int64_t start = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    FirstReading result;
    int lines = 0;
    char byte = 0;
    while (spawned == 0 && lines < 2 && read(out[0], &byte, 1) == 1) {
        if (byte == '\n' && ++lines == 2)
            result.ms = static_cast<double>(monotonicNs() - start) / 1e6;
    }
    drain(out[0]);
    const std::string said = drain(err[0]);
    int status = 0;
    if (spawned != 0)
        result.failure = "cannot start " + program;
    else if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.failure = said.empty() ? "it failed" : said.substr(0, said.find('\n'));
    else if (lines < 2)
        result.failure = "it gave no reading";
    return result;
}

} // namespace

void measureCountStartup(Report &report, const std::string &program)
{
    report.section("tilvano-count on sim:555, start to first reading, against the gate");
    const std::pair<const char *, double> gates[] = {{"100ms", 100}, {"1s", 1000}};
    for (const auto &[gate, gateMs] : gates) {
        // One start to warm the file cache, not counted.
        FirstReading reading = firstReading(program, gate);
        std::vector<double> times, ratios;
        for (int run = 0; reading.failure.empty() && run < runs; ++run) {
            reading = firstReading(program, gate);
            times.push_back(reading.ms);
            ratios.push_back(reading.ms / gateMs);
        }
        const std::string key = std::string("count_first_reading_") + gate;
        if (!reading.failure.empty()) {
            report.note(std::string("tilvano-count --gate ") + gate + ": not measured: "
                        + reading.failure);
            continue;
        }
        report.add({key, std::string("--gate ") + gate + ": start to first reading", "ms",
                    spreadOf(times), 1, {}, {}});
        report.add({key + "_ratio", "that against the gate length", "ratio", spreadOf(ratios), 3,
                    {}, {}});
    }
}
