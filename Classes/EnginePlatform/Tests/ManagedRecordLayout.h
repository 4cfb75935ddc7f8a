#pragma once
// Checks of a record shared with managed code by value against its native mirror, as the runtime
// lays the managed one out.

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace ManagedRecordLayout
{
// The runtime counts field offsets from the object header, for value types too: this is the offset
// inside the unboxed value or past the header.
inline size_t FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    EXPECT_NE(field, nullptr) << name;
    if (!field)
        return size_t(-1);
    return size_t(mono_field_get_offset(field)) - sizeof(MonoObject);
}

struct FieldCase
{
    const char* managed;
    size_t native;
};

// The engine value type `className` is `size` bytes, each field at its native offset.
inline void ExpectLayout(const char* className, size_t size, const FieldCase* fields, size_t count)
{
    MonoClass* klass = MonoTesting::Manager()->FindEngineClass(className, true);
    ASSERT_NE(klass, nullptr) << className;
    uint32_t alignment = 0;
    EXPECT_EQ(size_t(mono_class_value_size(klass, &alignment)), size) << className;
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(FieldOffset(klass, fields[i].managed), fields[i].native) << className << "." << fields[i].managed;
}
} // namespace ManagedRecordLayout
