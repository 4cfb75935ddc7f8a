#pragma once
// The values shaders read by property ID: floats, four-float vectors (colours too), float arrays
// (matrices are 16 floats) in one shared buffer, textures with their placement, and buffer handles.
// Lookups fall back from this sheet to the global sheet, the device's built-in values and defaults;
// the source each answer came from is reported (PropertySource).

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Lumacrest/ThreadSharedObject.h"

class Texture;
struct TexEnvBinding;
namespace Corva
{
class Material;
}

namespace Lumacrest
{
class TexEnv;

enum PropertySource
{
    kSourceThisSheet = 0,
    kSourceGlobalSheet = 1,
    kSourceBuiltin = 2,
    kSourceNoName = 3,
    kSourceDefault = 4,
};

// True for IDs naming the device's built-in vectors, matrices or texture environments.
inline bool IsBuiltinPropertyID(int id)
{
    return id != -1 && (static_cast<uint32_t>(id) & 0xC0000000u) != 0;
}

class PropertySheet : public ThreadSharedObject
{
public:
    struct TextureProperty
    {
        TexEnv* texEnv = nullptr;
        float* scaleOffset = nullptr;
        // The sheet's own "_TexelSize" companion; null when the companion is a device built-in.
        float* texelSize = nullptr;
        // That built-in's index, -1 for none. Its value lives on whichever device is current when it is
        // written: devices come and go while sheets live on.
        int texelSizeBuiltin = -1;
    };
    struct FloatArray
    {
        int32_t start;
        int32_t count;
    };
    typedef std::map<int, float> Floats;
    typedef std::map<int, Vector4f> Vectors;
    typedef std::map<int, FloatArray> FloatArrays;
    typedef std::map<int, TextureProperty> Textures;
    typedef std::map<int, uint32_t> Buffers;

    PropertySheet();
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int id, float value);
    void SetVector(int id, const float value[4]);
    void SetVector(int id, float x, float y, float z, float w);
    // index 0-3; any other index changes nothing.
    void SetVectorComponent(int id, int index, float value);
    void SetFloatArray(int id, int count, const float* values);
    void SetTexture(int id, Texture* texture);
    void SetTextureFromID(int id, TextureID textureID, int width, int height, float texelWidth, float texelHeight,
                          float uvScaleX, float uvScaleY);
    void SetTextureWithScaleOffset(int id, Texture* texture, float scaleX, float scaleY, float offsetX,
                                   float offsetY);
    void SetTextureOffset(int id, float x, float y);
    void SetTextureScale(int id, float x, float y);
    // 0, 1 scale x, y; 2, 3 offset x, y; any other index changes nothing.
    void SetTextureScaleOffsetComponent(int id, int index, float value);
    void MarkColorProperty(int id) { m_ColorSet.insert(id); }
    // Links the record's unset companion vectors, then copies the source record's companion values.
    void AddTexEnv(int id, TextureProperty& record, const TextureProperty* source);

    bool HasProperty(int id) const;
    bool IsColorProperty(int id) const { return m_ColorSet.count(id) != 0; }
    TexEnv* FindTexEnv(int id) const;
    const TextureProperty* FindTextureProperty(int id) const;
    // The first value and the stored count, or null.
    const float* GetFloatArray(int id, int* outCount) const;
    const uint32_t* GetBufferValue(int id) const;
    size_t GetMemorySize() const;

    // Value resolution with fall-back; outSource may be null.
    float GetFloatValue(int id, int* outSource = nullptr) const;
    const float* GetVectorValue(int id, int* outSource = nullptr) const;
    const float* GetFloatArrayValue(int id, int wanted, int* outCount, int* outSource = nullptr) const;
    const float* GetMatrixValue(int id, int* outSource = nullptr) const;
    uint32_t GetBufferValueResolved(int id, int* outSource = nullptr) const;
    // The environment for a non-built-in ID whose texture fits the wanted dimension (5 = any);
    // else the default environment of that dimension.
    const TexEnv* GetTexEnvValue(int id, int wantedDimension, int* outSource = nullptr) const;
    // The binding the device takes for the property: built-in environments included. A matrix
    // override other than -1 names the matrix property that replaces the environment's matrix.
    void GetTextureBinding(int id, int wantedDimension, int textureUnit, TexEnvBinding& out,
                           int* outSource = nullptr, int matrixOverride = -1) const;
    // The bound dimension and coordinate generation; both -1 when neither sheet has the property.
    void GetTextureBindingInfo(int id, int& outDimension, int& outTexGen) const;

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Textures& GetTextures() const { return m_Textures; }
    const dynamic_array<float>& GetFloatBuffer() const { return m_FloatBuffer; }

    // Changes with every write to the sheet or to an environment it holds, and no two states of any
    // two sheets share one, so it keys values prepared from the sheet.
    uint64_t GetVersion() const { return m_Version; }
    void NoteChanged();

    void SetOwner(Corva::Material* owner) { m_Owner = owner; }
    Corva::Material* GetOwner() const { return m_Owner; }
    // Tells the owning material that a bound texture's UV scale or mip bias changed.
    void MarkOwnerChanged();
    // Installed by the material code; called with the owner by MarkOwnerChanged.
    static void SetOwnerChangedHook(void (*hook)(Corva::Material*));

protected:
    ~PropertySheet() override;

private:
    TextureProperty& GetOrCreateTextureProperty(int id);
    void LinkCompanions(int id, TextureProperty& record);
    // The sheet's own storage for the companion; null, with outBuiltin set, when outBuiltin is given
    // and the companion's name is a device built-in.
    float* FindOrAddCompanion(int id, const char* suffix, const Vector4f& defaultValue, int* outBuiltin = nullptr);
    static void WriteTexelSize(const TextureProperty& record, const Vector4f& value);
    void BindTexture(int id, TextureProperty& record, Texture* texture);
    static void RecomputeScaleOffset(const TextureProperty& record);

    Floats m_Floats;
    Vectors m_Vectors;
    FloatArrays m_FloatArrays;
    dynamic_array<float> m_FloatBuffer;
    Textures m_Textures;
    std::set<int> m_ColorSet;
    Buffers m_Buffers;
    Corva::Material* m_Owner = nullptr;
    uint64_t m_Version;
};
} // namespace Lumacrest
