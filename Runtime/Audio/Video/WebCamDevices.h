#pragma once
// The cameras the capture layer lists, named for scripts: a name that an earlier camera already
// has gets " 1", " 2", ... (the first one free).

#include <string>
#include <vector>

struct WebCamDevice
{
    std::string name;
    int isFrontFacing = 0;
};

std::vector<WebCamDevice> GetWebCamDevices();
