#pragma once
// An opener for tests and the test host: it keeps each URL it is handed, in order, and opens none.

#include <string>
#include <vector>

#include "Platform/UrlOpener/UrlOpener.h"

class RecordingUrlOpener final : public UrlOpener
{
public:
    bool Open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};
