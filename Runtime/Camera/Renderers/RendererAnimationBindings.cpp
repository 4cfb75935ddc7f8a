/*
 * Connects animation curves to a renderer's material slots and to its per-renderer material
 * properties. GenerateBinding turns a curve's attribute text into a 32-bit attribute, BindValue
 * turns that into the word stored with the bound target, and the value getters and setters decode
 * the word on each access. Property writes go to the renderer's custom block and leave its
 * materials alone, while reads try the block first and then the materials. One instance of each
 * binding is held in a global, created and registered by the register function and deleted by the
 * free function.
 */
#include "Runtime/Camera/Renderers/RendererAnimationBindings.h"

#include <cstring>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

namespace
{
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";
constexpr int kMaterialClassID = 21;
// The low 28 bits hold the property's name hash, or its id once bound. Bits 28-29 hold the
// component and bits 30-31 the kind.
constexpr UInt32 kPropertyMask = 0x0FFFFFFF;

RendererAnimationBinding* g_SlotBinding = nullptr;
RendererMaterialAnimationBinding* g_PropertyBinding = nullptr;

Renderer& TargetOf(const BoundGenericValue& bound)
{
    // Unchecked cast: it holds because both bindings are registered for the renderer class.
    return *static_cast<Renderer*>(bound.targetObject);
}

int PropertyOf(UInt32 attribute)
{
    return int(attribute & kPropertyMask);
}
int ComponentOf(UInt32 attribute)
{
    return int((attribute >> 28) & 3);
}
int KindOf(UInt32 attribute)
{
    return int(attribute >> 30);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix simply compares unequal.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

void RendererAnimationBinding::SetPPtrValue(const BoundGenericValue& bound, int instanceID) const
{
    Renderer& renderer = TargetOf(bound);
    const int slot = int(bound.GetTargetWord());
    // The slot is checked on each write, since the number of materials can differ from what it was
    // when the curve was bound. A word too large for int turns negative and is refused too.
    if (slot >= 0 && slot < renderer.GetMaterialCount())
        renderer.SetMaterialEntry(PPtr<Corva::Material>(instanceID), slot);
}

int RendererAnimationBinding::GetPPtrValue(const BoundGenericValue& bound) const
{
    Renderer& renderer = TargetOf(bound);
    const int slot = int(bound.GetTargetWord());
    if (slot >= 0 && slot < renderer.GetMaterialCount())
        return renderer.GetMaterial(slot).GetInstanceID();
    // Instance id 0 stands for no material when the slot does not exist.
    return 0;
}

bool RendererAnimationBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                               GenericBinding& outBinding) const
{
    const size_t open = attribute.find('[');
    if (open == std::string::npos || attribute.find(']') == std::string::npos ||
        !StartsWith(attribute, kMaterialSlotPrefix))
        return false;
    // The only bracket in the prefix is its last character, so the number starts right after it:
    // "m_Materials.Array.data[2]" gives slot 2.
    const int slot = StringToInt(attribute.c_str() + open + 1);
    if (slot == -1 || !isPPtrCurve)
        return false;
    outBinding.attribute = UInt32(slot);
    return true;
}

int RendererAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundGenericValue& bound) const
{
    // The attribute already is the slot number, so nothing needs translating.
    bound.SetTargetWord(binding.attribute);
    return kMaterialClassID;
}

// Accepts a whole float property or a single component of a colour or vector. On refusal
// outBinding is left untouched.
bool RendererMaterialAnimationBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                                       GenericBinding& outBinding) const
{
    if (isPPtrCurve || !StartsWith(attribute, kMaterialPropertyPrefix))
        return false;
    const std::string rest = attribute.substr(std::strlen(kMaterialPropertyPrefix));
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        // No component was named, so this is a float property: the top bit alone is kFloatProperty
        // (2) shifted to bit 30.
        outBinding.attribute = UInt32(ShaderPropertyNameHash(rest.c_str()) | 0x80000000u);
        return true;
    }
    // Exactly one character must follow the first dot, so "_Tex.xy" and "_Tex." are both refused.
    if (rest.size() != dot + 2)
        return false;
    static const char kLetters[] = "rgbaxyzw";
    const char* found = std::strchr(kLetters, rest[dot + 1]);
    // strchr also matches the terminator, so a null character has to be refused separately or it
    // would give index 8.
    if (!found || rest[dot + 1] == '\0')
        return false;
    const int index = int(found - kLetters);
    const UInt32 component = UInt32(index % 4);
    // The first four letters mean a colour, the last four a vector. "_Color.g" has index 1,
    // component 1 and kind 1, which sets 0x50000000; "_Tint.w" has index 7, component 3 and kind
    // 0, which sets 0x30000000.
    const UInt32 kind = index < 4 ? UInt32(kColorComponent) : UInt32(kVectorComponent);
    const std::string name = rest.substr(0, dot);
    // The fields are only joined by OR, so the hash has to leave the top four bits clear.
    outBinding.attribute = UInt32(ShaderPropertyNameHash(name.c_str()) | (component << 28) | (kind << 30));
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundGenericValue& bound) const
{
    const UInt32 attribute = UInt32(binding.attribute);
    const int id = ShaderPropertyName::FindByHash(attribute & kPropertyMask);
    // Swaps the hash for the property id that lookups take and keeps the component and kind bits.
    // The mask stops the id from spilling into them.
    bound.SetTargetWord((UInt32(id) & kPropertyMask) | (attribute & ~kPropertyMask));
    return kBindFloat;
}

// Returns the renderer's own override if there is one, else the value of the first material that
// has the property, else 0.
float RendererMaterialAnimationBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    Renderer& renderer = TargetOf(bound);
    const UInt32 attribute = bound.GetTargetWord();
    const int id = PropertyOf(attribute), component = ComponentOf(attribute), kind = KindOf(attribute);
    if (const ShaderPropertyBlock* block = renderer.GetCustomProperties())
    {
        if (kind == kVectorComponent)
        {
            if (const float* vector = block->FindVector(id))
                return vector[component];
        }
        else if (kind == kColorComponent)
        {
            ColorRGBAf color;
            // A property missing from the block is not an error; the search goes on in the
            // materials.
            if (block->GetColor(id, color))
                return (&color.r)[component];
        }
        else if (kind == kFloatProperty)
        {
            if (const float* value = block->FindFloat(id))
                return *value;
        }
    }
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Corva::Material* material = renderer.GetMaterial(slot).Resolve();
        if (!material || !material->HasProperty(id))
            continue;
        // Both kinds are read as a colour, so x, y, z, w come from r, g, b, a. The indexing relies
        // on those four floats lying next to each other.
        if (kind == kVectorComponent || kind == kColorComponent)
            {
            const ColorRGBAf color = material->GetColor(id);
            return (&color.r)[component];
        }
        if (kind == kFloatProperty)
            return material->GetFloat(id);
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    Renderer& renderer = TargetOf(bound);
    const UInt32 attribute = bound.GetTargetWord();
    const int id = PropertyOf(attribute), component = ComponentOf(attribute), kind = KindOf(attribute);
    // Creates the block if needed, so the override belongs to this renderer and others using the
    // same material keep their look.
    ShaderPropertyBlock& block = renderer.CreateCustomPropertyBlock();
    if (kind == kVectorComponent)
        block.SetFloatComponent(id, value, 4, component);
    else if (kind == kColorComponent)
        block.SetColorComponent(id, value, 4, component);
    else if (kind == kFloatProperty)
        block.SetFloat(id, value);
    renderer.GetCustomPropertiesHash();
}

// May be called again: existing instances are reused. Without a registry they are still created,
// and a later call registers them.
void RegisterRendererAnimationBindings()
{
    if (!g_SlotBinding)
        g_SlotBinding = NewObjectWithLabel<RendererAnimationBinding>(kMemRenderer);
    if (!g_PropertyBinding)
        g_PropertyBinding = NewObjectWithLabel<RendererMaterialAnimationBinding>(kMemRenderer);
    if (AnimationBindingRegistry* registry = GetAnimationBindingRegistry())
    {
        registry->RegisterBinding(Renderer::ClassID, RendererAnimationBinding::kBindingType, g_SlotBinding);
        registry->RegisterBinding(Renderer::ClassID, RendererMaterialAnimationBinding::kBindingType,
                                  g_PropertyBinding);
    }
}

void FreeRendererAnimationBindings()
{
    DeleteObjectWithLabel(g_SlotBinding, kMemRenderer);
    DeleteObjectWithLabel(g_PropertyBinding, kMemRenderer);
    // Cleared pointers let a later registration create fresh instances.
    g_SlotBinding = nullptr;
    g_PropertyBinding = nullptr;
}
