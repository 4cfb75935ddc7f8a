/*
 * Stores shader parameter values by property ID and resolves them for drawing. The resolving
 * getters try the device's built-in values, this sheet, the global sheet and then a default, and
 * can report which one served. A texture property owns a TexEnv and is linked to companion vectors
 * for its scale and offset and its texel size. Those links are raw pointers into the sheet's own
 * vector map, so that map must keep its elements in place. Setters stamp a fresh version, by which
 * a change can be noticed.
 */
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"

#include <atomic>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace Lumacrest
{
namespace
{
const Vector4f kZeroVector(0, 0, 0, 0);
const uint32_t kZeroBuffer = 0;
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const Vector4f kDefaultScaleOffset(1, 1, 0, 0);
const Vector4f kDefaultTexelSize(1, 1, 1, 1);
// One hook serves all sheets; while it is null, owners are not told of changes.
void (*s_OwnerChangedHook)(Corva::Material*) = nullptr;

enum BuiltinKind
{
    kNotBuiltin,
    kBuiltinVector,
    kBuiltinMatrix,
    kBuiltinTexture
};

// The table and index of a built-in ID; kNotBuiltin for ordinary IDs, -1 and indices past the tables.
BuiltinKind ClassifyBuiltin(int id, int& index)
{
    // For an ordinary ID the index is left unset, so callers may read it only after a built-in
    // kind was returned.
    if (!IsBuiltinPropertyID(id))
        return kNotBuiltin;
    // The top two bits choose the table and the low 30 bits are the index within it. An index past
    // the table's end makes the ID count as ordinary, which keeps the lookups in bounds.
    index = id & 0x3FFFFFFF;
    switch (static_cast<uint32_t>(id) & 0xC0000000u)
    {
    case kShaderPropertyBuiltinVector:
        return index < kBuiltinVectorParamCount ? kBuiltinVector : kNotBuiltin;
    case kShaderPropertyBuiltinMatrix:
        return index < kBuiltinMatrixParamCount ? kBuiltinMatrix : kNotBuiltin;
    default:
        return index < kBuiltinTextureParamCount ? kBuiltinTexture : kNotBuiltin;
    }
}

BuiltinShaderParamValues& DeviceBuiltins() { return GetGfxDevice().GetBuiltinParamValues(); }

void Report(int* outSource, int source)
{
    if (outSource)
        *outSource = source;
}

// An environment without a valid texture counts as missing, which lets the search go on to the
// next source.
bool Fits(const TexEnv* env, int wanted)
{
    return env && env->GetEffectiveTextureID().IsValid() && (wanted == kTexDimAny || env->GetDimension() == wanted);
}

bool BuiltinFits(const BuiltinTexEnv& env, int wanted)
{
    return env.textureID.IsValid() && (wanted == kTexDimAny || env.dimension == wanted);
}

void BindingFromBuiltin(const BuiltinTexEnv& env, int unit, TexEnvBinding& out)
{
    out = TexEnvBinding();
    out.textureID = env.textureID;
    out.textureUnit = unit;
    // The low four bits carry the dimension and bit 8 is set: dimension 3 gives 0x103.
    out.flags = static_cast<uint16_t>((env.dimension & 0xF) | 0x100);
    std::memcpy(out.matrix.m_Data, kIdentityMatrix, sizeof(kIdentityMatrix));
}
} // namespace

namespace
{
// One count for every sheet: a sheet made where a freed one lived never repeats its versions.
std::atomic<uint64_t> s_NextVersion{1};
// Relaxed order is enough, since versions need only be distinct and order no other memory.
uint64_t NextVersion() { return s_NextVersion.fetch_add(1, std::memory_order_relaxed); }
} // namespace

void PropertySheet::NoteChanged() { m_Version = NextVersion(); }

PropertySheet::PropertySheet() : m_FloatBuffer(kMemDynamicArray), m_Version(NextVersion()) {}

// Copies the values but takes a version of its own, and does not take over the owner.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(other),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_FloatArrays(other.m_FloatArrays),
      m_FloatBuffer(other.m_FloatBuffer),
      m_ColorSet(other.m_ColorSet),
      m_Buffers(other.m_Buffers),
      m_Version(NextVersion())
{
    for (const auto& entry : other.m_Textures)
    {
        // Copying the record as it stands would share the other sheet's TexEnv and point into its
        // vectors. A new record gets its own TexEnv and links to this sheet's vectors, which the
        // initializer list has already filled.
        TextureProperty record;
        record.texEnv = NewObjectWithLabel<TexEnv>(kMemShader, *entry.second.texEnv);
        record.texEnv->SetOwnerSheet(this);
        AddTexEnv(entry.first, record, &entry.second);
        m_Textures.emplace(entry.first, record);
    }
}

PropertySheet::~PropertySheet()
{
    // The sheet owns these environments; each is unbound before it is deleted.
    for (auto& entry : m_Textures)
    {
        entry.second.texEnv->Unbind();
        DeleteObjectWithLabel(entry.second.texEnv, kMemShader);
    }
}

void PropertySheet::SetOwnerChangedHook(void (*hook)(Corva::Material*)) { s_OwnerChangedHook = hook; }

// The version changes even without an owner or a hook; it is stamped first, so the hook already
// sees the new one.
void PropertySheet::MarkOwnerChanged()
{
    NoteChanged();
    if (m_Owner && s_OwnerChangedHook)
        s_OwnerChangedHook(m_Owner);
}

// Setting an equal value still makes a new version; no setter here compares old with new.
void PropertySheet::SetFloat(int id, float value)
{
    NoteChanged();
    m_Floats[id] = value;
}

void PropertySheet::SetVector(int id, const float value[4])
{
    NoteChanged();
    m_Vectors[id] = Vector4f(value[0], value[1], value[2], value[3]);
}

void PropertySheet::SetVector(int id, float x, float y, float z, float w)
{
    NoteChanged();
    m_Vectors[id] = Vector4f(x, y, z, w);
}

void PropertySheet::SetVectorComponent(int id, int index, float value)
{
    NoteChanged();
    if (index < 0 || index > 3)
        return;
    // A missing vector starts as zeros: setting component 2 to 5 gives (0, 0, 5, 0).
    auto found = m_Vectors.find(id);
    if (found == m_Vectors.end())
        found = m_Vectors.emplace(id, kZeroVector).first;
    found->second[index] = value;
}

// Arrays share one buffer and are found by start and count. For example, 16 floats in an empty
// buffer get start 0, and 4 floats for the same ID then reuse start 0 with count 4. Another 16 no
// longer fit the recorded count and go to start 16, so the buffer grows to 32. The values must not
// come from this sheet's own buffer, which may move as it grows.
void PropertySheet::SetFloatArray(int id, int count, const float* values)
{
    NoteChanged();
    if (count < 0)
        return;
    auto found = m_FloatArrays.find(id);
    if (found != m_FloatArrays.end() && found->second.count >= count)
    {
        std::copy(values, values + count, m_FloatBuffer.begin() + found->second.start);
        found->second.count = count;
        return;
    }
    // New, or larger than its region: a fresh region at the end (an outgrown one stays unreferenced).
    const int start = (int)m_FloatBuffer.size();
    m_FloatBuffer.resize_uninitialized(m_FloatBuffer.size() + count);
    std::copy(values, values + count, m_FloatBuffer.begin() + start);
    m_FloatArrays[id] = FloatArray{start, count};
}

// Finds the vector named after the property plus the suffix, such as "_MainTex_ST" for "_MainTex",
// and adds it with the default if absent; an existing value is kept. If the caller passes
// outBuiltin and the device has a built-in vector of that name, the result is null and outBuiltin
// receives its index.
float* PropertySheet::FindOrAddCompanion(int id, const char* suffix, const Vector4f& defaultValue, int* outBuiltin)
{
    ShaderPropertyName property;
    property.index = id;
    const std::string name = std::string(property.GetName()) + suffix;
    // Not a pointer into the device: the sheet outlives it.
    int builtin = -1;
    if (outBuiltin != nullptr && FindBuiltinShaderParamByName(name.c_str(), builtin))
    {
        *outBuiltin = builtin;
        return nullptr;
    }
    ShaderPropertyName companion;
    companion.Init(name.c_str());
    auto found = m_Vectors.find(companion.index);
    if (found == m_Vectors.end())
        found = m_Vectors.emplace(companion.index, defaultValue).first;
    return &found->second.x;
}

// Links that exist are left alone, so repeated calls cost little. Scale and offset are not looked
// up among the built-ins, so that pointer is set after this call. The texel size has either a
// pointer or a built-in index.
void PropertySheet::LinkCompanions(int id, TextureProperty& record)
{
    if (!record.scaleOffset)
        record.scaleOffset = FindOrAddCompanion(id, "_ST", kDefaultScaleOffset);
    if (!record.texelSize && record.texelSizeBuiltin < 0)
        record.texelSize = FindOrAddCompanion(id, "_TexelSize", kDefaultTexelSize, &record.texelSizeBuiltin);
}

// Needs LinkCompanions to have run, since one of the two targets must exist. The device's value is
// looked up at each write and is shared by all sheets.
void PropertySheet::WriteTexelSize(const TextureProperty& record, const Vector4f& value)
{
    float* to = record.texelSizeBuiltin >= 0 ? &DeviceBuiltins().GetWritableVectorParam(record.texelSizeBuiltin).x
                                             : record.texelSize;
    std::memcpy(to, &value, sizeof(value));
}

// Links the record to this sheet and, given a source, copies its companion values. Equal pointers
// are skipped, as they already name the same vector, and a texel size that is a device built-in on
// either side is not copied.
void PropertySheet::AddTexEnv(int id, TextureProperty& record, const TextureProperty* source)
{
    NoteChanged();
    LinkCompanions(id, record);
    if (source && source->scaleOffset && source->scaleOffset != record.scaleOffset)
        std::memcpy(record.scaleOffset, source->scaleOffset, 4 * sizeof(float));
    if (source && source->texelSize && record.texelSize && source->texelSize != record.texelSize)
        std::memcpy(record.texelSize, source->texelSize, 4 * sizeof(float));
    // UV-scale changes of a bound texture keep this sheet's companion in step.
    if (record.texEnv && record.texEnv->GetBoundTexture())
        record.texEnv->SetScaleOffsetVector(record.scaleOffset);
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(int id)
{
    auto found = m_Textures.find(id);
    if (found != m_Textures.end())
        return found->second;
    TextureProperty record;
    record.texEnv = NewObjectWithLabel<TexEnv>(kMemShader);
    record.texEnv->SetOwnerSheet(this);
    // Linking comes before the insertion, so the stored copy of the record already has its
    // companion pointers.
    LinkCompanions(id, record);
    return m_Textures.emplace(id, record).first->second;
}

// The TexEnv keeps the scale as it was set, while the companion vector holds it multiplied by the
// texture's UV scale. Scale 2 with UV scale 0.5 gives 1; an offset of 0.25 stays 0.25.
void PropertySheet::RecomputeScaleOffset(const TextureProperty& record)
{
    const TexEnv& env = *record.texEnv;
    const float* so = env.GetScaleOffset();
    record.scaleOffset[0] = env.GetUVScaleX() * so[0];
    record.scaleOffset[1] = env.GetUVScaleY() * so[1];
    record.scaleOffset[2] = so[2];
    record.scaleOffset[3] = so[3];
}

// Leaves the scale and offset companion to the caller, which must run RecomputeScaleOffset
// afterwards because a new texture can bring another UV scale.
void PropertySheet::BindTexture(int id, TextureProperty& record, Texture* texture)
{
    NoteChanged();
    LinkCompanions(id, record);
    TexEnv& env = *record.texEnv;
    if (texture)
    {
        const int dimension = texture->GetDimension();
        env.SetTexture(texture->GetTextureID(), dimension, texture, record.scaleOffset);
        // The first two components are the size of a texel, the last two the texture's width and
        // height.
        const Vector4f texelSize(texture->GetTexelSizeX(), texture->GetTexelSizeY(), (float)texture->GetGLWidth(),
                                 (float)texture->GetGLHeight());
        WriteTexelSize(record, texelSize);
        const int required = env.GetRequiredDimension();
        // A mismatch is only reported: the texture stays bound, and Fits turns it down later when
        // a lookup wants another dimension.
        if (required != kTexDimAny && required != dimension)
        {
            ShaderPropertyName name;
            name.index = id;
            ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                     GetTextureDimensionName(dimension), GetTextureDimensionName(required),
                                     name.GetName()));
        }
    }
    else
    {
        // Null keeps the property but empties it: no texture ID, no dimension and a texel size of
        // (1, 1, 1, 1). Lookups then pass on to the other sources.
        env.SetTexture(TextureID(), kTexDimNone, nullptr, record.scaleOffset);
        WriteTexelSize(record, kDefaultTexelSize);
    }
}

void PropertySheet::SetTexture(int id, Texture* texture)
{
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    BindTexture(id, record, texture);
    RecomputeScaleOffset(record);
}

void PropertySheet::SetTextureFromID(int id, TextureID textureID, int width, int height, float texelWidth,
                                     float texelHeight, float uvScaleX, float uvScaleY)
{
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    TexEnv& env = *record.texEnv;
    if (textureID.IsValid())
    {
        // A raw ID is taken as a 2D texture, and the caller supplies the sizes that a texture
        // object would otherwise give.
        env.SetTexture(textureID, kTexDim2D, nullptr, record.scaleOffset);
        const Vector4f texelSize(texelWidth, texelHeight, (float)width, (float)height);
        WriteTexelSize(record, texelSize);
    }
    else
    {
        env.SetTexture(TextureID(), kTexDimNone, nullptr, record.scaleOffset);
        WriteTexelSize(record, kDefaultTexelSize);
    }
    // A raw ID has no texture object to unbind from: only the scale is taken.
    env.SetUVScale(uvScaleX, uvScaleY);
    // Must follow SetUVScale, whose factors go into the companion vector.
    RecomputeScaleOffset(record);
}

void PropertySheet::SetTextureWithScaleOffset(int id, Texture* texture, float scaleX, float scaleY, float offsetX,
                                              float offsetY)
{
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    BindTexture(id, record, texture);
    // Both go into the TexEnv first; the recompute then derives the companion from them and the
    // new texture's UV scale.
    record.texEnv->SetOffset(offsetX, offsetY);
    record.texEnv->SetScale(scaleX, scaleY);
    RecomputeScaleOffset(record);
}

void PropertySheet::SetTextureOffset(int id, float x, float y)
{
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    // Offsets are not multiplied by the UV scale, so both places get the same numbers.
    record.texEnv->SetOffset(x, y);
    record.scaleOffset[2] = x;
    record.scaleOffset[3] = y;
}

void PropertySheet::SetTextureScale(int id, float x, float y)
{
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    // The TexEnv keeps the plain scale so that the product can be formed again when the UV scale
    // changes.
    record.texEnv->SetScale(x, y);
    record.scaleOffset[0] = x * record.texEnv->GetUVScaleX();
    record.scaleOffset[1] = y * record.texEnv->GetUVScaleY();
}

void PropertySheet::SetTextureScaleOffsetComponent(int id, int index, float value)
{
    // The index comes from scripts and animation: outside the four components nothing changes.
    if (index < 0 || index > 3)
        return;
    NoteChanged();
    TextureProperty& record = GetOrCreateTextureProperty(id);
    // The TexEnv gets the plain value; only the companion's copy of components 0 and 1 is
    // multiplied by the UV scale below.
    record.texEnv->SetScaleOffsetComponent(index, value);
    if (index == 0)
        value *= record.texEnv->GetUVScaleX();
    else if (index == 1)
        value *= record.texEnv->GetUVScaleY();
    record.scaleOffset[index] = value;
}

// Looks in this sheet only, not at global or built-in values. Companion vectors count too, so
// setting "_MainTex" also makes "_MainTex_ST" present.
bool PropertySheet::HasProperty(int id) const
{
    return m_Floats.count(id) || m_Vectors.count(id) || m_FloatArrays.count(id) || m_Textures.count(id) ||
           m_Buffers.count(id);
}

TexEnv* PropertySheet::FindTexEnv(int id) const
{
    auto found = m_Textures.find(id);
    return found != m_Textures.end() ? found->second.texEnv : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::FindTextureProperty(int id) const
{
    auto found = m_Textures.find(id);
    return found != m_Textures.end() ? &found->second : nullptr;
}

// The pointer holds only until the shared buffer grows, which setting any array may cause. For an
// unknown ID the result is null and outCount is untouched.
const float* PropertySheet::GetFloatArray(int id, int* outCount) const
{
    auto found = m_FloatArrays.find(id);
    if (found == m_FloatArrays.end())
        return nullptr;
    if (outCount)
        *outCount = found->second.count;
    return m_FloatBuffer.data() + found->second.start;
}

// Never null: an unknown ID gives the address of a constant zero.
const uint32_t* PropertySheet::GetBufferValue(int id) const
{
    auto found = m_Buffers.find(id);
    return found != m_Buffers.end() ? &found->second : &kZeroBuffer;
}

// An estimate from fixed sizes per entry, such as 4 bytes of ID and 16 of value for a vector. The
// TexEnv objects and the containers' own overhead are left out.
size_t PropertySheet::GetMemorySize() const
{
    return sizeof(PropertySheet) + 8 * m_Floats.size() + 20 * m_Vectors.size() + 12 * m_FloatArrays.size() +
           4 * m_FloatBuffer.size() + 16 * m_Textures.size() + 8 * m_ColorSet.size() + 8 * m_Buffers.size();
}

// A built-in vector read as a float gives its x component. An ID of another built-in table is not
// served by the device here and is searched like an ordinary one.
float PropertySheet::GetFloatValue(int id, int* outSource) const
{
    if (id == -1)
        return Report(outSource, kSourceNoName), 0.0f;
    int index;
    if (ClassifyBuiltin(id, index) == kBuiltinVector)
        return Report(outSource, kSourceBuiltin), DeviceBuiltins().GetVectorParam(index).x;
    auto found = m_Floats.find(id);
    if (found != m_Floats.end())
        return Report(outSource, kSourceThisSheet), found->second;
    const PropertySheet* global = GetGlobalProperties();
    // When this is the global sheet itself, a second search would find nothing new.
    if (global && global != this)
    {
        auto inGlobal = global->m_Floats.find(id);
        if (inGlobal != global->m_Floats.end())
            return Report(outSource, kSourceGlobalSheet), inGlobal->second;
    }
    return Report(outSource, kSourceDefault), 0.0f;
}

// Never null, with four readable floats behind the pointer. It points at live storage of the
// device, a sheet or the shared zero vector, so copy the values if they must outlast a change.
const float* PropertySheet::GetVectorValue(int id, int* outSource) const
{
    if (id == -1)
        return Report(outSource, kSourceNoName), &kZeroVector.x;
    int index;
    if (ClassifyBuiltin(id, index) == kBuiltinVector)
        return Report(outSource, kSourceBuiltin), &DeviceBuiltins().GetVectorParam(index).x;
    auto found = m_Vectors.find(id);
    if (found != m_Vectors.end())
        return Report(outSource, kSourceThisSheet), &found->second.x;
    const PropertySheet* global = GetGlobalProperties();
    if (global && global != this)
    {
        auto inGlobal = global->m_Vectors.find(id);
        if (inGlobal != global->m_Vectors.end())
            return Report(outSource, kSourceGlobalSheet), &inGlobal->second.x;
    }
    return Report(outSource, kSourceDefault), &kZeroVector.x;
}

// Resolves an array, or a matrix when 16 or fewer floats are wanted. Up to 16, a stored array that
// is too short is passed over; above that it serves with what it has. With 12 stored, wanting 16
// moves on to the next source, while wanting 20 returns 12. The result is never longer than
// wanted, so 32 stored and 16 wanted gives 16.
const float* PropertySheet::GetFloatArrayValue(int id, int wanted, int* outCount, int* outSource) const
{
    int count = 0;
    const float* values = nullptr;
    // The built-in matrices and the identity hold 16 floats, so the count reported for them must
    // not go beyond that.
    const int matrixCount = std::min(std::max(wanted, 0), 16);
    auto take = [&](const PropertySheet& sheet) {
        auto found = sheet.m_FloatArrays.find(id);
        if (found == sheet.m_FloatArrays.end())
            return false;
        // More than a matrix wanted: any stored count serves.
        if (found->second.count < wanted && wanted <= 16)
            return false;
        values = sheet.m_FloatBuffer.data() + found->second.start;
        count = std::min(found->second.count, wanted);
        return true;
    };
    int index;
    int source = kSourceDefault;
    if (id == -1)
        source = kSourceNoName;
    else if (ClassifyBuiltin(id, index) == kBuiltinMatrix)
    {
        values = DeviceBuiltins().GetMatrixParam(index).m_Data;
        count = matrixCount;
        source = kSourceBuiltin;
    }
    else if (take(*this))
        source = kSourceThisSheet;
    else if (const PropertySheet* global = GetGlobalProperties(); global && global != this && take(*global))
        source = kSourceGlobalSheet;
    // Nothing matched, so the identity matrix stands in; the source stays "default", or "no name"
    // for ID -1.
    if (!values)
    {
        values = kIdentityMatrix;
        count = matrixCount;
    }
    if (outCount)
        *outCount = count;
    Report(outSource, source);
    return values;
}

// At least 16 floats lie behind the pointer, because shorter stored arrays are turned down and the
// identity takes their place.
const float* PropertySheet::GetMatrixValue(int id, int* outSource) const
{
    int count = 0;
    return GetFloatArrayValue(id, 16, &count, outSource);
}

// A stored 0 counts as not set and lets the global sheet answer, unlike in GetBufferValue, which
// returns this sheet's entry as it is.
uint32_t PropertySheet::GetBufferValueResolved(int id, int* outSource) const
{
    if (id == -1)
        return Report(outSource, kSourceNoName), 0u;
    auto found = m_Buffers.find(id);
    if (found != m_Buffers.end() && found->second != 0)
        return Report(outSource, kSourceThisSheet), found->second;
    const PropertySheet* global = GetGlobalProperties();
    if (global && global != this)
    {
        auto inGlobal = global->m_Buffers.find(id);
        if (inGlobal != global->m_Buffers.end() && inGlobal->second != 0)
            return Report(outSource, kSourceGlobalSheet), inGlobal->second;
    }
    return Report(outSource, kSourceDefault), 0u;
}

// Tries this sheet's environment, then the global texture named as its default, then the global
// entry for the same ID, and last the default for the wanted dimension. The property's own default
// name thus goes before a global texture of the same ID.
const TexEnv* PropertySheet::GetTexEnvValue(int id, int wanted, int* outSource) const
{
    const PropertySheet* global = GetGlobalProperties();
    if (const TexEnv* own = FindTexEnv(id))
    {
        if (Fits(own, wanted))
            return Report(outSource, kSourceThisSheet), own;
        const int fallback = own->GetDefaultTextureName();
        // A built-in default name belongs to the device, which has no TexEnv to return here;
        // GetTextureBinding handles that case before it calls this.
        if (!IsBuiltinPropertyID(fallback) && global)
        {
            const TexEnv* env = global->FindTexEnv(fallback);
            if (Fits(env, wanted))
                return Report(outSource, kSourceGlobalSheet), env;
        }
    }
    if (global)
    {
        const TexEnv* env = global->FindTexEnv(id);
        if (Fits(env, wanted))
            return Report(outSource, kSourceGlobalSheet), env;
    }
    Report(outSource, kSourceDefault);
    return GetDefaultTexEnv(wanted);
}

// Fills out in every case. Built-in textures are served first, directly or as the default name of
// an own environment that does not fit; the rest goes through GetTexEnvValue. The matrix override
// reaches only bindings prepared by a TexEnv, as built-ins get the identity matrix.
void PropertySheet::GetTextureBinding(int id, int wanted, int unit, TexEnvBinding& out, int* outSource,
                                      int matrixOverride) const
{
    int index;
    if (ClassifyBuiltin(id, index) == kBuiltinTexture)
    {
        const BuiltinTexEnv& env = DeviceBuiltins().GetTexEnvParam(index);
        if (BuiltinFits(env, wanted))
        {
            BindingFromBuiltin(env, unit, out);
            return Report(outSource, kSourceBuiltin);
        }
    }
    else if (const TexEnv* own = FindTexEnv(id); own && !Fits(own, wanted))
    {
        // A built-in default texture name is served by the device's environment.
        const int fallback = own->GetDefaultTextureName();
        if (ClassifyBuiltin(fallback, index) == kBuiltinTexture)
        {
            const BuiltinTexEnv& env = DeviceBuiltins().GetTexEnvParam(index);
            if (BuiltinFits(env, wanted))
            {
                BindingFromBuiltin(env, unit, out);
                return Report(outSource, kSourceBuiltin);
            }
        }
    }
    const TexEnv* env = GetTexEnvValue(id, wanted, outSource);
    if (env)
        env->PrepareBinding(unit, matrixOverride, this, out);
    else
    {
        // Without any environment the binding is empty but still names its unit.
        out = TexEnvBinding();
        out.textureUnit = unit;
    }
}

void PropertySheet::GetTextureBindingInfo(int id, int& outDimension, int& outTexGen) const
{
    int index;
    if (ClassifyBuiltin(id, index) == kBuiltinTexture)
    {
        outDimension = DeviceBuiltins().GetTexEnvParam(index).dimension;
        outTexGen = 0;
        return;
    }
    const TexEnv* env = FindTexEnv(id);
    const PropertySheet* global = GetGlobalProperties();
    // The global sheet is asked only if this one has no entry at all; an own entry without a
    // texture still hides the global one, unlike in GetTexEnvValue.
    if (!env && global)
        env = global->FindTexEnv(id);
    // Both results are -1 when neither sheet knows the ID.
    outDimension = env ? env->GetDimension() : -1;
    outTexGen = env ? env->GetTexGen() : -1;
}
} // namespace Lumacrest
