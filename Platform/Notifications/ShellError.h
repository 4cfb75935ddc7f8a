#pragma once
// A platform error as the shell hands it on: a localized description, which may be absent.

#include <string>

class ShellError
{
public:
    bool hasDescription = false;
    std::string localizedDescription;
};
