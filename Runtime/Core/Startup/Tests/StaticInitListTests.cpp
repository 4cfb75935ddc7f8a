/*
 * Tests the list through callbacks that append a short mark to a global string, so a single
 * comparison checks both which functions ran and in what order. Most tests use a local list; the
 * last one uses the engine's list, filled by the registration macro.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
std::string g_Trace;

void Init0() { g_Trace += "i0 "; }
void Init1() { g_Trace += "i1 "; }
void Init2() { g_Trace += "i2 "; }
void Clean0() { g_Trace += "c0 "; }
void Clean1() { g_Trace += "c1 "; }
void Clean2() { g_Trace += "c2 "; }
void CleanOnly() { g_Trace += "cN "; }

TEST(StaticInitList, RunsInOrderAndCleansUpInReverse)
{
    StaticInitList list;
    list.Register(Init2, Clean2, 2);
    list.Register(Init0, Clean0, 0);
    list.Register(Init1, Clean1, 1);
    g_Trace.clear();
    list.RunInitializers();
    EXPECT_EQ(g_Trace, "i0 i1 i2 ");
    g_Trace.clear();
    list.RunCleanups();
    EXPECT_EQ(g_Trace, "c2 c1 c0 ");
    EXPECT_EQ(list.GetCount(), 3) << "running does not clear the table";
}

TEST(StaticInitList, NullInitIsSkippedButCleanupRuns)
{
    StaticInitList list;
    // The order of 5 puts the null init after Init0, and the cleanup pass then meets Init0's null
    // cleanup last.
    list.Register(nullptr, CleanOnly, 5);
    list.Register(Init0, nullptr, 1);
    g_Trace.clear();
    list.RunInitializers();
    EXPECT_EQ(g_Trace, "i0 ");
    g_Trace.clear();
    list.RunCleanups();
    EXPECT_EQ(g_Trace, "cN ");
}

TEST(StaticInitList, EmptyListDoesNothing)
{
    StaticInitList list;
    list.RunInitializers();
    list.RunCleanups();
    EXPECT_EQ(list.GetCount(), 0);
}

// Callbacks take no arguments, so the list under test reaches RegistersAnother through this
// pointer.
StaticInitList* g_Growing = nullptr;
void RegistersAnother()
{
    g_Trace += "first ";
    // An order of -100 would sort first, but sorting happens before the loop, so this entry runs
    // after the current one.
    g_Growing->Register(Init1, nullptr, -100);
}

TEST(StaticInitList, EntriesAddedDuringTheRunAreRunToo)
{
    StaticInitList list;
    g_Growing = &list;
    list.Register(RegistersAnother, nullptr, 0);
    g_Trace.clear();
    list.RunInitializers();
    EXPECT_EQ(g_Trace, "first i1 ");
}

TEST(StaticInitList, RefusesPastItsCapacity)
{
    StaticInitList list;
    for (int i = 0; i < StaticInitList::kMaxEntries; ++i)
        EXPECT_TRUE(list.Register(Init0, nullptr, i));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.Register(Init1, nullptr, 99));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_EQ(list.GetCount(), StaticInitList::kMaxEntries);
}

// The engine's own list, filled by static constructors of this file.
std::string g_EngineTrace;
void EngineInitA() { g_EngineTrace += "A"; }
void EngineInitB() { g_EngineTrace += "B"; }
void EngineCleanA() { g_EngineTrace += "a"; }
void EngineCleanB() { g_EngineTrace += "b"; }
// B is registered before A but with the higher order, so "AB" proves the sort. The macro names its
// variable after the line, so two uses need separate lines.
CORVA_REGISTER_STATIC_INIT(EngineInitB, EngineCleanB, 20);
CORVA_REGISTER_STATIC_INIT(EngineInitA, EngineCleanA, 10);

TEST(StaticInitList, StaticConstructorsRegisterWithTheEngineList)
{
    g_EngineTrace.clear();
    RunStaticInitializers();
    RunStaticCleanups();
    EXPECT_EQ(g_EngineTrace, "ABba");
}
} // namespace
