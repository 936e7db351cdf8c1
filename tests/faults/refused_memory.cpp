// A greeting whose runtime is refused memory at its start, as at a memory limit: it says so on
// standard error and ends, having held almost nothing.
#include <new>

int main()
{
    throw std::bad_alloc();
}
