// A profile typed out as the lesson has it: right, with no check that the output arrived.
#include <cstdio>

int main()
{
    int age = 15;
    float height = 1.6F;
    char blood_type = 'O';
    char message[13] = "Hello World!";

    std::printf("%s \n", message);
    std::printf("A idade de Telva e:");
    std::printf("%d\n", age);
    std::printf("Ela possui a altura de:");
    std::printf("%f\n", static_cast<double>(height));
    std::printf("O seu tipo de sangue e:");
    std::printf("%c\n", blood_type);
    return 0;
}
