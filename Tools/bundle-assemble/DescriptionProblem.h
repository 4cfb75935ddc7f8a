#pragma once
// What the fillers of a scene description's entries report through their two out texts: the
// place of the first thing wrong and what is wrong with it. fail(where, message) stores both and
// answers false, so a filler can return it.

#include <string>

struct DescriptionProblem
{
    std::string& place;
    std::string& what;

    bool operator()(const std::string& where, const std::string& message)
    {
        place = where;
        what = message;
        return false;
    }
};
