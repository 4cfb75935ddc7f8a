#pragma once
// Memory labels of the serialization code.

constexpr int kSerializeSerializationLabel = 28;  // "Serialization"
constexpr int kSerializeBaseObjectLabel = 39;     // "BaseObject"
constexpr int kSerializeResourceLabel = 40;       // "Resource"
constexpr int kSerializeFileLabel = 43;           // "File"
constexpr int kSerializeTempLabel = 78;           // "TempAlloc"
