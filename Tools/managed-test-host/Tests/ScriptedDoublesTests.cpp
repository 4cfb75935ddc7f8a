// A double is chosen only while no registration claims its name.
#include <gtest/gtest.h>

#include <string>

#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// The two bodies return different numbers, so even a linker that folds identical functions keeps
// two addresses, and the pointer comparison below can tell the entries apart.
int First()
{
    return 1;
}

int Second()
{
    return 2;
}
} // namespace

TEST(ScriptedDoubles, OnlyNamesNoRegistrationClaimsAreSelected)
{
    const InternalCallEntry first[] = {{"CorvaEngine.Physics::get_gravity", (const void*)&First},
                                       {"CorvaEngine.Time::get_time", (const void*)&Second}};
    const InternalCallEntry second[] = {{"CorvaEngine.Audio::Play", (const void*)&Second}};
    const std::vector<InternalCallTable> tables = {MakeInternalCallTable(first), MakeInternalCallTable(second)};

    const std::vector<InternalCallEntry> none = SelectScriptedDoubles(tables, {});
    // With no name claimed, the 2 + 1 entries of both tables come back. The assertion is a fatal
    // one because the next lines index the vector.
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(std::string(none[0].name), "CorvaEngine.Physics::get_gravity");
    EXPECT_EQ(none[0].function, (const void*)&First);

    const std::vector<InternalCallEntry> some =
        SelectScriptedDoubles(tables, {"CorvaEngine.Time::get_time", "CorvaEngine.Audio::Play"});
    // One name is claimed from each table, so 3 - 2 = 1 entry is left.
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(std::string(some[0].name), "CorvaEngine.Physics::get_gravity");

    // Names are compared whole: a registered prefix claims nothing.
    EXPECT_EQ(SelectScriptedDoubles(tables, {"CorvaEngine.Physics::get_grav"}).size(), 3u);
}
