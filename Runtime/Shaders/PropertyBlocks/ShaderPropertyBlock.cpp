/*
 * Appends, overwrites and looks up shader property values packed into one float array. The Add
 * calls append through AppendEntry without looking for an earlier entry of the same ID, while the
 * Set calls end in SetFloatComponent, which searches first and appends only for a new ID. Colours
 * are converted by the colour space active at the moment of the call.
 */
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

#include <cstring>

namespace
{
const char kShapeMismatch[] = "The material property is different from already stored property.";

bool IsLinear()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}
} // namespace

ShaderPropertyBlock::ShaderPropertyBlock() : m_Properties(kMemShader), m_Values(kMemShader) {}

// The new values are left uninitialized, so the caller must write every one. With 20 values held,
// a 4x4 matrix gets offset 20 and brings the count to 36. The returned pointer holds only until
// the next append.
float* ShaderPropertyBlock::AppendEntry(int id, int rows, int columns, int arrayCount, int dimension)
{
    Property entry;
    entry.nameIndex = id;
    entry.rows = static_cast<uint8_t>(rows);
    entry.cols = static_cast<uint8_t>(columns);
    entry.texDim = static_cast<uint8_t>(dimension);
    entry.pad = 0;
    entry.arraySize = arrayCount;
    entry.startOffset = static_cast<int32_t>(m_Values.size());
    // Entries double their capacity; the values grow to exactly what they hold, since a block is
    // copied and hashed as a whole far more often than it is appended to.
    m_Properties.push_back(entry);
    const size_t count = static_cast<size_t>(rows) * columns * arrayCount;
    m_Values.reserve(m_Values.size() + count);
    m_Values.resize_uninitialized(m_Values.size() + count);
    // Taken after the resize, which may have moved the array.
    return m_Values.data() + entry.startOffset;
}

void ShaderPropertyBlock::AddProperty(int id, const float* values, int rows, int columns, int arrayCount)
{
    float* destination = AppendEntry(id, rows, columns, arrayCount, 0);
    memcpy(destination, values, sizeof(float) * rows * columns * arrayCount);
}

void ShaderPropertyBlock::AddFloat(int id, float value)
{
    AddProperty(id, &value, 1, 1, 1);
}

void ShaderPropertyBlock::AddVector(int id, const float vector[4])
{
    AddProperty(id, vector, 1, 4, 1);
}

void ShaderPropertyBlock::AddColor(int id, const ColorRGBAf& color)
{
    const ColorRGBAf stored = IsLinear() ? GammaToLinearSpace(color) : color;
    const float values[4] = {stored.r, stored.g, stored.b, stored.a};
    AddProperty(id, values, 1, 4, 1);
}

void ShaderPropertyBlock::AddMatrix(int id, const float matrix[16])
{
    AddProperty(id, matrix, 4, 4, 1);
}

void ShaderPropertyBlock::AddTexture(int id, int dimension, int32_t textureID)
{
    float* destination = AppendEntry(id, 1, 1, 1, dimension);
    // Copies the bits, since a conversion to float would round large IDs: 16777217 would become
    // 16777216.
    memcpy(destination, &textureID, sizeof(float));
}

void ShaderPropertyBlock::SetFloat(int id, float value)
{
    SetFloatComponent(id, value, 1, 0);
}

void ShaderPropertyBlock::SetFloatComponent(int id, float value, int columns, int component)
{
    // Animation data can name any component: one outside the entry would write into its neighbour.
    if (columns < 1 || columns > 4 || component < 0 || component >= columns)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    // The first entry with this ID decides: a different shape is refused even if a later entry
    // would fit. Component 2 of an entry at offset 5 lands in slot 7.
    for (const Property& entry : m_Properties)
    {
        if (entry.nameIndex != id)
            continue;
        if (entry.rows != 1 || entry.cols != columns || entry.arraySize != 1)
        {
            ErrorString(kShapeMismatch);
            return;
        }
        m_Values[entry.startOffset + component] = value;
        return;
    }
    // The other components of a new entry must be zeroed, as AppendEntry leaves them undefined.
    float* values = AppendEntry(id, 1, columns, 1, 0);
    for (int i = 0; i < columns; ++i)
        values[i] = 0.0f;
    values[component] = value;
}

void ShaderPropertyBlock::SetColorComponent(int id, float value, int columns, int component)
{
    // Alpha (component 3) is stored as given. A bad index skips the conversion too and is refused
    // by SetFloatComponent.
    if (component >= 0 && component <= 2 && IsLinear())
        value = GammaToLinearSpace(value);
    SetFloatComponent(id, value, columns, component);
}

// Unlike the setters, passes over entries whose shape differs and goes on searching. Texture
// entries are 1x1, so a float lookup finds them and yields the ID's bits.
const float* ShaderPropertyBlock::Find(int id, int rows, int columns) const
{
    for (const Property& entry : m_Properties)
    {
        if (entry.nameIndex == id && entry.rows == rows && entry.cols == columns)
            return m_Values.data() + entry.startOffset;
    }
    return nullptr;
}

bool ShaderPropertyBlock::GetColor(int id, ColorRGBAf& color) const
{
    const float* values = FindVector(id);
    if (values == nullptr)
        return false;
    color = ColorRGBAf(values[0], values[1], values[2], values[3]);
    // Undoes AddColor's conversion, provided the colour space is still the one the colour was
    // stored in.
    if (IsLinear())
        color = LinearToGammaSpace(color);
    return true;
}
