#pragma once
// The argument of a native message to scripts: an integer, a float, a text or an array of
// further values. Copies are deep; the array owns its elements.

#include "Classes/EnginePlatform/CountedString.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptMessageValue
{
    enum Type
    {
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    ScriptMessageValue() = default;
    ScriptMessageValue(const ScriptMessageValue& other);
    ScriptMessageValue(ScriptMessageValue&& other) noexcept;
    ScriptMessageValue& operator=(const ScriptMessageValue& other);
    ScriptMessageValue& operator=(ScriptMessageValue&& other) noexcept;
    ~ScriptMessageValue();

    // Replaces the array with count default (null-typed) elements.
    void ResizeArray(int count);
    int GetArrayCount() const { return arrayCount; }
    ScriptMessageValue& GetArrayElement(int index) { return arrayElements[index]; }
    const ScriptMessageValue& GetArrayElement(int index) const { return arrayElements[index]; }

    int type = 0;
    int integerValue = 0;
    float floatValue = 0.0f;
    CountedString text;

private:
    void CopyArrayFrom(const ScriptMessageValue& other);
    void DestroyArray();

    int arrayCount = 0;
    ScriptMessageValue* arrayElements = nullptr;
};

// The managed form of a value: a boxed Int32 or Single, a string, an object array, or null for
// any other type and below the tenth level of nesting. Main thread only.
MonoObject* ScriptMessageValueToManaged(const ScriptMessageValue& value);
