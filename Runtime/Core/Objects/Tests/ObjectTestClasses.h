#pragma once
// A small hierarchy of test classes on class IDs the engine does not use, registered once
// together with the engine's class table.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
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

inline std::vector<std::string>& Logged()
{
    static std::vector<std::string> lines;
    return lines;
}

inline int CaptureLog(int, const char* format, va_list args)
{
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    Logged().push_back(buffer);
    return 0;
}

struct ScopedLogCapture
{
    ScopedLogCapture()
    {
        Logged().clear();
        SetConsoleOutputHook(CaptureLog);
    }
    ~ScopedLogCapture() { SetConsoleOutputHook(nullptr); }
    size_t Count(const std::string& fragment) const
    {
        size_t count = 0;
        for (const std::string& line : Logged())
            count += line.find(fragment) != std::string::npos;
        return count;
    }
};
} // namespace ObjectTesting
