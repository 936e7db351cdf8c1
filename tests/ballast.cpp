// Loaded into the checker (LD_PRELOAD), makes it hold 300 MiB for a moment at its start and give
// them back: its memory's high-water mark stays there, as a checker's that once held much does,
// and every program it starts by vfork would inherit that mark unless the runner tells it apart.
#include <sys/mman.h>

#include <cstddef>

namespace {

struct Ballast {
    Ballast()
    {
        constexpr std::size_t size = std::size_t{300} << 20;
        void *memory =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            return;
        }
        auto *bytes = static_cast<volatile char *>(memory);
        for (std::size_t at = 0; at < size; at += 4096) {
            bytes[at] = 1;
        }
        munmap(memory, size);
    }
};

const Ballast ballast;

} // namespace
