#pragma once
// The device token a remote-notification registration answers.

#include <cstdint>
#include <vector>

class ShellDeviceToken
{
public:
    std::vector<uint8_t> bytes;
};
