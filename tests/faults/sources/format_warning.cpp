// A profile whose age is given to %d as a double: it compiles, with the compiler's warning.
#include <cstdio>

int main()
{
    double age = 15;
    std::printf("Hello World! \n");
    std::printf("A idade de Telva e:%d\n", age);
    std::printf("Ela possui a altura de:%f\n", 1.6);
    std::printf("O seu tipo de sangue e:%c\n", 'O');
    return 0;
}
