// The floor under the checker's cost: the same runs with nothing else, each a posix_spawn with
// its standard output on a pipe, read to its end, and a waitpid, on JOBS threads.
//   spawn_floor JOBS TIMES PROGRAM...   runs each PROGRAM TIMES times
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char **environ; // NOLINT(readability-redundant-declaration): not every unistd.h has it

namespace {

bool run_once(const char *program)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char *argv[] = {const_cast<char *>(program), nullptr}; // NOLINT: the API's type
    pid_t pid = 0;
    int error = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[16384];
    while (read(fds[0], buffer, sizeof buffer) > 0) {
    }
    close(fds[0]);
    int status = 0;
    return error == 0 && waitpid(pid, &status, 0) == pid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: spawn_floor JOBS TIMES PROGRAM...\n", stderr);
        return 2;
    }
    unsigned jobs = static_cast<unsigned>(std::atoi(argv[1]));
    int times = std::atoi(argv[2]);
    std::vector<const char *> runs;
    for (int i = 3; i < argc; ++i) {
        runs.insert(runs.end(), static_cast<std::size_t>(times), argv[i]);
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            ok = run_once(runs[i]) && ok;
        }
    };
    std::vector<std::thread> workers;
    for (unsigned n = 0; n < jobs; ++n) {
        workers.emplace_back(work);
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
    return ok ? 0 : 1;
}
