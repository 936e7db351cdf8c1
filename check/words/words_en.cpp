// The checker's words in English.
#include "words/words.h"

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace check {

namespace {

const char *reason_in_english(int error)
{
    switch (error) {
    case ENOENT:
        return "No such file or directory";
    case EACCES:
        return "Permission denied";
    case ENOTDIR:
        return "Not a folder";
    case ENOEXEC:
        return "Not a program this system can run";
    case ENOSPC:
        return "No space left on device";
#ifdef EDQUOT
    case EDQUOT:
        return "Disk quota exceeded";
#endif
    case EMFILE:
        return "Too many open files";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case ENOMEM:
        return "Not enough memory";
    case EBADF:
        return "Bad file descriptor";
    case EPIPE:
        return "Broken pipe: whatever read the output has stopped";
    default:
        return nullptr;
    }
}

const char *signal_in_english(int signal)
{
    switch (signal) {
    case SIGABRT:
        return "an abort: the program stopped itself";
    case SIGFPE:
        return "a division by zero, or another arithmetic error";
    case SIGILL:
        return "an instruction the processor does not have";
    case SIGSEGV:
        return "a bad memory access";
    case SIGTERM:
        return "a request to end";
#ifndef _WIN32 // signals that Windows does not have
    case SIGBUS:
        return "a bad memory access (a bus error)";
    case SIGKILL:
        return "a kill";
    case SIGPIPE:
        return "a write to a pipe that nobody reads";
    case SIGXCPU:
        return "its CPU time, all used";
    case SIGXFSZ:
        return "a file larger than it may write";
#endif
    default:
        return nullptr;
    }
}

// Windows's exceptions: a program that crashes there ends with one of these as its status.
const char *exception_in_english(std::uint32_t code)
{
    switch (code) {
    case 0xC0000005:
        return "Access violation: a bad memory access";
    case 0xC0000094:
        return "Integer division by zero";
    case 0xC00000FD:
        return "Stack overflow";
    case 0xC0000409:
        return "The program stopped itself: a buffer overrun or an abort";
    default:
        return nullptr;
    }
}

} // namespace

const Words english = {
    "en",
    "usage: first-steps-check [OPTION...] [FOLDER...]\n",
    "Judges the programs profile, profile-const, logic and greeting in each FOLDER (by default\n"
    "the current one), built (profile) or as a source (profile.cpp), which is compiled with\n"
    "$CXX (by default c++; on Windows g++, else cl).\n"
    "\n"
    "  --time-limit=SECONDS  how long a program may run, on the clock and the CPU (2)\n"
    "  --memory-limit=MiB    how much memory a program may use (256; 0 for no limit)\n"
    "  --strict              a lost write that a program does not report is a runtime error,\n"
    "                        and logic's results written out, not computed, a wrong answer\n"
    "  --watch               judge the FOLDER again each time one of its programs is saved\n"
    "  --brief               the verdicts only, not the details\n"
    "  --class               a class: the table, a row per folder, even for one (the default\n"
    "                        for several folders, and for one that holds two folders or more\n"
    "                        and none of the four programs, as a class's folder does)\n"
    "  --require=all|none|LIST\n"
    "                        a missing program counts as a failure: any of the four (the\n"
    "                        default for --gradescope, --classroom and --vpl), none, or those\n"
    "                        in LIST (names parted by commas)\n"
    "  -j N, --jobs=N        judge N programs at a time, of any folder (by default, one per\n"
    "                        core)\n"
    "  --points=LIST         a grade from points per program: profile=3,logic=2 (1 each)\n"
    "  --scale=N             the grade out of N, not in points\n"
    "  --credit=LIST         a share of a program's points for a verdict: PE=0.5\n"
    "  --junit=FILE          also write a JUnit XML report to FILE\n"
    "  --csv=FILE            also write a CSV spreadsheet to FILE\n"
    "  --html=FILE           also write the class's scoreboard, a web page, to FILE\n"
    "  --json=FILE           also write the whole result as JSON, as its schema says\n"
    "  --moodle-worksheet=FILE\n"
    "                        read Moodle's grading worksheet FILE, and write a copy beside it\n"
    "                        with each row's grade and feedback\n"
    "  --grade-absent        with --moodle-worksheet: 0 for each row with no folder and no\n"
    "                        grade yet\n"
    "  --feedback=FILE       also write a zip of feedback pages, one per student, to FILE\n"
    "  --gradescope=FILE     for one folder: also write Gradescope's results.json to FILE\n"
    "  --classroom           for one folder: also write GitHub Classroom's result to the file\n"
    "                        $GITHUB_OUTPUT names (and a summary to $GITHUB_STEP_SUMMARY)\n"
    "  --vpl                 for one folder: print Moodle VPL's comment and grade lines in\n"
    "                        place of the verdicts\n"
    "  --lang=en|pt          the language, whatever the locale says\n"
    "  --no-cache            compile every source, and keep nothing (the cache of compiles is\n"
    "                        in $XDG_CACHE_HOME/first-steps-check)\n"
    "  --sandbox=strict|off  strict: run no program without every wall of the sandbox; off:\n"
    "                        none (by default, every wall this system gives)\n"
    "  --help, --version\n"
    "\n"
    "Each value may also follow its option as the next word: --lang pt, -j 4.\n"
    "\n"
    "Exit status: 0 when every program that counts is accepted, 1 when one is not (or, in a\n"
    "class, a folder holds none of the four), 2 on an error of the checker's own; 130, 143 or\n"
    "129 when it is stopped by SIGINT, SIGTERM or SIGHUP.\n",

    {"accepted", "presentation error", "wrong answer", "runtime error", "memory limit exceeded",
     "time limit exceeded", "output limit exceeded", "compilation error", "missing"},
    "not there",

    "line {1} of the output, column {2}",
    "exited with status {1}",
    "killed by signal {1}",
    "stopped by {2} (signal {1})",
    "ended by exception {1}",
    "could not be started: {1}",
    "still running after {1} s",
    "used {1} s of CPU time",
    "more than {1} MiB",
    "over {1} bytes to {2}",
    "standard output",
    "standard error",
    "wrote to standard error",
    "it waits for a key with system(\"pause\")",
    "a lost write went unreported",
    "its results are not computed",

    "Started as {1}; what it could read: {2}.",
    "(no arguments)",
    {"nothing", "an open input where nothing arrives", "a terminal where nobody types"},
    "Standard output: /dev/full, where every write fails.",
    "Standard output: closed.",
    "It had nothing to read, and still did not end: it may be in a loop that never ends.",
    "It used all the CPU time it was given: it may be in a loop that never ends.",
    "It may use at most {1} MiB here (--memory-limit), and it needed more. It then ended: {2}.",
    "It may be waiting for input that never comes, or in a loop that never ends.",
    "Take out the wait for a key at its end (getchar, cin.get, getch or system(\"pause\")): the "
    "lesson's programs end at once.",
    "It waits to read input (scanf, cin, getchar), but the lesson's programs read nothing: take "
    "the reading out, and set the values in the source (int a = 6;).",
    "It reads input with {1}, but the lesson's programs read nothing: take out the {1}, and set "
    "the values in the source (int a = 6;).",
    "Take out system(\"pause\"): it waits for a key, only on Windows, and the lesson's programs "
    "end at once.",
    "It was stopped there: it may be in a loop that never ends.",
    "A program ends with status 0 when all went well: write return 0; at the end of main, or no "
    "return at all.",
    "Its output changes from one run to the next: a value that is never set, or a conversion "
    "that does not match its value.",
    "What it wrote to standard error:",
    "It writes its text to standard error (cerr, or fprintf(stderr, ...)): write it to standard "
    "output, with cout or printf.",
    "It also writes to standard error, which the lesson's programs leave empty: take out the cerr "
    "or fprintf(stderr, ...).",
    "Its text was whole and right before it crashed: what crashed comes after its last line.",
    "Nothing it wrote reached the output before it crashed.",
    "Before it crashed, it had written only what is shown below.",
    "It crashed at line {1} of {2}: {3}.",
    "It crashed at line {1} of {2}.",
    {"", "it wrote through a null pointer", "it read through a null pointer", "it divided by zero",
     "it used a place past the end of an array", "a bad memory access",
     "a result too large for its type (an overflow)",
     "a function that calls itself without end (a stack overflow)"},

    {"A blank is missing at the end of line {1}.", "Line {1} ends with a blank too many.",
     R"(A blank is missing between "{2}" and "{3}".)",
     R"(There is a blank too many between "{2}" and "{3}".)",
     "Line {1} has a tab where a blank should be.",
     "A line end is missing at the end of line {1}, so it runs on into the next.",
     "There is a line end too many after line {1}.",
     "The last line has no line end, and it should.", "The text ends with a line end too many.",
     R"(Line {1} ends with CR LF (\r\n), not LF (\n).)",
     "The text starts with a blank or a line end too many.",
     "The text ends with {5} bytes too many, after its last line end: {4}.",
     "The blanks at the start of line {1} are not the same."},
    "The text ends with one byte too many, after its last line end: {4}.",
    R"(Lines {1} end with CR LF (\r\n), not LF (\n).)",
    "Its blanks and line ends differ too:",
    "Line {1} of the output is not the one expected, from column {2} on: compare the two below.",
    "... and 1 more slip, {3} {2}.",
    "... and {1} more slips, {3} {2}.",
    "on line",
    "on lines",
    {"There is a byte-order mark (U+FEFF), which shows as nothing, at {1}: delete it, and type "
     "the text again if it was pasted.",
     "There is a zero-width space (U+200B), which shows as nothing, at {1}: delete it, and type "
     "the text again if it was pasted.",
     R"(There is a NUL byte (\0), which shows as nothing, at {1}: take out the \0, or the '\0' )"
     R"(written with %c or <<.)",
     "There is a no-break space (U+00A0), common in text copied from the web, at {1}: delete it "
     "and type a plain blank."},
    "line {1} of the output, column {2}",
    "line {1}, column {2}",
    "{1} more places",
    "1 more place",
    {"", "Line {1} is missing.", "Line {1} is one too many.", "The output stops before line {1}.",
     "There is one character too many at the end: \"{2}\".",
     "These texts are written without accents: e for \xC3\xA9, Nao for N\xC3\xA3o.",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "These texts are written without accents: e for \xC3\xA9, Nao for N\xC3\xA3o. {2} is {3} in "
     "Latin-1, the encoding the source was saved in.",
     "Line {1} has a no-break space (U+00A0), common in text copied from the web: delete it and "
     "type a plain blank.",
     R"(It writes /n, a slash and an n: a line end is written \n, with a backslash.)",
     R"(It writes a backslash and an n: in the source, a line end is \n, with one backslash.)",
     "Its text is whole and right, and then it writes more: take out what comes after.",
     "There is one character too many after {4}: \"{2}\"."},
    "There is a comma too many after {4}.",
    "  expected: ",
    "  found:    ",
    "({1})",
    "\xC2\xB7 is a blank",
    "{1} a line end",
    R"(\t a tab)",
    R"(\r a carriage return (CR))",
    R"(\xNN an invisible character, by its code)",
    R"(\\ a backslash)",
    "Expected, whole:",
    "Found, whole:",
    "(nothing)",
    "... and {1} more lines",
    "... and 1 more line",
    "... and {1} more bytes",
    "... and 1 more byte",
    "The same in {1} of the {2} ways it was started.",
    "Only when started this way.",
    "Note: in {1} of the folders, programs do not check that their text was really written; "
    "--strict counts that as an error.",
    " and ",

    "The compiler ({1}) said:",
    "The compiler warned:",
    "The compiler warned (the program is accepted, but look at this):",
    "{1}, line {2}: {3}",
    "The compiler needed more than its {1} MiB: does the source include a file that never ends?",
    "The compiler was still running after {1} s, and was stopped: does the source include a file "
    "that never ends, or one that waits for input?",
    {"A semicolon (;) is missing: put it at the end of this line, or of the one before.",
     "printf and puts come from <cstdio>: put #include <cstdio> at the top.",
     "main returns an int: write int main(), not void main().",
     "A name is not known: check its spelling and its capitals (printf, not Printf).",
     "A text in quotes is left open: each \" needs its pair, on the same line.",
     "A { is left open: each { needs its }.",
     "std::setprecision and std::setw come from <iomanip>: put #include <iomanip> at the top.",
     "cout, cin and endl come from <iostream>, in std: put #include <iostream> at the top, and "
     "write std::cout.",
     "conio.h and getch are Windows's own, not C++'s, and the lesson's programs wait for no key: "
     "take them out.",
     "A name comes from a header the source does not include: put its #include at the top.",
     "A number is written with a point in C++: 1.6, not 1,6.",
     "A char holds one letter, in single quotes: 'O', not \"O\".",
     "Less than or equal is written <=, not =<.",
     "A const gets its value where it is declared: const int age = 15;",
     "The text does not fit its array, which needs a place for the \\0 at its end too: write "
     "char message[] = \"...\", and the size is counted for you.",
     "main needs its type: write int main().",
     "A % in printf does not fit its value: %d is for an int, %f for a float or a double, %c for "
     "a char, %s for a text.",
     "A variable is used before it has a value: give it one where it is declared (int age = "
     "15;).",
     "Every program needs a main, in small letters: write int main().",
     "The quotes are curly (“ ”), as a word processor writes them: write straight "
     "quotes, \"Hello World\".",
     "There is no header <stdio>: write #include <cstdio>, or <stdio.h>.",
     "A text goes in double quotes: \"Hello World\", not 'Hello World'; single quotes hold one "
     "letter."},
    "{1} comes from {2}: put #include {2} at the top.",
    "The name {1} is not known: check its spelling and its capitals.",
    "The name {1} is not known: did you mean {2}?",
    "The variable {1} is used before it has a value: give it one where it is declared.",
    "The variable {1} is used before it has a value: give it one where it is declared ({2}).",
    "The compiler's first error: {1}",
    "{1} is empty: save it with the program in it.",
    "{1} is a link to another file, which the checker does not follow: put the file itself here.",
    {"The file is named {1}: rename it {2}, in small letters.",
     "The file is named {1}: rename it {2}, as a C++ source ends in .cpp.",
     "The file is named {1}: rename it {2}, the program's name.",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "The file is named {1}: rename it {2}, without what a download or a copy added to "
     "its name.",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "The file is named {1}: name it after the program it is: profile.cpp, profile-const.cpp, "
     "logic.cpp or greeting.cpp."},
    "{1} is there too: no program has that name; if it is {3}, rename it {2}.",
    {"%f writes six decimals: 1.600000. With cout: std::fixed << std::setprecision(6), from "
     "<iomanip>.",
     "In profile each label touches its value, with no blank: \"Telva e:15\".",
     "%.1f writes one decimal: 1.6, where %f would write six, 1.600000.",
     "In profile-const each label has a blank before its value: \"Telva e: 15\".",
     R"(profile-const's last line has no line end: take the \n off its last printf's end.)",
     R"(greeting ends with no line end: take out the last \n or endl (puts adds one too).)",
     "greeting has no exclamation mark: Hello World, unlike profile and profile-const.",
     R"(logic's last line ends with a line end too: its printf ends with \n.)",
     R"(logic's first two results end with a blank ("1 "); the third does not.)",
     "logic's results come from a and b, which are 6 and 3: check both, and each operator (&&, "
     "||, !)."},
    {R"(greeting ends with no line end: take out the last \n or endl (puts adds one too).)",
     R"(greeting ends with no line end: take the \n off its printf's end.)",
     R"(greeting ends with no line end: take the \n off the end of its cout's text.)",
     "greeting ends with no line end: take out the endl (cout needs none).",
     R"(greeting ends with no line end: puts adds one; write printf("Hello World") instead.)"},
    "%f writes six decimals: 1.600000; write the height with %f in the printf.",
    "Six decimals, 1.600000, take std::fixed << std::setprecision(6) in the cout, from "
    "<iomanip>.",

    "folder",
    "accepted",
    "nothing handed in",
    "no file named after the four programs; found: {1}",
    "cannot be read: {1}",
    "built programs only, no source",
    "{1} of {2} folders: all accepted",
    "{1} of 1 folder: all accepted",
    "No folder has all its programs accepted.",
    "accepted in {1} of {2} folders",
    "accepted in {1} of 1 folder",
    "handed in by no folder",
    "accepted",
    "out of",
    "note",
    "The class's verdicts",
    "The codes",
    "Details",

    "{1}: a file, not a folder; skipped\n",
    "first-steps-check: no folder to judge\n",
    "judged in {1}, the one folder inside",
    "sources taken from {1}",
    "{1} holds none of the four programs' sources ({2} files)",
    "{1} holds none of the four programs' sources (1 file)",
    {"", "{1} not opened: this checker was built without zip support",
     "{1} not opened: not a zip, or a damaged one", "{1} not opened: larger than a hand-in may be",
     "{1} not opened: more files than a hand-in may hold",
     "{1} not opened: it unpacks to over 100 times its size, as a zip bomb does",
     "{1} not opened: {2} would land outside its folder", "{1} not opened: {2} is a link",
     "{1} not opened: {2} is a device, a pipe or a socket",
     "{1} not opened: {2} is in it twice, and which copy is the hand-in depends on the tool that "
     "unzips it",
     "{1} not opened: it takes longer to read than a hand-in may"},
    "identical to {1}'s hand-in",
    {"{1} left processes running when it ended; the checker ended them.",
     "{1} tried to write outside its folder; the sandbox refused it.",
     "{1} was stopped by the sandbox: its processes together passed the run's {2}.",
     "{1} writes its results as they are, without computing them: the lesson asks for them from "
     "a and b, with &&, || and !."},
    "memory limit",
    "CPU time limit",
    "memory and CPU time limits",
    {"left processes running", "tried to write outside its folder", "stopped by the sandbox",
     "results not computed"},
    {"{1}: a program left processes running when it ended",
     "{1}: a program tried to write outside its folder, and was refused",
     "{1}: a program was stopped by the sandbox",
     "{1}: logic writes its results without computing them"},
    " (see the details)",
    "grade",
    "points",
    "max points",

    "{1} of {2} accepted. Save a file to check again; Ctrl+C to stop.",
    "All four are accepted: well done!",
    "first-steps-check: --watch takes one folder, and none of --class, --junit, --csv and "
    "--html\n",
    "checking {1}\xE2\x80\xA6",
    "\xE2\x80\xA6 and {1} more lines: make the window taller to see them.",
    "\xE2\x80\xA6 and 1 more line: make the window taller to see it.",
    "\xE2\x80\xA6 and {1} more lines: to see them, make the window taller, or add > out.txt to "
    "the command and open out.txt.",
    "\xE2\x80\xA6 and 1 more line: to see it, make the window taller, or add > out.txt to the "
    "command and open out.txt.",
    "first-steps-check: stopped while checking {1}, which is not counted as accepted\n",

    "first-steps-check: unknown option {1}\n",
    "first-steps-check: {1} needs a value\n",
    "first-steps-check: {1}: not a valid value\n",
    "first-steps-check: {1}: {2}\n",
    "first-steps-check: {1}: none of profile.cpp, profile-const.cpp, logic.cpp and greeting.cpp "
    "is there, nor any of the four built\n",
    "first-steps-check: {1}: none of profile, profile-const, logic and greeting is there, but "
    "folders are: to judge each as a learner's, name them all: first-steps-check {1}/*\n",
    "first-steps-check: cannot run the compiler {1}: {2}\nSet CXX to a C++ compiler, or install "
    "one: g++ or clang++, or on Windows MinGW-w64's g++ (from MSYS2, for example) or Visual "
    "Studio's cl (in a Developer Command Prompt).\n",
    "first-steps-check: the compiler was ended from outside ({2}) while it compiled {1}: the "
    "system may be short of memory; it is compiled again on the next run\n",
    "first-steps-check: cannot write {1}: {2}\n",
    "first-steps-check: write error: {1}\n",
    "first-steps-check: cannot make {1}: {2}\n",
    {"", "a temporary folder in {1}", "a pipe", "a process", "the sandbox of a program in {1}"},
    "first-steps-check: cannot remove {1}: {2}\n",
    "it is not empty",
    "first-steps-check: stopped; every program it started has been ended\n",
    reason_in_english,
    signal_in_english,
    exception_in_english,

    "first-steps-check: this system gives the sandbox no {1}, which leaves a program free to "
    "{2} (--sandbox=strict refuses to run without every layer)\n",
    {"read the user's files and write outside its folder, even into another folder's built "
     "programs",
     "reach the network", "signal the user's other processes, the checker among them",
     "start any number of processes",
     "use sockets, keyrings and shared memory beyond its memory limit, and type into a "
     "terminal",
     "see the machine's processes and their command lines",
     "learn the names of the files in the home and in /tmp", "fill the disk from its folder",
     "read its classmates' folders where the class is in one of the system's, as /usr/local"},
    "signal the other runs' processes, which are user 65534's too",
    "first-steps-check: this system gives the sandbox no {1}, whose part its other layers play "
    "(--sandbox=strict refuses to run without every layer)\n",
    "first-steps-check: --sandbox=strict, and this system gives the sandbox no {1}\n",
    "sandbox: {1}\n",
    "none on this system",
    "user 65534",
    "{1} is {2} bytes, more than the 1 MiB a source may have (a lesson's program is a few "
    "KiB): it is not compiled",
    "Make {1} readable (chmod a+r {1}) and check again: it could not be read ({2}), so it is "
    "not compiled",
    "{1} not judged, for the checker's own failure, judged again on the next run: {2}",
    "not judged: the checker failed, and tries again on the next run",
};

} // namespace check
