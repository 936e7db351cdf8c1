// A profile typed out with two slips: its first line lost its blank, and its height has one
// decimal, not six.
#include <cstdio>

int main()
{
    std::printf("Hello World!\n");
    std::printf("A idade de Telva e:%d\n", 15);
    std::printf("Ela possui a altura de:%.1f\n", 1.6);
    std::printf("O seu tipo de sangue e:%c\n", 'O');
    return 0;
}
