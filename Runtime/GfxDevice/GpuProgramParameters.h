#pragma once
// The uniforms a GPU program reads, each bound to an engine property by name ID, and the
// gathering of their current values into one contiguous buffer per draw.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

class UsedPropertyNameSet;
struct TexEnvBinding;

constexpr int kTextureBindingBytes = 80;

// Where PrepareValues reads property values: the material's property sheet, or a table in tests.
// Each answer reports its source kind (1, 2 and 4 are recorded) and returns the value's address.
class GpuProgramPropertySource
{
public:
    virtual ~GpuProgramPropertySource() = default;
    virtual const float* GetFloatValue(int nameID, int& outSourceKind) = 0;
    // Four floats.
    virtual const float* GetVectorValue(int nameID, int& outSourceKind) = 0;
    // Up to requested floats; their number in outCount.
    virtual const float* GetMatrixValue(int nameID, int requested, int& outCount, int& outSourceKind) = 0;
    // Fills the 80-byte texture binding record; returns the environment it came from.
    virtual const void* GetTextureBinding(int nameID, int dimension, uint8_t* outBinding, int& outSourceKind) = 0;
    virtual uint32_t GetBufferValue(int nameID, const void*& outSource, int& outSourceKind) = 0;
    // A fixed-function texture stage's binding on the unit: the property's texture of any dimension,
    // with the matrix property (unless -1) in place of its own matrix. Sources without their own
    // answer take the plain binding and read the matrix property as a matrix value.
    virtual void GetStageTextureBinding(int nameID, int matrixNameID, int unit, TexEnvBinding& out);
};

// Where each recorded value came from and where it was written.
struct GpuProgramValueSources
{
    struct Entry
    {
        int nameID;
        const void* source;
        int offset;
    };
    std::vector<Entry> floats, vectors, matrices, textures, buffers;
};

struct GpuProgramParam
{
    int32_t nameID;
    int32_t index;
    int32_t arraySize;
    int32_t type;
    uint8_t rowCount;
    uint8_t colCount;
};

class GpuProgramParameters
{
public:
    struct NameIndexEntry
    {
        int32_t nameID;
        int16_t cbIndex;
        uint16_t paramIndex;
    };
    struct TextureParam
    {
        int32_t nameID;
        int32_t index;
        int32_t samplerUnit;
        int32_t dimension;
    };
    struct BufferParam
    {
        int32_t nameID;
        int32_t index;
    };
    struct ConstantBuffer
    {
        int32_t name;
        dynamic_array<GpuProgramParam> params;
        int32_t size;
        int32_t bindIndex;
    };
    enum Status
    {
        kStatusNew = 0,
        kStatusChanged = 1,
        kStatusReady = 2,
    };

    GpuProgramParameters();
    ~GpuProgramParameters();

    // arraySize above 1 makes an array, written as a count and its floats.
    void AddVectorParam(int index, int type, int dim, const char* name, int cbIndex, UsedPropertyNameSet* used,
                        int arraySize = 1);
    void AddMatrixParam(int index, const char* name, int rowCount, int colCount, int cbIndex,
                        UsedPropertyNameSet* used, int arraySize = 1);
    void AddTextureParam(int index, int samplerUnit, const char* name, int dimension, UsedPropertyNameSet* used);
    void AddBufferParam(int index, const char* name, UsedPropertyNameSet* used);
    // Returns the new buffer's index.
    int AddConstantBuffer(int32_t name, int32_t size);
    // The binding point the buffer's block is bound to (-1 until set).
    void SetConstantBufferBindIndex(int index, int32_t bindIndex) { m_ConstantBuffers[index].bindIndex = bindIndex; }

    void MakeReady();
    const GpuProgramParam* FindParam(int nameID, int* outCBIndex = nullptr) const;
    const TextureParam* FindTextureParam(int nameID, int dimension) const;
    // Writes the value buffer (at most GetValuesSize bytes) and answers the end of what was written.
    uint8_t* PrepareValues(GpuProgramPropertySource& source, uint8_t* buffer, const uint8_t* bufferStart,
                           GpuProgramValueSources* recorder, bool* outHasUnrecordableTexture);
    void Destroy();

    const dynamic_array<GpuProgramParam>& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<NameIndexEntry>& GetNameIndex() const { return m_NameIndex; }
    const dynamic_array<TextureParam>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParam>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetStatus() const { return m_Status; }

    // Bytes one value parameter takes in the buffer, and the floats a counted one asks for.
    static int GetValueBytes(const GpuProgramParam& param);
    static int GetRequestedFloats(const GpuProgramParam& param);

private:
    dynamic_array<GpuProgramParam>& ListFor(int cbIndex);
    void AddValueParam(const GpuProgramParam& param, int cbIndex, UsedPropertyNameSet* used);

    dynamic_array<GpuProgramParam> m_ValueParams;
    dynamic_array<NameIndexEntry> m_NameIndex;
    dynamic_array<TextureParam> m_TextureParams;
    dynamic_array<BufferParam> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinParams;
    int m_ValuesSize = 0;
    int m_Status = kStatusNew;
};
