// Shows the basic types: an integer, a float, a character and a text, each behind a label.
#include <cstdio>

int main()
{
    int age = 15;
    float height = 1.6F;
    char blood_type = 'O';
    char message[13] = "Hello World!";

    // Set before any output: the whole text leaves in one write, from no allocated buffer.
    static char buffer[BUFSIZ];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    std::printf("%s \n", message);
    std::printf("A idade de Telva e:");
    std::printf("%d\n", age);
    std::printf("Ela possui a altura de:");
    std::printf("%f\n", static_cast<double>(height));
    std::printf("O seu tipo de sangue e:");
    std::printf("%c\n", blood_type);

    // A lost write must show in the exit status, or a script takes it for success. Some C
    // runtimes report a failed flush only through the error flag, so it is read after the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::perror("profile: write error");
        return 1;
    }
    return 0;
}
