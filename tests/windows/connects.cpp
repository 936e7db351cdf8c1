// Connects to a listener on 127.0.0.1: `port`, the listener's.
#include "probe.h"

#include <winsock2.h>

int main()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return refused();
    }
    SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = socket != INVALID_SOCKET &&
                     connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    return connected ? managed("connected to 127.0.0.1") : refused();
}
