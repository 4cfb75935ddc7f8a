/*
 * Implements a message value that owns its text and a nested array of further values, and converts
 * such a tree to managed objects. Copies are deep and moves hand over the array block, so each
 * block has one owner. Arrays live in labelled memory with elements constructed and destroyed by
 * hand, which is why all changes go through ResizeArray and DestroyArray. Conversion recurses
 * through the elements under a shared depth counter.
 */
#include "Classes/EnginePlatform/ScriptMessageValue.h"

#include <new>
#include <string>
#include <utility>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Levels of nesting converted; deeper arrays reach scripts as null.
constexpr int kMaximumConversionDepth = 10;
// A plain global shared by all conversions, so two threads must not convert at the same time.
int g_ConversionDepth = 0;

// Native callers may pass any bytes: each byte that does not start a well-formed sequence becomes
// U+FFFD, so that the rest of the text still reaches the script.
std::string RepairUTF8(const char* text, size_t length)
{
    std::string repaired;
    // A replacement takes three bytes for one, so the spare 8 cover four bad bytes before the
    // string has to grow.
    repaired.reserve(length + 8);
    size_t i = 0;
    while (i < length)
    {
        const auto lead = (unsigned char)text[i];
        // The length is only a guess from the lead byte; IsValidUTF8 decides. A stray continuation
        // byte such as 0x80 guesses 2 and is then rejected.
        const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The length test comes first so that a sequence cut off at the end is not read past the
        // buffer. For "A" followed by 0xC3, the A is kept and the 0xC3, needing two bytes with one
        // left, becomes U+FFFD.
        if (i + size <= length && IsValidUTF8(text + i, size))
        {
            repaired.append(text + i, size);
            i += size;
        }
        else
        {
            repaired.append("\xEF\xBF\xBD");
            // Moves on by one byte, not by the guessed size, so a valid character right after a
            // bad byte is kept.
            ++i;
        }
    }
    return repaired;
}

MonoObject* ManagedText(const CountedString& text)
{
    const size_t length = (size_t)text.GetLength();
    // Well-formed text goes straight to the runtime without a temporary copy.
    if (IsValidUTF8(text.GetText(), length))
        return reinterpret_cast<MonoObject*>(ScriptingStringNewLen(text.GetText(), (int)length));
    const std::string repaired = RepairUTF8(text.GetText(), length);
    return reinterpret_cast<MonoObject*>(ScriptingStringNewLen(repaired.data(), (int)repaired.size()));
}
} // namespace

ScriptMessageValue::ScriptMessageValue(const ScriptMessageValue& other)
    : type(other.type), integerValue(other.integerValue), floatValue(other.floatValue), text(other.text)
{
    CopyArrayFrom(other);
}

// The source keeps its type but gives up its elements, so a moved-from array value reads as an
// empty array.
ScriptMessageValue::ScriptMessageValue(ScriptMessageValue&& other) noexcept
    : type(other.type), integerValue(other.integerValue), floatValue(other.floatValue), text(std::move(other.text)),
      arrayCount(std::exchange(other.arrayCount, 0)), arrayElements(std::exchange(other.arrayElements, nullptr))
{
}

ScriptMessageValue& ScriptMessageValue::operator=(const ScriptMessageValue& other)
{
    if (this == &other)
        return *this;
    // Built first: other may be one of this value's own elements.
    ScriptMessageValue copy(other);
    *this = std::move(copy);
    return *this;
}

ScriptMessageValue& ScriptMessageValue::operator=(ScriptMessageValue&& other) noexcept
{
    if (this == &other)
        return *this;
    // Frees the old elements before the source is read, so the source must not lie inside this
    // value's own array.
    DestroyArray();
    type = other.type;
    integerValue = other.integerValue;
    floatValue = other.floatValue;
    text = std::move(other.text);
    arrayCount = std::exchange(other.arrayCount, 0);
    arrayElements = std::exchange(other.arrayElements, nullptr);
    return *this;
}

ScriptMessageValue::~ScriptMessageValue()
{
    DestroyArray();
}

void ScriptMessageValue::ResizeArray(int count)
{
    // Old elements are dropped, not carried over; a count of zero or less leaves the value without
    // an array.
    DestroyArray();
    if (count <= 0)
        return;
    void* block = MallocWithLabel(sizeof(ScriptMessageValue) * (size_t)count, alignof(ScriptMessageValue), kMemString, 0,
                                  __FILE__, __LINE__);
    arrayElements = static_cast<ScriptMessageValue*>(block);
    // The block is raw memory, so each element is constructed before the assignment in
    // CopyArrayFrom or the destructor in DestroyArray may touch it.
    for (int i = 0; i < count; ++i)
        new (&arrayElements[i]) ScriptMessageValue();
    arrayCount = count;
}

void ScriptMessageValue::CopyArrayFrom(const ScriptMessageValue& other)
{
    ResizeArray(other.arrayCount);
    // Each assignment copies an element's own array in turn, which makes the copy deep.
    for (int i = 0; i < arrayCount; ++i)
        arrayElements[i] = other.arrayElements[i];
}

void ScriptMessageValue::DestroyArray()
{
    if (!arrayElements)
        return;
    // Destroying an element frees its nested arrays first; the block itself goes last.
    for (int i = 0; i < arrayCount; ++i)
        arrayElements[i].~ScriptMessageValue();
    FreeWithLabel(arrayElements, kMemString);
    // Cleared so that a repeated call returns at once and the value can be given a new array.
    arrayElements = nullptr;
    arrayCount = 0;
}

MonoObject* ScriptMessageValueToManaged(const ScriptMessageValue& value)
{
    ++g_ConversionDepth;
    MonoObject* result = nullptr;
    // The outermost value is level 1. An array at level 10 is still created with its full length,
    // but its elements would be level 11 and come back as null.
    if (g_ConversionDepth <= kMaximumConversionDepth)
    {
        MonoDomain* domain = mono_domain_get();
        switch (value.type)
        {
            case ScriptMessageValue::kInteger:
            {
                int32_t integer = value.integerValue;
                result = mono_value_box(domain, mono_get_int32_class(), &integer);
                break;
            }
            case ScriptMessageValue::kFloat:
            {
                float single = value.floatValue;
                result = mono_value_box(domain, mono_get_single_class(), &single);
                break;
            }
            case ScriptMessageValue::kString:
                result = ManagedText(value.text);
                break;
            case ScriptMessageValue::kArray:
            {
                MonoArray* array = mono_array_new(domain, mono_get_object_class(), (uintptr_t)value.GetArrayCount());
                for (int i = 0; i < value.GetArrayCount(); ++i)
                    mono_array_setref(array, i, ScriptMessageValueToManaged(value.GetArrayElement(i)));
                result = reinterpret_cast<MonoObject*>(array);
                break;
            }
            // Types not handled above reach the script as null.
            default:
                break;
        }
    }
    // Every path has to come through here; an early return above would leave the counter raised
    // and shrink the depth left for later conversions.
    --g_ConversionDepth;
    return result;
}
