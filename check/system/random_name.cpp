#include "system/random_name.h"

#include <mutex>
#include <random>
#include <sstream>

namespace check {

std::string random_name()
{
    static std::mutex mutex; // the generator is shared by every thread
    static std::mt19937_64 numbers{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    std::ostringstream name;
    name << ".new-" << std::hex << numbers();
    return name.str();
}

} // namespace check
