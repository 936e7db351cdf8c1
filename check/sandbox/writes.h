// The writes a run's program tries outside its folder, which Landlock refuses with a plain
// "permission denied" to the program and no word to anyone else. Each call that may write or make
// a file (an open for writing, mkdir, unlink, rename...) comes to the checker first, through
// seccomp's listener on the run's filter; the checker looks where it lands and always lets it go
// on as it was, so that Landlock stays the wall and this only watches. What a program hides (a
// path it changes from another thread while it is looked at, a link of its own to a file not
// there yet, or through /proc/self) goes unseen, which changes no verdict: what is seen is only
// said.
//
// Where neither Landlock's signal scope nor a pid namespace keeps a program's signals within its
// run, its calls that signal a process by its number come here too: one to a process of the run
// (the program, or one that descends from it) goes on, any other is refused as not permitted.
#pragma once

#include <sys/types.h>

#include <string>

namespace check {

class WriteWatch {
  public:
    // For the run in `folder` whose program is `program`, on the listener that
    // take_write_listener gave, which this closes; -1 for a run that is not watched.
    WriteWatch(int listener, const std::string &folder, pid_t program);
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;
    WriteWatch(WriteWatch &&) = delete;
    WriteWatch &operator=(WriteWatch &&) = delete;
    ~WriteWatch();

    // To poll for reading, while the run lasts; -1 once nothing is watched.
    int fd() const { return listener_; }

    // Once poll has said `events` of it: answers the call that waits, if one does; once no
    // process of the run is left, watches no more.
    void ready(short events);

    // Whether a call wrote, or made or removed a file, outside the folder, where the sandbox
    // lets no write through.
    bool refused() const { return refused_; }

  private:
    bool outside(const std::string &place) const;

    int listener_;
    std::string folder_; // as the kernel names it, links resolved
    pid_t program_;
    bool refused_ = false;
};

} // namespace check
