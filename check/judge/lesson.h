// What each program must write, and the ways each is started: the one table that the checker
// and the project's own tests judge by.
#pragma once

#include "run/run.h"

#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Program {
    const char *name;
    std::string_view output; // with "\n" line ends; a Windows runtime writes each as CR LF
};

// Written out by hand from what each program must print; never captured from a run.
inline constexpr Program programs[] = {
    {"profile", "Hello World! \n"
                "A idade de Telva e:15\n"
                "Ela possui a altura de:1.600000\n"
                "O seu tipo de sangue e:O\n"},
    {"profile-const", "Hello World! \n"
                      "A idade de Telva e: 15\n"
                      "Ela possui a altura de: 1.6\n"
                      "O seu tipo de sangue e: O\n"
                      "Constante: 1"},
    {"logic", "E:\n"
              "1 \n"
              "Ou:\n"
              "1 \n"
              "Nao:\n"
              "0\n"},
    {"greeting", "Hello World"},
};
static_assert(programs[0].output.size() == 93 && programs[1].output.size() == 103 &&
                  programs[2].output.size() == 20 && programs[3].output.size() == 11,
              "an expected output has a byte too many or too few");

// Whatever the arguments and whatever stands on standard input, the text is the same.
struct Start {
    const char *name;
    std::vector<std::string> args;
    Input input;
};

extern const std::vector<Start> starts;

// Standard output that cannot take the text: the program must say so, with this reason.
struct Loss {
    const char *name;
    Output output;
    int error; // the errno a write gets there
};

extern const Loss losses[2];

// The text as a runtime writes it: on Windows, in text mode, each line end becomes CR LF.
std::string as_written(std::string_view text, bool windows);

} // namespace check
