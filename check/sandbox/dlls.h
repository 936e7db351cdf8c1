// The DLLs a Windows program loads from outside the system's folders (a learner's own MinGW
// build needs its compiler's): an AppContainer reads none of them unless it is given them.
#pragma once

#include <string>
#include <vector>

namespace check {

// The DLLs a program or DLL imports, by name, as its import table lists them; none for a file
// that is not a PE image.
std::vector<std::string> imported_dlls(const std::string &file);

// The files of the DLLs that `program` imports, and that those import in turn, which Windows
// would load from the program's own folder or from a folder on PATH: every one it finds that is
// not in the system's folders, each once.
std::vector<std::string> dlls_from_outside(const std::string &program);

} // namespace check
