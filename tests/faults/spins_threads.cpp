// A logic that spins on four threads and ignores the signal that says its CPU time is up.
#include <csignal>
#include <thread>
#include <vector>

int main()
{
#ifdef SIGXCPU
    std::signal(SIGXCPU, SIG_IGN);
#endif
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (volatile unsigned long n = 0;; n = n + 1) {
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
}
