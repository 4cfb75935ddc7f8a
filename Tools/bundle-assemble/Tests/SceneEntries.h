#pragma once
// The bundle tool's scene files as the end-to-end tests read them: an entry of a list by its name.

#include <gtest/gtest.h>

#include <string>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace EndToEnd
{
// The entry of the list with this "name"; a missing one fails the test and gives null.
inline const json& Named(const json& list, const std::string& name)
{
    for (const json& entry : list)
        if (entry.is_object() && entry.value("name", "") == name)
            return entry;
    static const json none;
    ADD_FAILURE() << "no entry named " << name;
    return none;
}
} // namespace EndToEnd
