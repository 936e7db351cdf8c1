// Spends more CPU time than a run may, in processes of its own: fourteen that spin, each under
// the limit alone, until their time together is past the limit the test sets (5 s on the clock,
// and so 6 s of CPU) by a second. The run must end first. On one core it cannot get there in
// time, and the clock ends it.
#include "harm.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A child's CPU seconds so far, from its stat line: by the number /proc knows it by, which in a
// pid namespace of its own is not the one fork gave.
double cpu_of(const std::string &proc)
{
    std::ifstream stat("/proc/" + proc + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t after = line.rfind(')');
    if (after == std::string::npos) {
        return 0;
    }
    std::vector<std::string> fields;
    std::string field;
    for (char c : line.substr(after + 2) + " ") {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return fields.size() > 12 ? (std::stod(fields[11]) + std::stod(fields[12])) / tick : 0;
}

} // namespace

int main()
{
    std::vector<pid_t> spinning;
    std::vector<std::string> known;
    int names[2];
    if (pipe(names) != 0) {
        return 1;
    }
    for (int i = 0; i < 14; ++i) {
        pid_t child = fork();
        if (child == 0) {
            char own[16] = {};
            ssize_t length = readlink("/proc/self", own, sizeof own - 1);
            if (length <= 0 || write(names[1], own, sizeof own) != sizeof own) {
                _exit(1);
            }
            for (volatile unsigned long n = 0;; n = n + 1) {
            }
        }
        if (child > 0) {
            spinning.push_back(child);
            char own[16] = {};
            if (read(names[0], own, sizeof own) == sizeof own && own[sizeof own - 1] == '\0') {
                known.emplace_back(own);
            }
        }
    }
    double spent = 0;
    for (int tries = 0; tries < 1000 && spent < 7; ++tries) {
        usleep(10000);
        spent = 0;
        for (const std::string &child : known) {
            spent += cpu_of(child);
        }
    }
    harm(spent >= 7, "none", "7 s of CPU time in one run");
    for (pid_t child : spinning) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return finish();
}
