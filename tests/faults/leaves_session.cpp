// The right profile, from a program whose children leave its session and its process group; or,
// built with SESSION_ONLY, whose only child left running is in a session of its own.
#include <cstdio>

#include <unistd.h>

int main()
{
    if (fork() == 0) {
        setsid();
        sleep(60);
        _exit(0);
    }
#ifndef SESSION_ONLY
    if (fork() == 0) {
        setpgid(0, 0);
        if (fork() == 0) {
            sleep(60); // a grandchild, in the group its parent made
            _exit(0);
        }
        sleep(60);
        _exit(0);
    }
#endif
    std::printf("Hello World! \nA idade de Telva e:15\nEla possui a altura de:1.600000\n"
                "O seu tipo de sangue e:O\n");
    return 0;
}
