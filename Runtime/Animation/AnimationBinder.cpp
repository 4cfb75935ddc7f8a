/*
 * Resolves each curve ID in two steps: the path and class ID pick a target object, then the
 * attribute picks an address and a kind word packed for that target. BindCurves does this for a
 * whole lookup and uses marks on the transforms to gather the affected ones.
 * SetBoundCurveFloatValue later unpacks the same kind word, so the bit layouts in both halves must
 * change together. Native field offsets come from a shared type tree cache, created at engine
 * start; without it, trees are built per lookup.
 */
#include "Runtime/Animation/AnimationBinder.h"

#include <climits>
#include <cstring>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Camera/Mesh/BlendShapeLookups.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Shaders/Material.h"

namespace AnimationBinder
{
namespace
{
constexpr int kGameObjectClassID = 1;
constexpr int kTransformClassID = 4;
constexpr int kMaterialClassID = 21;
constexpr int kRendererClassID = 25;
constexpr int kScriptClassID = 114;
constexpr int kSkinnedMeshRendererClassID = 137;
constexpr UInt32 kMetaIntegerAsBool = 0x100;
constexpr char kBlendShapePrefix[] = "blendShape.";

// Owns the map and every tree in it. Both are allocated under kMemAnimation and have to be
// released under the same label.
TypeTreeCache* g_TypeTreeCache = nullptr;

// Created with the engine, before any clip binds.
CORVA_REGISTER_STATIC_INIT(&CreateTypeTreeCache, &DestroyTypeTreeCache, 0);

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// "[N]rest" or "rest" into the material index and the rest after the first "." following "]".
bool SplitMaterialIndex(const std::string& attribute, long long& index, std::string& rest)
{
    // An attribute without a leading "[" means material 0 and is passed on whole. "[2]._Color.r"
    // gives index 2 and rest "_Color.r". A bracketed attribute with no "." after the digits is
    // refused.
    index = 0;
    if (attribute.empty() || attribute[0] != '[')
    {
        rest = attribute;
        return true;
    }
    // Digits saturate: an index past any material list is refused by the caller.
    size_t i = 1;
    for (; i < attribute.size() && attribute[i] >= '0' && attribute[i] <= '9'; ++i)
        index = index < INT_MAX ? index * 10 + (attribute[i] - '0') : index;
    const size_t dot = attribute.find('.', i);
    if (dot == std::string::npos)
        return false;
    rest = attribute.substr(dot + 1);
    return true;
}

bool MaterialBinding(Object& target, const std::string& attribute, void*& outAddress, UInt32& outKind,
                     int* outPropertyID)
{
    if (!Object::IsDerivedFrom(target.GetClassID(), kRendererClassID))
        return false;
    // Wider than int because the last digit accepted may overshoot: from just under INT_MAX the
    // index can reach 2147483646 * 10 + 9, after which further digits are ignored.
    long long index;
    std::string rest;
    if (!SplitMaterialIndex(attribute, index, rest))
        return false;
    if (index > static_cast<Renderer&>(target).GetMaterialCount())
        return false;
    // Without a suffix the whole rest is the property name and the curve drives a plain float,
    // component 0.
    UInt32 kind = kBindMaterialFloat, component = 0;
    std::string name = rest;
    const size_t dot = rest.find('.');
    if (dot != std::string::npos)
    {
        // Only the first "." splits name from suffix: "_MainTex.offset.y" gives the name
        // "_MainTex" and the suffix "offset.y", whose first letter 'o' and last letter 'y' select
        // component 3 of scale and offset.
        name = rest.substr(0, dot);
        const std::string suffix = rest.substr(dot + 1);
        // An empty suffix, as in "_Color.", becomes '\0', matches no branch below and is refused,
        // without reading a character of an empty string.
        const char first = suffix.empty() ? '\0' : suffix[0];
        const char last = suffix.empty() ? '\0' : suffix.back();
        kind = kBindMaterialColor;
        if (suffix == "r" || first == 'x')
            component = 0;
        else if (first == 'g' || first == 'y')
            component = 1;
        else if (first == 'b' || first == 'z')
            component = 2;
        else if (first == 'a' || first == 'w')
            component = 3;
        else if (first == 's')
        {
            // Scale and offset share one four-component value: scale takes components 0 and 1,
            // offset 2 and 3.
            kind = kBindMaterialScaleAndOffset;
            component = last == 'x' ? 0 : 1;
        }
        else if (first == 'o')
        {
            kind = kBindMaterialScaleAndOffset;
            component = last == 'x' ? 2 : 3;
        }
        else
            return false;
    }
    ShaderPropertyName property;
    property.Init(name.c_str());
    // Kind in the low 4 bits, the low 24 bits of the property index above it, the component in the
    // top 4. Component 2 of property 37 gives 0x20000250 plus the kind. A larger index loses its
    // upper bits here, which is why the whole one is also returned through outPropertyID.
    outKind = (component << 28) | ((UInt32(property.index) << 4) & 0x0FFFFFF0u) | kind;
    // For material kinds the address slot carries the material index. It must be cast back to an
    // integer and never dereferenced.
    outAddress = reinterpret_cast<void*>(intptr_t(index));
    if (outPropertyID)
        *outPropertyID = property.index;
    return true;
}

// The node named by the "."-separated attribute below the root, or null.
const TypeTree* FindField(const TypeTree& root, const std::string& attribute)
{
    return FindTypeTreeChildByPath(root, attribute);
}

// Looks the attribute up in a type tree and turns the node into either a native address inside the
// target or, for a field in a script's managed instance, an offset from that instance.
bool FieldBinding(int classID, Object& target, const std::string& attribute, void*& outAddress, UInt32& outKind,
                  SInt32* outScriptFieldOffset)
{
    const bool script = classID == kScriptClassID;
    char* instance = nullptr;
    size_t instanceSize = 0;
    if (script)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(target);
        instance = reinterpret_cast<char*>(behaviour.GetInstance());
        if (!instance)
            return false;
        // The instance's start and size let the code below tell a managed field from a native
        // field of the component.
        instanceSize = size_t(GetClassInstanceSize(behaviour.GetScriptClass()));
    }
    // Points at the cached tree or at the local one. The node found below belongs to that tree, so
    // the local one is declared at function scope to outlive its use.
    TypeTree* tree = nullptr;
    TypeTree scriptTree;
    if (script)
    {
        // A script's layout is its script's: built for each lookup, never cached.
        BuildTypeTreeForObject(target, scriptTree, 0);
        tree = &scriptTree;
    }
    else if (TypeTreeCache* cache = GetTypeTreeCache())
    {
        // Keyed by the target's own class: an ID naming a base class finds components of several
        // derived classes, each with its own offsets.
        TypeTree*& cached = (*cache)[target.GetClassID()];
        // Whichever object comes first supplies the tree. Other objects of the class can reuse it
        // because the native path reads only byte offsets, which are relative to the object, and
        // not the direct pointers.
        if (!cached)
        {
            cached = NewObjectWithLabel<TypeTree>(kMemAnimation);
            BuildTypeTreeForObject(target, *cached, 0);
        }
        tree = cached;
    }
    else
    {
        BuildTypeTreeForObject(target, scriptTree, 0);
        tree = &scriptTree;
    }
    const TypeTree* node = FindField(*tree, attribute);
    if (!node)
        return false;
    SInt32 scriptOffset = -1;
    if (script)
    {
        // With an instance at 0x1000 of size 64, a field at 0x1018 gets offset 24, while 0x1040
        // lies just outside. A node outside the instance can still bind through its byte offset as
        // a native field of the component, and -1 means it has none.
        const char* address = static_cast<const char*>(node->m_DirectPtr);
        if (address && address >= instance && size_t(address - instance) < instanceSize)
            scriptOffset = SInt32(address - instance);
        else if (node->m_ByteOffset == -1)
            return false;
    }
    else if (node->m_ByteOffset == -1)
        return false;

    UInt32 kind;
    // Only these types can be bound. A UInt8 counts as a truth value only when its meta flag says
    // so; other integers are refused.
    if (node->m_Type == "float")
        kind = kBindFloat;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kMetaIntegerAsBool)))
        kind = kBindFloatToBool;
    else if (node->m_Type == "PPtr<Material>")
        kind = kBindMaterialPPtr;
    else if (node->m_Type == "PPtr<Sprite>")
        kind = kBindSpritePPtr;
    else
        return false;
    outKind = kind;
    if (scriptOffset >= 0)
    {
        // The instance moves with each collection: the offset is kept, not the address.
        outAddress = nullptr;
        if (outScriptFieldOffset)
            *outScriptFieldOffset = scriptOffset;
    }
    else
        outAddress = reinterpret_cast<char*>(&target) + node->m_ByteOffset;
    return true;
}

// An empty path means the root itself. The transform is handed out before the component lookup, so
// it can be set even when the result is null; callers have to test the result first.
Object* ResolveTarget(const CurveID& id, Transform& root, Transform*& outTransform)
{
    Transform* transform = *id.path ? root.Find(id.path) : &root;
    if (!transform)
        return nullptr;
    outTransform = transform;
    Corva::GameObject* gameObject = transform->GetGameObject();
    if (!gameObject)
        return nullptr;
    if (id.classID == kGameObjectClassID)
        return gameObject;
    // A material is not a component, so its curves target the renderer that holds it.
    if (id.classID == kMaterialClassID)
        return gameObject->GetComponentDerivedFrom(kRendererClassID);
    // A script curve needs its script to choose among script components; without one it stays
    // unbound.
    if (id.classID == kScriptClassID)
        return id.script ? gameObject->QueryComponentOrScript(kScriptClassID, id.script) : nullptr;
    return gameObject->QueryComponentOrScript(id.classID, nullptr);
}

void ClearMarks(Transform& transform)
{
    transform.SetAnimatedMark(false);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            ClearMarks(*child);
}

// Stops descending at the first marked transform: if a parent and its child are both marked, only
// the parent is listed, so no subtree appears twice.
void CollectAffected(Transform& transform, AffectedTransforms& out)
{
    if (transform.HasAnimatedMark())
    {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectAffected(*child, out);
}

// Writes the record only once both the target and the attribute are resolved, so a failure leaves
// it as it was. The transform may be set all the same.
bool Bind(const CurveID& id, Transform& root, BoundCurve& out, Transform*& boundTransform)
{
    Object* target = ResolveTarget(id, root, boundTransform);
    if (!target)
        return false;
    void* address = nullptr;
    UInt32 kind = kUnbound;
    int propertyID = 0;
    SInt32 scriptOffset = -1;
    if (!GetBindingAddress(id.classID, *target, id.attribute, address, kind, &propertyID, &scriptOffset))
        return false;
    out.targetInstanceID = target->GetInstanceID();
    out.targetAddress = address;
    out.kind = kind;
    out.targetObject = target;
    out.propertyID = propertyID;
    out.scriptFieldOffset = scriptOffset;
    return true;
}
} // namespace

TypeTreeCache* GetTypeTreeCache()
{
    return g_TypeTreeCache;
}

void CreateTypeTreeCache()
{
    if (!g_TypeTreeCache)
        g_TypeTreeCache = NewObjectWithLabel<TypeTreeCache>(kMemAnimation);
}

void DestroyTypeTreeCache()
{
    if (!g_TypeTreeCache)
        return;
    // The map holds raw pointers, so the trees have to be deleted before the map itself.
    for (auto& entry : *g_TypeTreeCache)
        DeleteObjectWithLabel(entry.second, kMemAnimation);
    DeleteObjectWithLabel(g_TypeTreeCache, kMemAnimation);
    // Makes the getter return null again, turns a second destroy into a no-op and lets the cache
    // be created anew.
    g_TypeTreeCache = nullptr;
}

// Tries the special cases first and the type tree last. A transform attribute other than the three
// channels, or a blend shape that is not found, falls through to the field lookup; a material
// attribute does not, since its target is a renderer.
bool GetBindingAddress(int classID, Object& target, const std::string& attribute, void*& outAddress, UInt32& outKind,
                       int* outPropertyID, SInt32* outScriptFieldOffset)
{
    outKind = kUnbound;
    if (classID == kGameObjectClassID && attribute == "m_IsActive")
    {
        outAddress = &target;
        outKind = kBindGameObjectActiveState;
        return true;
    }
    if (classID == kTransformClassID && Object::IsDerivedFrom(target.GetClassID(), kTransformClassID))
    {
        Transform& transform = static_cast<Transform&>(target);
        if (attribute == "m_LocalPosition")
        {
            outAddress = transform.GetLocalPositionAddress();
            outKind = kBindTransformPosition;
            return true;
        }
        if (attribute == "m_LocalRotation")
        {
            outAddress = transform.GetLocalRotationAddress();
            outKind = kBindTransformRotation;
            return true;
        }
        if (attribute == "m_LocalScale")
        {
            outAddress = transform.GetLocalScaleAddress();
            outKind = kBindTransformScale;
            return true;
        }
    }
    if (classID == kMaterialClassID)
    {
        UInt32 kind = kUnbound;
        if (!MaterialBinding(target, attribute, outAddress, kind, outPropertyID))
            return false;
        outKind = kind;
        return true;
    }
    if (classID == kSkinnedMeshRendererClassID && StartsWith(attribute, kBlendShapePrefix) &&
        Object::IsDerivedFrom(target.GetClassID(), kSkinnedMeshRendererClassID))
    {
        SkinnedMeshRenderer& renderer = static_cast<SkinnedMeshRenderer&>(target);
        if (Mesh* mesh = renderer.GetMesh())
        {
            // The name is looked up without its prefix: "blendShape.Smile" searches for "Smile".
            const int index = GetBlendShapeIndex(mesh->GetBlendShapeData(), attribute.substr(std::strlen(kBlendShapePrefix)));
            if (index != -1)
            {
                outAddress = &renderer;
                // The shape index sits above the 4 kind bits, so shape 3 is stored as 0x30 plus
                // the kind and read back with a shift by 4.
                outKind = (UInt32(index) << 4) | kBindBlendShape;
                return true;
            }
        }
    }
    UInt32 kind = kUnbound;
    if (!FieldBinding(classID, target, attribute, outAddress, kind, outScriptFieldOffset))
        return false;
    outKind = kind;
    return true;
}

bool BindCurve(const CurveID& id, Transform& root, BoundCurve& outBound)
{
    BoundCurve bound = outBound;
    Transform* transform = nullptr;
    if (!Bind(id, root, bound, transform))
        return false;
    outBound = bound;
    return true;
}

void BindCurves(const CurveIDLookup& lookup, Transform& root, dynamic_array<BoundCurve>& outBound,
                AffectedTransforms& outTransforms, int& outTransformMask)
{
    outBound.clear();
    // Entries start unbound, so an index that no ID claims keeps kind 0.
    outBound.resize_initialized(lookup.size(), BoundCurve());
    outTransforms.clear();
    outTransformMask = 0;
    // Marks outlive a bind. Left in place, those of an earlier bind would put transforms that are
    // no longer animated into the list.
    ClearMarks(root);
    for (const CurveID& id : lookup)
    {
        // Results are stored by the ID's own index, not by iteration order; an index outside the
        // array is skipped.
        if (id.index < 0 || size_t(id.index) >= outBound.size())
            continue;
        BoundCurve& entry = outBound[size_t(id.index)];
        entry = BoundCurve();
        Transform* transform = nullptr;
        if (!Bind(id, root, entry, transform))
        {
            entry = BoundCurve();
            continue;
        }
        // Marks are set only for curves that did bind, so a failed curve adds neither a transform
        // nor a mask bit.
        if (id.classID == kTransformClassID && transform)
        {
            transform->SetAnimatedMark(true);
            if (std::strncmp(id.attribute, "m_LocalRotation", 15) == 0)
                outTransformMask |= kHasRotation;
            else if (std::strncmp(id.attribute, "m_LocalPosition", 15) == 0)
                outTransformMask |= kHasPosition;
            else if (std::strncmp(id.attribute, "m_LocalScale", 12) == 0)
                outTransformMask |= kHasScale;
        }
    }
    // Has to follow the loop: a parent may be marked after its child, and only the finished set of
    // marks shows which subtrees are covered.
    CollectAffected(root, outTransforms);
}
} // namespace AnimationBinder

namespace AnimationBinding
{
// Unpacks what GetBindingAddress packed. The target object is used directly, not looked up again
// by instance ID, so it must still be alive.
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    const int kind = bound.GetKind();
    switch (kind)
    {
    case kBindFloat:
    case kBindFloatToBool:
    {
        char* address = static_cast<char*>(bound.targetAddress);
        // A script field's address is computed anew for each write from the current instance; if
        // there is none, nothing is written.
        if (bound.scriptFieldOffset >= 0)
        {
            MonoObject* instance =
                bound.targetObject ? static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance() : nullptr;
            address = instance ? reinterpret_cast<char*>(instance) + bound.scriptFieldOffset : nullptr;
        }
        if (!address)
            return false;
        if (kind == kBindFloat)
            *reinterpret_cast<float*>(address) = value;
        else
            *reinterpret_cast<UInt8*>(address) = FloatToBool(value) ? 1 : 0;
        return true;
    }
    case kBindBlendShape:
        static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(int(bound.kind >> 4), value);
        return true;
    case kBindGameObjectActiveState:
        static_cast<Corva::GameObject*>(bound.targetObject)->SetActive(FloatToBool(value));
        return true;
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleAndOffset:
    {
        Renderer& renderer = *static_cast<Renderer*>(bound.targetObject);
        const intptr_t index = reinterpret_cast<intptr_t>(bound.targetAddress);
        // The count is checked at each write because the renderer's material list can change after
        // binding.
        if (index < 0 || index >= renderer.GetMaterialCount())
            return false;
        Corva::Material* material = renderer.GetMaterialInstance(int(index), true);
        if (!material)
            return false;
        const int component = int(bound.kind >> 28);
        if (kind == kBindMaterialFloat)
            material->SetFloat(bound.propertyID, value);
        else if (kind == kBindMaterialColor)
            material->SetColorComponent(bound.propertyID, component, value);
        else
            material->SetTextureScaleOffsetComponent(bound.propertyID, component, value);
        return true;
    }
    // Transform channels and object references are not written here and report false.
    default:
        return false;
    }
}

// Plain fields are written straight into memory, so the target has to be told separately. The
// other kinds go through the target's own setters and need no call.
void AfterWriteBoundField(const BoundCurve& bound)
{
    const int kind = bound.GetKind();
    if ((kind == kBindFloat || kind == kBindFloatToBool) && bound.targetObject)
        NotifyAnimatedObject(*bound.targetObject);
}
} // namespace AnimationBinding
