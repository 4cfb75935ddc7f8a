// master-server-local [--port N] [--seconds S]: the loopback master server of the tests as a
// program. It listens on 127.0.0.1 only (a free port unless one is given), prints what it does,
// and stops after the given time (60 s unless told).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Platform/Network/LoopbackMasterServer.h"

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: master-server-local [--port N] [--seconds S]\n"
                         "  Runs a master server on 127.0.0.1 (a free port unless given) for S seconds (60).\n");
    return 2;
}

bool ParseNumber(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < low || value > high)
        return false;
    out = value;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    long port = 0;
    long seconds = 60;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--help")
            return Usage(), 0;
        if (i + 1 >= argc)
            return Usage();
        if (option == "--port" && ParseNumber(argv[i + 1], 0, 65535, port))
            ++i;
        else if (option == "--seconds" && ParseNumber(argv[i + 1], 1, 86400, seconds))
            ++i;
        else
            return Usage();
    }
    LoopbackMasterServer server;
    server.SetEventPrinter([](const std::string& line) {
        std::printf("master-server-local: %s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!server.Start((uint16_t)port))
    {
        std::fprintf(stderr, "master-server-local: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("master-server-local: listening on 127.0.0.1:%u for %ld s\n", server.GetPort(), seconds);
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        server.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("master-server-local: stopped after %ld s\n", seconds);
    return 0;
}
