/*
 * Gathers the parameters a program reads and writes their current values into one buffer. The Add
 * calls resolve names to IDs, file each parameter in a list and grow m_ValuesSize by the most it
 * can take. MakeReady sorts the value parameters and builds the index FindParam searches;
 * PrepareValues runs it first when parameters have changed. The values then follow in list order:
 * loose values, constant buffers, textures, buffers. The buffer holds no names, so its reader must
 * walk the same lists in the same order.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

static_assert(sizeof(TexEnvBinding) == kTextureBindingBytes, "the binding record is the 80 bytes programs read");

void GpuProgramPropertySource::GetStageTextureBinding(int nameID, int matrixNameID, int unit, TexEnvBinding& out)
{
    constexpr int kAnyDimension = 5;
    // Zeroed first, so a source that fills in nothing yields an empty binding rather than stack
    // contents.
    uint8_t bytes[kTextureBindingBytes] = {};
    int kind = 0;
    GetTextureBinding(nameID, kAnyDimension, bytes, kind);
    std::memcpy(static_cast<void*>(&out), bytes, sizeof bytes);
    // The unit is set after the copy, which would otherwise overwrite it.
    out.textureUnit = unit;
    if (matrixNameID == -1)
        return;
    int count = 0;
    const float* matrix = GetMatrixValue(matrixNameID, 16, count, kind);
    // Without a full 4x4 matrix the binding keeps its own matrix and flags.
    if (matrix == nullptr || count < 16)
        return;
    std::memcpy(out.matrix.m_Data, matrix, sizeof(out.matrix.m_Data));
    // The 0x100 bit is cleared only once the matrix has been replaced; flags of 0x103 become
    // 0x003.
    out.flags = static_cast<uint16_t>(out.flags & ~0x100);
}

namespace
{
int NameToID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// The ID -1 has every bit set and would pass the mask test, so it is ruled out first.
bool IsBuiltinID(int nameID) { return nameID != -1 && ((uint32_t)nameID & kShaderPropertyKindMask) != 0; }

void NoteUsed(UsedPropertyNameSet* used, int nameID, uint32_t bytes)
{
    // The bytes are added only when Insert accepts the ID, and built-in IDs are left out entirely.
    if (used && !IsBuiltinID(nameID) && used->Insert(nameID))
        used->byteTotal += bytes;
}

bool Recorded(int kind) { return kind == 1 || kind == 2 || kind == 4; }

void Record(std::vector<GpuProgramValueSources::Entry>* list, int nameID, const void* source, int kind, int offset)
{
    // Kind 4 keeps its entry and offset but stores a null source, so a user of the record cannot
    // reread the value through the pointer. Kinds other than 1, 2 and 4 leave no entry.
    if (list && Recorded(kind))
        list->push_back({nameID, kind == 4 ? nullptr : source, offset});
}

template <class T>
void SortByID(T* first, T* last)
{
    std::sort(first, last, [](const T& a, const T& b) { return a.nameID < b.nameID; });
}
}

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemDynamicArray),
      m_NameIndex(kMemDynamicArray),
      m_TextureParams(kMemDynamicArray),
      m_BufferParams(kMemDynamicArray)
{
}

GpuProgramParameters::~GpuProgramParameters() { Destroy(); }

int GpuProgramParameters::GetRequestedFloats(const GpuProgramParam& param)
{
    // At least 16 floats are requested, room for a 4x4 matrix: a 3x3 asks for 16, an array of ten
    // four-float vectors for 40. An arraySize of 0 counts as 1.
    return std::max(param.rowCount * std::max(param.arraySize, 1) * param.colCount, 16);
}

// This must match the layout PrepareValues writes, or m_ValuesSize stops bounding the buffer. A
// single row takes 16 bytes even for a scalar; a 3x3 matrix reserves 4 + 4 * 16 = 68.
int GpuProgramParameters::GetValueBytes(const GpuProgramParam& param)
{
    if (param.rowCount == 1 && param.arraySize <= 1)
        return 16;
    return 4 + 4 * GetRequestedFloats(param);
}

dynamic_array<GpuProgramParam>& GpuProgramParameters::ListFor(int cbIndex)
{
    // Any index that names no existing buffer, -1 included, selects the loose list, so a constant
    // buffer must be added before its parameters.
    if (cbIndex >= 0 && (size_t)cbIndex < m_ConstantBuffers.size())
        return m_ConstantBuffers[cbIndex].params;
    return m_ValueParams;
}

int GpuProgramParameters::AddConstantBuffer(int32_t name, int32_t size)
{
    m_ConstantBuffers.push_back({name, dynamic_array<GpuProgramParam>(kMemDynamicArray), size, -1});
    return (int)m_ConstantBuffers.size() - 1;
}

void GpuProgramParameters::AddValueParam(const GpuProgramParam& param, int cbIndex, UsedPropertyNameSet* used)
{
    ListFor(cbIndex).push_back(param);
    const int bytes = GetValueBytes(param);
    m_ValuesSize += bytes;
    m_Status = kStatusChanged;
    NoteUsed(used, param.nameID, (uint32_t)bytes);
}

void GpuProgramParameters::AddVectorParam(int index, int type, int dim, const char* name, int cbIndex,
                                          UsedPropertyNameSet* used, int arraySize)
{
    const int cbRef = cbIndex >= 0 && (size_t)cbIndex < m_ConstantBuffers.size() ? m_ConstantBuffers[cbIndex].name : -1;
    // A parameter claimed by the built-in set is not stored here, takes no space in the value
    // buffer and is not noted as used.
    if (m_BuiltinParams.CheckVectorParam(name, index, dim, cbRef))
        return;
    AddValueParam({NameToID(name), index, arraySize, type, 1, (uint8_t)dim}, cbIndex, used);
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rowCount, int colCount, int cbIndex,
                                          UsedPropertyNameSet* used, int arraySize)
{
    const int cbRef = cbIndex >= 0 && (size_t)cbIndex < m_ConstantBuffers.size() ? m_ConstantBuffers[cbIndex].name : -1;
    if (m_BuiltinParams.CheckMatrixParam(name, index, rowCount, colCount, cbRef))
        return;
    AddValueParam({NameToID(name), index, arraySize, 0, (uint8_t)rowCount, (uint8_t)colCount}, cbIndex, used);
}

void GpuProgramParameters::AddTextureParam(int index, int samplerUnit, const char* name, int dimension,
                                           UsedPropertyNameSet* used)
{
    const int nameID = NameToID(name);
    m_TextureParams.push_back({nameID, index, samplerUnit, dimension});
    m_ValuesSize += kTextureBindingBytes;
    m_Status = kStatusChanged;
    NoteUsed(used, nameID, kTextureBindingBytes);
}

// The status is left alone because MakeReady neither sorts nor indexes buffer parameters.
void GpuProgramParameters::AddBufferParam(int index, const char* name, UsedPropertyNameSet* used)
{
    const int nameID = NameToID(name);
    m_BufferParams.push_back({nameID, index});
    m_ValuesSize += 4;
    NoteUsed(used, nameID, 4);
}

void GpuProgramParameters::MakeReady()
{
    if (m_Status == kStatusChanged)
    {
        m_NameIndex.clear();
        // Sorting comes before indexing because the entries store list positions, which a later
        // sort would make wrong. Loose IDs 7 and 3 become 3, 7 at positions 0 and 1; with ID 5 in
        // constant buffer 0, the finished index runs 3, 5, 7.
        SortByID(m_ValueParams.begin(), m_ValueParams.end());
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
            m_NameIndex.push_back({m_ValueParams[i].nameID, -1, (uint16_t)i});
        for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb)
        {
            dynamic_array<GpuProgramParam>& params = m_ConstantBuffers[cb].params;
            SortByID(params.begin(), params.end());
            for (size_t i = 0; i < params.size(); ++i)
                m_NameIndex.push_back({params[i].nameID, (int16_t)cb, (uint16_t)i});
        }
        SortByID(m_NameIndex.begin(), m_NameIndex.end());
    }
    m_Status = kStatusReady;
}

const GpuProgramParam* GpuProgramParameters::FindParam(int nameID, int* outCBIndex) const
{
    // The scan sees only what the last MakeReady indexed. If an ID occurs in several lists, the
    // first entry wins, and the sort does not fix which that is. The returned pointer lasts until
    // its list grows, is sorted again or is destroyed.
    for (const NameIndexEntry& entry : m_NameIndex)
    {
        if (entry.nameID != nameID)
            continue;
        if (outCBIndex)
            *outCBIndex = entry.cbIndex;
        const dynamic_array<GpuProgramParam>& list =
            entry.cbIndex < 0 ? m_ValueParams : m_ConstantBuffers[entry.cbIndex].params;
        return &list[entry.paramIndex];
    }
    return nullptr;
}

const GpuProgramParameters::TextureParam* GpuProgramParameters::FindTextureParam(int nameID, int dimension) const
{
    // The dimension is part of the match, so one name may be bound once per dimension.
    for (const TextureParam& param : m_TextureParams)
        if (param.nameID == nameID && param.dimension == dimension)
            return &param;
    return nullptr;
}

// The buffer needs room for GetValuesSize bytes. Recorded offsets count from bufferStart, not
// buffer, so values written partway into a larger block can still be located from its front.
uint8_t* GpuProgramParameters::PrepareValues(GpuProgramPropertySource& source, uint8_t* buffer,
                                             const uint8_t* bufferStart, GpuProgramValueSources* recorder,
                                             bool* outHasUnrecordableTexture)
{
    if (m_Status == kStatusChanged)
        MakeReady();
    uint8_t* out = buffer;
    auto writeValues = [&](const dynamic_array<GpuProgramParam>& params) {
        for (const GpuProgramParam& param : params)
        {
            // Reset for each parameter, so a source that leaves the kind unset causes no
            // recording.
            int kind = 0;
            const int offset = (int)(out - bufferStart);
            if (param.rowCount == 1 && param.arraySize <= 1)
            {
                // A missing value is written as zeros, and a scalar of 0.5 as 0.5, 0, 0, 0, so the
                // slot is always 16 bytes.
                float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                if (param.colCount == 1)
                {
                    const float* v = source.GetFloatValue(param.nameID, kind);
                    value[0] = v ? *v : 0.0f;
                    Record(recorder ? &recorder->floats : nullptr, param.nameID, v, kind, offset);
                }
                else
                {
                    const float* v = source.GetVectorValue(param.nameID, kind);
                    // All four floats are copied whatever colCount says, so the source must supply
                    // four even for a two-component vector.
                    if (v)
                        std::memcpy(value, v, sizeof(value));
                    Record(recorder ? &recorder->vectors : nullptr, param.nameID, v, kind, offset);
                }
                std::memcpy(out, value, sizeof(value));
                out += sizeof(value);
                continue;
            }
            const int requested = GetRequestedFloats(param);
            int count = 0;
            const float* v = source.GetMatrixValue(param.nameID, requested, count, kind);
            // A source answering more than asked gets what the parameter reserved.
            count = v ? std::clamp(count, 0, requested) : 0;
            const int32_t count32 = count;
            std::memcpy(out, &count32, 4);
            if (count)
                std::memcpy(out + 4, v, (size_t)count * 4);
            // The recorded offset skips the count and points at the first float.
            Record(recorder ? &recorder->matrices : nullptr, param.nameID, v, kind, offset + 4);
            // The cursor moves by what was written, not by what was reserved. A source giving 12
            // floats for a 68-byte reservation uses 4 + 48 = 52 bytes, and a missing one just the
            // 4 of its zero count, so readers must step by the stored count.
            out += 4 + (size_t)count * 4;
        }
    };
    writeValues(m_ValueParams);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
        writeValues(cb.params);
    for (const TextureParam& param : m_TextureParams)
    {
        int kind = 0;
        std::memset(out, 0, kTextureBindingBytes);
        const void* env = source.GetTextureBinding(param.nameID, param.dimension, out, kind);
        if (kind == 4)
        {
            // The flag is only ever raised, so the caller must clear it beforehand. The binding
            // itself is still written and its 80 bytes still counted.
            if (outHasUnrecordableTexture)
                *outHasUnrecordableTexture = true;
        }
        else
            Record(recorder ? &recorder->textures : nullptr, param.nameID, env, kind, (int)(out - bufferStart));
        out += kTextureBindingBytes;
    }
    for (const BufferParam& param : m_BufferParams)
    {
        int kind = 0;
        const void* from = nullptr;
        const uint32_t value = source.GetBufferValue(param.nameID, from, kind);
        Record(recorder ? &recorder->buffers : nullptr, param.nameID, from, kind, (int)(out - bufferStart));
        std::memcpy(out, &value, 4);
        out += 4;
    }
    return out;
}

// The destructor runs this too, so it must cope with lists that are already empty.
void GpuProgramParameters::Destroy()
{
    // Moving empty arrays in frees the storage.
    for (ConstantBuffer& cb : m_ConstantBuffers)
        cb.params = dynamic_array<GpuProgramParam>(kMemDynamicArray);
    // Swapping with a temporary releases the vector's storage, which clear() would keep.
    std::vector<ConstantBuffer>().swap(m_ConstantBuffers);
    m_BufferParams = dynamic_array<BufferParam>(kMemDynamicArray);
    m_TextureParams = dynamic_array<TextureParam>(kMemDynamicArray);
    m_NameIndex = dynamic_array<NameIndexEntry>(kMemDynamicArray);
    m_ValueParams = dynamic_array<GpuProgramParam>(kMemDynamicArray);
}
