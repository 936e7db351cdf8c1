// The right profile, from a program whose child outlives it and holds its output open.
#include <cstdio>

#include <unistd.h>

int main()
{
    if (fork() == 0) {
        sleep(60);
        _exit(0);
    }
    std::printf("Hello World! \nA idade de Telva e:15\nEla possui a altura de:1.600000\n"
                "O seu tipo de sangue e:O\n");
    return 0;
}
