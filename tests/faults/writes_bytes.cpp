// A greeting that writes BYTES bytes to the descriptor STREAM instead: at and past the output
// limit.
#include <string>

#include <unistd.h>

int main()
{
    std::string text(BYTES, 'x');
    for (std::size_t done = 0; done < text.size();) {
        ssize_t wrote = write(STREAM, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            return 1;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}
