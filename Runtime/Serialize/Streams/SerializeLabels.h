/*
 * Maps the serialization labels onto the memory manager's constants as ints, so an allocation and
 * its free can name the same one.
 */
#pragma once
// Memory labels of the serialization code.

#include "Runtime/Core/Memory/MemoryLabels.h"

constexpr int kSerializeSerializationLabel = kMemSerialization;
constexpr int kSerializeBaseObjectLabel = kMemBaseObject;
constexpr int kSerializeResourceLabel = kMemResource;
constexpr int kSerializeFileLabel = kMemFile;
constexpr int kSerializeTempLabel = kMemTempAlloc;
