#pragma once
// One listed host, filled from a row of the master server's query reply.

#include <string>
#include <vector>

struct HostData
{
    int nat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ipAddresses;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string extraText;
};
