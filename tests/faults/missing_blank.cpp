// A profile whose first line lost the blank before its line end.
#include <cstdio>

int main()
{
    std::printf("Hello World!\n");
    std::printf("A idade de Telva e:15\n");
    std::printf("Ela possui a altura de:1.600000\n");
    std::printf("O seu tipo de sangue e:O\n");
    return 0;
}
