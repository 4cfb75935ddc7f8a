/*
 * Compares a managed value type, as the loaded runtime lays it out, with the size and field
 * offsets that the caller passes in.
 */
#include "Runtime/Mono/Tests/ManagedLayout.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace MonoTesting
{
void ExpectManagedLayout(const char* nameSpace, const char* className, size_t size,
                         std::initializer_list<ManagedFieldAt> fields)
{
    SCOPED_TRACE(className);
    MonoClass* klass = mono_class_from_name(Manager()->GetEngineImage(), nameSpace, className);
    ASSERT_NE(klass, nullptr);
    uint32_t alignment = 0;
    EXPECT_EQ((size_t)mono_class_value_size(klass, &alignment), size);
    for (const ManagedFieldAt& field : fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
        // A failed ASSERT returns from this function only: the remaining fields go unchecked, but
        // the calling test carries on.
        ASSERT_NE(managed, nullptr) << field.name;
        // Field offsets count from the start of the boxed object, header included.
        EXPECT_EQ(mono_field_get_offset(managed) - sizeof(MonoObject), field.offset) << field.name;
    }
}
} // namespace MonoTesting
