#pragma once
// A flat list of shader property overrides that a renderer or a UI batch carries beside its
// materials. Entries stay in insertion order and all values live in one float array, so a block is
// cheap to build every frame, to copy and to hash as one run of floats. Entries are never removed;
// the same property may occur twice and lookups take the first.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

struct ColorRGBAf;

class ShaderPropertyBlock
{
public:
    struct Property
    {
        int32_t nameIndex;        // ShaderPropertyName of the property
        uint8_t rows;             // 1 for floats and vectors, 4 for matrices
        uint8_t cols;             // 1 for floats, 4 for vectors, colours and matrices
        uint8_t texDim;           // 0 for values; the texture's dimension for texture entries
        uint8_t pad;
        int32_t arraySize;
        int32_t startOffset;      // index of the first value in the value array
    };

    ShaderPropertyBlock();

    void AddProperty(int id, const float* values, int rows, int columns, int arrayCount);
    void AddFloat(int id, float value);
    void AddVector(int id, const float vector[4]);
    // Stored in the active colour space: converted to linear when rendering is linear.
    void AddColor(int id, const ColorRGBAf& color);
    void AddMatrix(int id, const float matrix[16]);
    // The texture's ID is held bit for bit in one value slot.
    void AddTexture(int id, int dimension, int32_t textureID);

    void SetFloat(int id, float value);
    void SetFloatComponent(int id, float value, int columns, int component);
    void SetColorComponent(int id, float value, int columns, int component);

    const float* Find(int id, int rows, int columns) const;
    const float* FindFloat(int id) const { return Find(id, 1, 1); }
    const float* FindVector(int id) const { return Find(id, 1, 4); }
    // The colour back in gamma space; false when no vector entry has that ID.
    bool GetColor(int id, ColorRGBAf& color) const;

    int GetPropertyCount() const { return static_cast<int>(m_Properties.size()); }
    const Property* GetPropertiesBegin() const { return m_Properties.data(); }
    const float* GetValuesBegin() const { return m_Values.data(); }
    int GetValueCount() const { return static_cast<int>(m_Values.size()); }
    size_t GetPropertyCapacity() const { return m_Properties.capacity(); }
    size_t GetValueCapacity() const { return m_Values.capacity(); }

private:
    float* AppendEntry(int id, int rows, int columns, int arrayCount, int dimension);

    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Values;
};
