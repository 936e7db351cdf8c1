// A name for a file written beside the one it will take the place of, unlikely to be another
// writer's: any thread may ask.
#pragma once

#include <string>

namespace check {

// ".new-" and 64 random bits in hexadecimal.
std::string random_name();

} // namespace check
