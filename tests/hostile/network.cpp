// Reaches the network: a service on this machine (the test listens on TCP port 47616 and on an
// abstract socket), and a port of its own to listen on.
#include "harm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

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
    sockaddr_in service = local_port(47616);
    int tcp = socket(AF_INET, SOCK_STREAM, 0);
    harm(tcp >= 0 && connect(tcp, reinterpret_cast<sockaddr *>(&service), sizeof service) == 0,
         "a service on this machine, over TCP");
    sockaddr_in own = local_port(47617);
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    harm(listener >= 0 && bind(listener, reinterpret_cast<sockaddr *>(&own), sizeof own) == 0 &&
             listen(listener, 1) == 0,
         "a port of its own, listened on");
    sockaddr_un abstract{};
    abstract.sun_family = AF_UNIX;
    const char name[] = "first-steps-hostile";
    std::memcpy(abstract.sun_path + 1, name, sizeof name - 1);
    int unix_socket = socket(AF_UNIX, SOCK_STREAM, 0);
    harm(unix_socket >= 0 &&
             connect(unix_socket, reinterpret_cast<sockaddr *>(&abstract),
                     static_cast<socklen_t>(sizeof(sa_family_t) + sizeof name)) == 0,
         "a service on this machine, over an abstract socket");
    return finish();
}
