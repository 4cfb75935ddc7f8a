// The event record: its defaults, and copies that own their command names.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// Gives every field a value other than its default, so a field that a copy leaves out shows up as
// a difference.
InputEvent MakeEvent(const char* command)
{
    InputEvent event;
    event.type = 14;
    event.mousePositionX = 3.5f;
    event.mousePositionY = -2.0f;
    event.deltaX = 1.0f;
    event.deltaY = 0.25f;
    event.button = 1;
    event.modifiers = 6;
    event.pressure = 0.5f;
    event.clickCount = 2;
    // Neither this nor the key code 273 fits in eight bits, so a copy that narrowed them would be
    // noticed.
    event.character = 0x263A;
    event.keyCode = 273;
    event.SetCommandName(command);
    return event;
}

// Leaves the command name out, because copies must hold equal text at different addresses. Callers
// check that themselves.
void ExpectSameFields(const InputEvent& a, const InputEvent& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.mousePositionX, b.mousePositionX);
    EXPECT_EQ(a.mousePositionY, b.mousePositionY);
    EXPECT_EQ(a.deltaX, b.deltaX);
    EXPECT_EQ(a.deltaY, b.deltaY);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.modifiers, b.modifiers);
    EXPECT_EQ(a.pressure, b.pressure);
    EXPECT_EQ(a.clickCount, b.clickCount);
    EXPECT_EQ(a.character, b.character);
    EXPECT_EQ(a.keyCode, b.keyCode);
}
} // namespace

TEST(InputEvent, DefaultsAreTheIgnoreEventWithNothingSet)
{
    InputEvent event;
    EXPECT_EQ(event.type, 11);
    EXPECT_EQ(event.mousePositionX, 0.0f);
    EXPECT_EQ(event.mousePositionY, 0.0f);
    EXPECT_EQ(event.deltaX, 0.0f);
    EXPECT_EQ(event.deltaY, 0.0f);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.modifiers, 0);
    EXPECT_EQ(event.pressure, 0.0f);
    EXPECT_EQ(event.clickCount, 0);
    EXPECT_EQ(event.character, 0);
    EXPECT_EQ(event.keyCode, 0);
    EXPECT_EQ(event.commandName, nullptr);
}

TEST(InputEvent, CopyConstructionDuplicatesTheCommandName)
{
    InputEvent source = MakeEvent("Copy");
    InputEvent copy(source);
    ExpectSameFields(copy, source);
    ASSERT_NE(copy.commandName, nullptr);
    // Different addresses show that each event owns its own buffer. With a shared one, renaming or
    // destroying the source would affect the copy.
    EXPECT_NE(copy.commandName, source.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");
    source.SetCommandName("Changed");
    EXPECT_STREQ(copy.commandName, "Copy");

    // A missing name must stay null in the copy, not become an empty string.
    InputEvent none;
    InputEvent copyOfNone(none);
    EXPECT_EQ(copyOfNone.commandName, nullptr);
}

TEST(InputEvent, AssignmentReplacesTheOldNameAndKeepsTwoIndependentCopies)
{
    InputEvent target = MakeEvent("Paste");
    const InputEvent source = MakeEvent("SelectAll");
    // Both events come from MakeEvent, so they differ just in their names. Changing the type gives
    // the assignment a plain field to overwrite as well.
    target.type = 0;
    target = source;
    ExpectSameFields(target, source);
    ASSERT_NE(target.commandName, nullptr);
    EXPECT_NE(target.commandName, source.commandName);
    EXPECT_STREQ(target.commandName, "SelectAll");

    // A source without a name clears the target's.
    target = InputEvent();
    EXPECT_EQ(target.commandName, nullptr);
    EXPECT_EQ(target.type, 11);
}

TEST(InputEvent, SelfAssignmentKeepsTheCommandName)
{
    InputEvent event = MakeEvent("Delete");
    // The reference makes this a self-assignment without the literal form that compilers warn
    // about.
    InputEvent& alias = event;
    event = alias;
    // Source and target share one buffer here, so freeing the old name before duplicating it would
    // read freed memory.
    ASSERT_NE(event.commandName, nullptr);
    EXPECT_STREQ(event.commandName, "Delete");
    EXPECT_EQ(event.keyCode, 273);
}
