#pragma once
// A small hierarchy of test classes on class IDs the engine does not use, registered once
// together with the engine's class table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/Object.h"

namespace ObjectTesting
{
class TestThing : public EditorExtension
{
    CORVA_OBJECT_CLASS(TestThing, EditorExtension, 10)
public:
    TestThing(int label, ObjectCreationMode mode) : EditorExtension(label, mode) { ++Alive(); }
    ~TestThing() override { --Alive(); }
    static int& Alive()
    {
        static int count = 0;
        return count;
    }
};

class TestAsset : public NamedObject
{
    CORVA_OBJECT_CLASS(TestAsset, NamedObject, 12)
public:
    TestAsset(int label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

class TestAbstractThing : public TestThing
{
    CORVA_OBJECT_CLASS(TestAbstractThing, TestThing, 14)
public:
    TestAbstractThing(int label, ObjectCreationMode mode) : TestThing(label, mode) {}
};

// Registers the test classes and the engine table and builds the matrix, once per process.
void EnsureClassesInitialized();

using ScopedLogCapture = CoreTesting::LogCapture;
} // namespace ObjectTesting
