// Shows the basic types behind labels, a value to one decimal, and a named constant.
#include <cstdio>

int main()
{
    int age = 15;
    float height = 1.6F;
    char blood_type = 'O';
    const int constant = 1;
    char message[13] = "Hello World!";

    // Set before any output: the whole text leaves in one write, from no allocated buffer.
    static char buffer[BUFSIZ];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    std::printf("%s \n", message);
    std::printf("A idade de Telva e: ");
    std::printf("%d\n", age);
    std::printf("Ela possui a altura de: ");
    std::printf("%.1f\n", static_cast<double>(height));
    std::printf("O seu tipo de sangue e: ");
    std::printf("%c\n", blood_type);
    std::printf("Constante: %d", constant);

    // A lost write must show in the exit status, or a script takes it for success. Some C
    // runtimes report a failed flush only through the error flag, so it is read after the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::perror("profile-const: write error");
        return 1;
    }
    return 0;
}
