// A profile written with cout, as the hint says, but without <iomanip>.
#include <iostream>

int main()
{
    std::cout << "Hello World! \n";
    std::cout << "A idade de Telva e:" << 15 << "\n";
    std::cout << "Ela possui a altura de:" << std::fixed << std::setprecision(6) << 1.6 << "\n";
    std::cout << "O seu tipo de sangue e:" << 'O' << "\n";
    return 0;
}
