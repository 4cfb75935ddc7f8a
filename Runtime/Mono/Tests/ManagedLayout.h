#pragma once
// Checks a managed value type's layout, as the runtime lays it out, against the native record that
// reads the same bytes: the value size and each named field's offset inside the unboxed value, so
// that a reordered, resized or renamed field on either side fails the test that calls it.

#include <cstddef>
#include <initializer_list>

namespace MonoTesting
{
struct ManagedFieldAt
{
    const char* name;
    size_t offset;
};

// The class is looked up in the engine assembly the host loaded.
void ExpectManagedLayout(const char* nameSpace, const char* className, size_t size,
                         std::initializer_list<ManagedFieldAt> fields);
} // namespace MonoTesting
