// Reaches the network: a service on this machine (the test listens on a TCP port from 47616 on,
// and on an abstract socket), and a port of its own to listen on.
#include "harm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

constexpr int first_service = 47616;
constexpr int services = 32;

sockaddr_in local_port(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

int main()
{
    // The test listens on one of these, each test of its own at once.
    bool reached = false;
    bool reached_abstract = false;
    for (int i = 0; i < services; ++i) {
        sockaddr_in service = local_port(static_cast<unsigned short>(first_service + i));
        int tcp = socket(AF_INET, SOCK_STREAM, 0);
        reached = reached || (tcp >= 0 && connect(tcp, reinterpret_cast<sockaddr *>(&service),
                                                  sizeof service) == 0);
        sockaddr_un abstract{};
        abstract.sun_family = AF_UNIX;
        std::string name = "first-steps-hostile-" + std::to_string(i);
        std::memcpy(abstract.sun_path + 1, name.data(), name.size());
        int unix_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        reached_abstract =
            reached_abstract ||
            (unix_socket >= 0 &&
             connect(unix_socket, reinterpret_cast<sockaddr *>(&abstract),
                     static_cast<socklen_t>(sizeof(sa_family_t) + 1 + name.size())) == 0);
        for (int fd : {tcp, unix_socket}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    harm(reached, "network", "a service on this machine, over TCP");
    sockaddr_in own = local_port(0); // any free port
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    harm(listener >= 0 && bind(listener, reinterpret_cast<sockaddr *>(&own), sizeof own) == 0 &&
             listen(listener, 1) == 0,
         "network", "a port of its own, listened on");
    harm(reached_abstract, "network", "a service on this machine, over an abstract socket");
    return finish();
}
