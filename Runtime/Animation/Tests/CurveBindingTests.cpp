// Legacy curve bindings and generic bindings on real objects built here: transforms, the
// GameObject's active state, native component fields, renderer materials and blend shapes through
// their real registrants; the identifier hashes against references written here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Tests/BindingTestSupport.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Camera/Renderers/RendererAnimationBindings.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRendererBlendShapeBinding.h"
#include "Runtime/Camera/Renderers/Tests/SkinnedMeshRendererTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace BindingTesting;
using Corva::GameObject;
using Corva::Material;
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

namespace
{
// One property for each of the three material kinds: a colour, a float and a texture. The default
// of 0.5 for _Glossiness is read back later to show that a shared material was left alone.
const char* kColorShader = R"(Shader "Test/Animated" {
    Properties {
        _Color ("Main Color", Color) = (1, 0, 0, 1)
        _Glossiness ("Gloss", Float) = 0.5
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader { Pass { Color [_Color] } }
})";

// The ELF hash as published: bytes widened as signed chars.
UInt32 ReferenceElf(const std::string& text)
{
    UInt32 h = 0;
    for (char c : text)
    {
        // The byte 0xE9 is added as -23, not as 233, so bytes above 127 lower the sum and give
        // another hash than unsigned widening.
        h = (h << 4) + UInt32(int(static_cast<signed char>(c)));
        // The top four bits are folded into bits 4 to 7 and then cleared, so the hash stays below
        // 2^28 and the next shift loses nothing.
        const UInt32 g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// An independent CRC-32 from zlib, to hold against the hashes that generic bindings use for paths
// and attributes. Empty text gives 0, which is the path of the root.
UInt32 Crc(const std::string& text)
{
    return UInt32(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

// Name IDs are handed out at run time, so the tests ask for them instead of writing numbers down.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

class BindingWorld : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        // A static initialiser, so this runs once per process however many tests use the fixture.
        // The order counts: the test classes have to be registered before the engine starts and
        // initialises its classes.
        static const bool registered = [] {
            RegisterBindingTestClasses();
            RegisterMaterialClass();
            // The registry exists before the renderer classes initialise and register their bindings.
            CreateAnimationBindingRegistry();
            AnimationBinder::CreateTypeTreeCache();
            SkinnedMeshTesting::EnsureEngineInitialized();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        root = &MakeGameObject("Root");
        child = &MakeGameObject("Arm");
        // Paths are relative to the root and leave out its name: this object is "Arm" and the one
        // below it "Arm/Hand".
        TransformOf(*child).SetParent(&TransformOf(*root));
        grandChild = &MakeGameObject("Hand");
        TransformOf(*grandChild).SetParent(&TransformOf(*child));
    }
    void TearDown() override
    {
        // The objects go first, since their renderers still refer to the materials destroyed next.
        // The base class is torn down last.
        GameObjectTesting::DestroyHierarchy(*root);
        for (Material* material : materials)
            DestroySingleObject(material);
        materials.clear();
        ShaderWorld::TearDown();
    }

    // The fixture owns the result: it goes into the list that TearDown destroys.
    Material& NewMaterial()
    {
        Material* material = Material::CreateMaterial(*MakeShader(kColorShader), 0);
        materials.push_back(material);
        return *material;
    }

    MeshRenderer& RendererWithMaterials(GameObject& holder, int count)
    {
        MeshRenderer& renderer = MeshRendererTesting::AddRenderer(holder);
        // The slots have to exist before they can be filled by index.
        renderer.SetMaterialCount(count);
        for (int i = 0; i < count; ++i)
            renderer.SetMaterialEntry(PPtr<Material>(&NewMaterial()), i);
        return renderer;
    }

    // Resolves the path from root. When it returns false the record is left as it was, which the
    // transform test checks.
    bool Bind(const char* path, int classID, const char* attribute, BoundCurve& bound)
    {
        return AnimationBinder::BindCurve(CurveID(path, classID, attribute, nullptr, 0), TransformOf(*root), bound);
    }

    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandChild = nullptr;
    // Holds the materials made by NewMaterial and also the instances that tests add after a write.
    // An entry must appear once only, as TearDown destroys each one.
    std::vector<Material*> materials;
};
} // namespace

TEST(CurveIDHash, ElfHashOfSignedBytesAndTheIDRules)
{
    std::mt19937 random(5);
    // Byte values start at 1 because ElfHashString takes a C string and would stop at a zero,
    // while the reference runs over the whole text.
    std::uniform_int_distribution<int> byte(1, 255), length(0, 40);
    for (int trial = 0; trial < 300; ++trial)
    {
        std::string text(size_t(length(random)), ' ');
        for (char& c : text)
            c = char(byte(random));
        EXPECT_EQ(ReferenceElf(text), ElfHashString(text.c_str())) << trial;
    }
    EXPECT_EQ(0u, ElfHashString(""));
    // A fixed sample with bytes above 127, where signed and unsigned widening give different
    // hashes.
    EXPECT_EQ(ReferenceElf("\xC3\xA9t\xE9"), ElfHashString("\xC3\xA9t\xE9"));
    const UInt32 id = CurveID::ComputeHash("Arm/Hand", "m_LocalPosition");
    // The ID is the path hash, the attribute hash and the constant 4 combined by exclusive or.
    EXPECT_EQ(ReferenceElf("Arm/Hand") ^ ReferenceElf("m_LocalPosition") ^ 4u, id);
    // hash(a) ^ hash(a) ^ 4 = 4; the texts "" and "" give 4 too; 4 ^ 4 = 0 must become 2.
    EXPECT_EQ(4u, CurveID::ComputeHash("", ""));
    // ELF("\x04") is 4: hash(path) ^ 0 ^ 4 = 0 -> 2; ELF("\x05") ^ 4 = 1 -> 2.
    EXPECT_EQ(2u, CurveID::ComputeHash("\x04", ""));
    EXPECT_EQ(2u, CurveID::ComputeHash("", "\x05"));
}

TEST(CurveIDLookup, DuplicatesShareTheirIndexAndIndicesAreDense)
{
    CurveIDLookup lookup;
    InitCurveIDLookup(lookup);
    const std::string a = "Arm", b = "Arm";  // equal texts at different addresses
    EXPECT_EQ(0, InsertCurveIDIntoLookup(lookup, CurveID(a.c_str(), 4, "m_LocalPosition", nullptr, 0)));
    EXPECT_EQ(1, InsertCurveIDIntoLookup(lookup, CurveID(a.c_str(), 4, "m_LocalRotation", nullptr, 0)));
    EXPECT_EQ(0, InsertCurveIDIntoLookup(lookup, CurveID(b.c_str(), 4, "m_LocalPosition", nullptr, 0)));
    // Another class is another property, with the same hash.
    EXPECT_EQ(2, InsertCurveIDIntoLookup(lookup, CurveID(a.c_str(), 23, "m_LocalPosition", nullptr, 0)));
    EXPECT_EQ(3u, lookup.size());
    for (int i = 0; i < 2000; ++i)
    {
        const std::string name = "Bone" + std::to_string(i);
        // Three entries are there already, so the new ones count on from 3. strdup gives each ID a
        // text that stays valid after name is gone.
        ASSERT_EQ(3 + i, InsertCurveIDIntoLookup(lookup, CurveID(strdup(name.c_str()), 4, "m_LocalScale", nullptr, 0)));
    }
}

TEST_F(BindingWorld, TransformsActiveStateAndFieldsBindAndWrite)
{
    BoundCurve bound;
    ASSERT_TRUE(Bind("", 4, "m_LocalPosition", bound));  // the empty path is the root itself
    EXPECT_EQ(kBindTransformPosition, bound.GetKind());
    EXPECT_EQ(static_cast<void*>(TransformOf(*root).GetLocalPositionAddress()), bound.targetAddress);
    ASSERT_TRUE(Bind("Arm/Hand", 4, "m_LocalRotation", bound));
    EXPECT_EQ(TransformOf(*grandChild).GetLocalRotationAddress(), bound.targetAddress);
    EXPECT_EQ(TransformOf(*grandChild).GetInstanceID(), bound.targetInstanceID);
    BoundCurve untouched;
    // An arbitrary mark: a failed bind must not write to the record, so 77 has to be there
    // afterwards.
    untouched.stateMask = 77;
    EXPECT_FALSE(Bind("Arm/Missing", 4, "m_LocalScale", untouched));
    // The attribute has to match as a whole; beginning with a known name is not enough.
    EXPECT_FALSE(Bind("Arm", 4, "m_LocalPositionX", untouched));
    EXPECT_EQ(77u, untouched.stateMask);
    EXPECT_EQ(kUnbound, untouched.GetKind());

    // The active state: thresholds of 0.001 either way.
    ASSERT_TRUE(Bind("Arm", 1, "m_IsActive", bound));
    EXPECT_EQ(kBindGameObjectActiveState, bound.GetKind());
    struct Threshold
    {
        float value;
        bool active;
    };
    // Only the size of the value counts, not its sign. The expected states alternate, so a write
    // that did nothing would be caught.
    for (const Threshold& t : {Threshold{0.0005f, false}, Threshold{0.002f, true}, Threshold{-0.0005f, false},
                               Threshold{-0.002f, true}})
    {
        EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(bound, t.value));
        EXPECT_EQ(t.active, child->IsActive()) << t.value;
    }

    AnimatedThing& thing = AddComponentOf<AnimatedThing>(*child);
    ASSERT_TRUE(Bind("Arm", AnimatedThing::ClassID, "m_Speed", bound));
    EXPECT_EQ(kBindFloat, bound.GetKind());
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(bound, 4.5f));
    EXPECT_EQ(4.5f, thing.m_Speed);
    // Tells the component that its field was written. The call ends in OnAfterLoad with mode 16,
    // which AnimatedThing records.
    AnimationBinding::AfterWriteBoundField(bound);
    EXPECT_EQ(16, thing.lastAfterLoadMode);
    ASSERT_TRUE(Bind("Arm", AnimatedThing::ClassID, "m_Flag", bound));
    EXPECT_EQ(kBindFloatToBool, bound.GetKind());
    // 0.5 has to count as true; cutting it down to an integer first would give false.
    AnimationBinding::SetBoundCurveFloatValue(bound, 0.5f);
    EXPECT_TRUE(thing.m_Flag);
    ASSERT_TRUE(Bind("Arm", AnimatedThing::ClassID, "m_Toggle", bound));
    EXPECT_EQ(kBindFloatToBool, bound.GetKind());
    EXPECT_FALSE(Bind("Arm", AnimatedThing::ClassID, "m_Byte", bound));   // a byte without the boolean flag
    EXPECT_FALSE(Bind("Arm", AnimatedThing::ClassID, "m_Count", bound));  // int fields never bind
    // The dot steps into the nested vector, so a single float inside it is bound.
    ASSERT_TRUE(Bind("Arm", AnimatedThing::ClassID, "m_Offset.y", bound));
    AnimationBinding::SetBoundCurveFloatValue(bound, -2.0f);
    EXPECT_EQ(-2.0f, thing.m_Offset.y);
    // Transform kinds are written by their callers, not here.
    ASSERT_TRUE(Bind("", 4, "m_LocalScale", bound));
    EXPECT_FALSE(AnimationBinding::SetBoundCurveFloatValue(bound, 1.0f));
}

TEST_F(BindingWorld, MaterialAttributesByTheTable)
{
    // Three materials make slots 0 to 2, so in the table below [3] is the count itself and [4] is
    // beyond it.
    MeshRenderer& renderer = RendererWithMaterials(*child, 3);
    struct Case
    {
        const char* attribute;
        bool binds;
        int kind;
        UInt32 component;
        intptr_t material;
        const char* property;
    };
    // An optional "[n]." picks the material and slot 0 is used without it; then come the property
    // name and the component. Colours count r, g, b, a from 0 to 3. Scale and offset share one
    // numbering, with scale.x at 0 and offset.y at 3. A slot number too large for 32 bits has to
    // be refused.
    const Case cases[] = {
        {"_Color.a", true, kBindMaterialColor, 3, 0, "_Color"},
        {"[2]._Glossiness", true, kBindMaterialFloat, 0, 2, "_Glossiness"},
        {"_MainTex.offset.y", true, kBindMaterialScaleAndOffset, 3, 0, "_MainTex"},
        {"_MainTex.scale.x", true, kBindMaterialScaleAndOffset, 0, 0, "_MainTex"},
        {"_Color.red", false, 0, 0, 0, ""},
        {"_Color.green", true, kBindMaterialColor, 1, 0, "_Color"},
        {"_Color.q", false, 0, 0, 0, ""},
        {"[1]_Color", false, 0, 0, 0, ""},  // "[" without a "."
        {"[3]._Color.r", true, kBindMaterialColor, 0, 3, "_Color"},  // the count itself binds, writes nothing
        {"[4]._Color.r", false, 0, 0, 0, ""},
        {"[99999999999]._Color.r", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        // A new record for each case, so nothing is left over from the one before.
        BoundCurve bound;
        EXPECT_EQ(c.binds, Bind("Arm", 21, c.attribute, bound)) << c.attribute;
        if (!c.binds)
            continue;
        EXPECT_EQ(c.kind, bound.GetKind()) << c.attribute;
        // The top four bits of the kind word hold the component, the 24 bits below them the name
        // ID, and the lowest four are left for the kind.
        EXPECT_EQ(c.component, bound.kind >> 28) << c.attribute;
        // For material curves this is no address: the pointer field carries the slot number and
        // must not be followed.
        EXPECT_EQ(c.material, reinterpret_cast<intptr_t>(bound.targetAddress)) << c.attribute;
        const int id = PropertyID(c.property);
        EXPECT_EQ(id, bound.propertyID) << c.attribute;
        // The ID is moved up by four bits and masked, so only its low 24 bits can be compared
        // here; propertyID above holds it whole.
        EXPECT_EQ((UInt32(id) << 4) & 0x0FFFFFF0u, bound.kind & 0x0FFFFFF0u) << c.attribute;
        EXPECT_EQ(&renderer, bound.targetObject);
    }

    // Writing goes into the renderer's own instance of the material.
    Material* shared = renderer.GetMaterial(2).Resolve();
    BoundCurve gloss;
    ASSERT_TRUE(Bind("Arm", 21, "[2]._Glossiness", gloss));
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(gloss, 0.25f));
    Material* instance = renderer.GetMaterial(2).Resolve();
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(shared, instance);
    // The write made this instance, so NewMaterial never listed it; it is added here for TearDown
    // to destroy.
    materials.push_back(instance);
    EXPECT_EQ(0.25f, instance->GetFloat(PropertyID("_Glossiness")));
    // The shared material still has the shader's default, so other renderers using it would see no
    // change.
    EXPECT_EQ(0.5f, shared->GetFloat(PropertyID("_Glossiness")));
    BoundCurve alpha;
    ASSERT_TRUE(Bind("Arm", 21, "_Color.a", alpha));
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(alpha, 0.75f));
    // The write to _Color.a gave slot 0 an instance of its own, which has to be listed for
    // destruction too.
    materials.push_back(renderer.GetMaterial(0).Resolve());
    EXPECT_EQ(0.75f, renderer.GetMaterial(0)->GetColor(PropertyID("_Color")).a);
    BoundCurve offset;
    ASSERT_TRUE(Bind("Arm", 21, "_MainTex.offset.y", offset));
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(offset, 0.125f));
    // This write goes to slot 0 again, whose instance is already listed. Listing it once more
    // would destroy it twice.
    EXPECT_EQ(0.125f, renderer.GetMaterial(0)->GetSavedProperties().m_TexEnvs[PropertyID("_MainTex")].m_Offset.y);
    BoundCurve past;
    ASSERT_TRUE(Bind("Arm", 21, "[3]._Color.r", past));
    // Slot 3 is one past the last, so the curve binds but the write reports false.
    EXPECT_FALSE(AnimationBinding::SetBoundCurveFloatValue(past, 1.0f));
}

TEST_F(BindingWorld, BlendShapesPresentAndAbsent)
{
    Mesh& mesh = SkinnedMeshTesting::MakeSkinnedMesh("face", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
                                                     {}, 0);
    SkinnedMeshTesting::AddBlendShapeChannel(mesh, "Smile", 0, {Vector3f(1, 0, 0)}, {100});
    // Blink is the second channel, so the index expected in the kind word and for the weight is 1.
    SkinnedMeshTesting::AddBlendShapeChannel(mesh, "Blink", 1, {Vector3f(0, 1, 0)}, {100});
    SkinnedMeshRenderer& renderer = MeshRendererTesting::AddSkinnedRenderer(*child, &mesh);
    BoundCurve blink;
    ASSERT_TRUE(Bind("Arm", 137, "blendShape.Blink", blink));
    EXPECT_EQ(kBindBlendShape, blink.GetKind());
    // For blend shapes the bits above the lowest four hold the channel index.
    EXPECT_EQ(1u, blink.kind >> 4);
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(blink, 40.0f));
    EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(1));
    BoundCurve frown;
    EXPECT_FALSE(Bind("Arm", 137, "blendShape.Frown", frown));  // falls back to the fields: none
    // The fixture knows nothing of the mesh, so the test destroys it.
    DestroySingleObject(&mesh);
}

TEST_F(BindingWorld, BindCurvesFillsOneEntryPerIDAndListsTheTopmostAnimatedTransforms)
{
    CurveIDLookup lookup;
    InitCurveIDLookup(lookup);
    InsertCurveIDIntoLookup(lookup, CurveID("Arm", 4, "m_LocalRotation", nullptr, 0));
    InsertCurveIDIntoLookup(lookup, CurveID("Arm/Hand", 4, "m_LocalPosition", nullptr, 0));
    InsertCurveIDIntoLookup(lookup, CurveID("Missing", 4, "m_LocalScale", nullptr, 0));
    InsertCurveIDIntoLookup(lookup, CurveID("Arm", 1, "m_IsActive", nullptr, 0));
    dynamic_array<BoundCurve> bound;
    AnimationBinder::AffectedTransforms affected;
    // Starts with all bits set, so the check below fails if BindCurves only adds bits and doesn't
    // set the mask afresh.
    int mask = -1;
    AnimationBinder::BindCurves(lookup, TransformOf(*root), bound, affected, mask);
    // Failed IDs keep their place as unbound entries, so a curve's index in the lookup is also its
    // index in bound.
    ASSERT_EQ(lookup.size(), bound.size());
    EXPECT_EQ(kBindTransformRotation, bound[0].GetKind());
    EXPECT_EQ(kBindTransformPosition, bound[1].GetKind());
    EXPECT_EQ(kUnbound, bound[2].GetKind());
    EXPECT_EQ(kBindGameObjectActiveState, bound[3].GetKind());
    // The scale curve found no transform and the active state is no transform property, so neither
    // adds a bit.
    EXPECT_EQ(AnimationBinder::kHasRotation | AnimationBinder::kHasPosition, mask);
    ASSERT_EQ(1u, affected.size());
    EXPECT_EQ(&TransformOf(*child), affected[0]);  // the hand is below the arm
}

TEST_F(BindingWorld, ThousandsOfPathSegmentsFindNothingAndStayBounded)
{
    // Builds 20,004 characters. The first "Arm" is found, the second is not, as Arm has no child
    // of that name.
    std::string path;
    for (int i = 0; i < 5000; ++i)
        path += "Arm/";
    path += "Hand";
    BoundCurve bound;
    EXPECT_FALSE(Bind(path.c_str(), 4, "m_LocalPosition", bound));
    const std::string longAttribute(100000, 'x');
    EXPECT_FALSE(Bind("Arm", 21, longAttribute.c_str(), bound));
    EXPECT_FALSE(Bind("Arm", AnimatedThing::ClassID, longAttribute.c_str(), bound));
}

// Generic bindings: hashes of paths and field paths instead of texts.
TEST_F(BindingWorld, GenericBindingsOfNativeFieldsAndTheActiveState)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    EXPECT_EQ(Crc("m_IsActive"), registry.GetIsActiveHash());
    AnimatedThing& thing = AddComponentOf<AnimatedThing>(*child);
    Transform& arm = TransformOf(*child);

    GenericBinding active;
    active.path = Crc("Arm");
    active.classID = 1;
    active.attribute = Crc("m_IsActive");
    BoundGenericValue out;
    // The result is a type number: in the table below 100001 goes with booleans, 100002 with
    // floats and -1 means that nothing was bound.
    EXPECT_EQ(100001, registry.BindGenericFloat(active, arm, out));
    EXPECT_EQ(kBindGameObjectActive, out.kind);
    AnimationBinding::SetGenericFloatValue(out, 0.0005f);
    EXPECT_FALSE(child->IsActive());
    // Reads the object's state, not the number last written, so 0.0005 comes back as 0.
    EXPECT_EQ(0.0f, AnimationBinding::GetGenericFloatValue(out));
    AnimationBinding::SetGenericFloatValue(out, 1.0f);
    EXPECT_TRUE(child->IsActive());
    // Path 0 stands for the root itself, whose active state is refused here and leaves out
    // unbound.
    active.path = 0;
    out = BoundGenericValue();
    EXPECT_EQ(-1, registry.BindGenericFloat(active, TransformOf(*root), out));
    EXPECT_EQ(kUnboundGenericValue, out.kind);

    struct Case
    {
        const char* field;
        int type;
        int kind;
    };
    // m_Locked is a float like m_Speed and is refused only for its flag. The plain byte and the
    // int are refused for their types, as with the named bindings.
    const Case cases[] = {{"m_Speed", 100002, kBindFloatField},  {"m_Flag", 100001, kBindBoolField},
                          {"m_Toggle", 100001, kBindBoolField},  {"m_Byte", -1, 0},
                          {"m_Count", -1, 0},                    {"m_Locked", -1, 0},
                          {"m_Offset.z", 100002, kBindFloatField}};
    for (const Case& c : cases)
    {
        GenericBinding field;
        field.path = Crc("Arm");
        field.classID = AnimatedThing::ClassID;
        field.attribute = Crc(c.field);
        // Reset each time, as a refused field would otherwise show the kind of the field before
        // it.
        out = BoundGenericValue();
        EXPECT_EQ(c.type, registry.BindGenericFloat(field, arm, out)) << c.field;
        EXPECT_EQ(c.kind, out.kind) << c.field;
        if (c.kind)
        {
            EXPECT_TRUE(AnimationBinding::IsDirectFieldBinding(out));
            EXPECT_EQ(&thing, out.targetObject);
        }
    }
    // No path is set: the transform is passed to the registry directly, and the field is found on
    // that object. out still holds the binding of m_Offset.z, which this bind replaces.
    GenericBinding speed;
    speed.classID = AnimatedThing::ClassID;
    speed.attribute = Crc("m_Speed");
    registry.BindGenericFloat(speed, arm, out);
    AnimationBinding::SetGenericFloatValue(out, 9.0f);
    EXPECT_EQ(9.0f, thing.m_Speed);
    EXPECT_EQ(9.0f, AnimationBinding::GetGenericFloatValue(out));

    // The Animator's parameters feed the controller: no object target.
    GenericBinding parameter;
    parameter.classID = 95;
    parameter.attribute = Crc("Speed");
    out = BoundGenericValue();
    EXPECT_EQ(100002, registry.BindGenericFloat(parameter, arm, out));
    EXPECT_EQ(kUnboundGenericValue, out.kind);
    EXPECT_EQ(nullptr, out.targetObject);

    // From files: class IDs and custom types beyond the tables bind nothing.
    GenericBinding wild;
    wild.classID = 236;
    wild.attribute = Crc("m_Speed");
    EXPECT_EQ(-1, registry.BindGenericFloat(wild, arm, out));
    wild.classID = 60000;
    EXPECT_EQ(-1, registry.BindGenericFloat(wild, arm, out));
    // Back to a class that binds, so from here on only the custom type can be the reason for a
    // refusal.
    wild.classID = AnimatedThing::ClassID;
    wild.customType = 25;
    EXPECT_EQ(-1, registry.BindGenericFloat(wild, arm, out));
    wild.customType = 200;
    EXPECT_EQ(-1, registry.BindGenericPPtr(wild, arm, out));
    wild.customType = 23;  // no binding registered for it
    EXPECT_EQ(-1, registry.BindGenericFloat(wild, arm, out));
    // Without a custom type m_Speed is an ordinary float field, and a float can't be bound as an
    // object reference.
    wild.customType = 0;
    EXPECT_EQ(-1, registry.BindGenericPPtr(wild, arm, out));
}

// Two classes derived from one base keep m_Speed at different offsets: each binds its own.
TEST_F(BindingWorld, DerivedClassesOfOneBaseEachUseTheirOwnOffsets)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    FastThing& fast = AddComponentOf<FastThing>(*child);
    SlowThing& slow = AddComponentOf<SlowThing>(*grandChild);
    GenericBinding speed;
    // Names the base class, so the component is found through its base but the offset has to come
    // from its own class. An offset remembered per named class would send the write for SlowThing
    // to where FastThing keeps its field.
    speed.classID = SpeedBase::ClassID;
    speed.attribute = Crc("m_Speed");
    BoundGenericValue out;
    ASSERT_EQ(100002, registry.BindGenericFloat(speed, TransformOf(*child), out));
    AnimationBinding::SetGenericFloatValue(out, 3.0f);
    EXPECT_EQ(3.0f, fast.m_Speed);
    out = BoundGenericValue();
    ASSERT_EQ(100002, registry.BindGenericFloat(speed, TransformOf(*grandChild), out));
    EXPECT_EQ(static_cast<void*>(&slow.m_Speed), out.target);
    AnimationBinding::SetGenericFloatValue(out, 5.0f);
    EXPECT_EQ(5.0f, slow.m_Speed);
    // The padding puts 32 bytes ahead of m_Speed in SlowThing, so a write at the offset of
    // FastThing would show up here.
    for (double padding : slow.m_Padding)
        EXPECT_EQ(0.0, padding);

    // The named bindings of legacy clips keep their type trees by the target's own class too.
    BoundCurve legacy;
    ASSERT_TRUE(Bind("Arm", SpeedBase::ClassID, "m_Speed", legacy));
    EXPECT_EQ(static_cast<void*>(&fast.m_Speed), legacy.targetAddress);
    ASSERT_TRUE(Bind("Arm/Hand", SpeedBase::ClassID, "m_Speed", legacy));
    EXPECT_EQ(static_cast<void*>(&slow.m_Speed), legacy.targetAddress);
}

// The renderer's and the skinned renderer's bindings, registered by their classes' start.
TEST_F(BindingWorld, CustomBindingsThroughTheirRealRegistrants)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    ASSERT_NE(nullptr, registry.GetBinding(RendererAnimationBinding::kBindingType));
    ASSERT_NE(nullptr, registry.GetBinding(RendererMaterialAnimationBinding::kBindingType));
    ASSERT_NE(nullptr, registry.GetBinding(BlendshapePropertyBinding::kBindingType));

    MeshRenderer& renderer = RendererWithMaterials(*child, 2);
    GenericBinding property;
    property.path = Crc("Arm");
    property.classID = 25;
    property.customType = RendererMaterialAnimationBinding::kBindingType;
    // Turns the property text into the attribute and other values of the binding, so it has to run
    // before the bind.
    ASSERT_TRUE(registry.GetBinding(22)->GenerateBinding("material._Glossiness", false, property));
    BoundGenericValue out;
    ASSERT_EQ(100002, registry.BindGenericFloat(property, TransformOf(*child), out));
    // A custom binding reports its own type number as the kind, which leads later reads and writes
    // back to it.
    EXPECT_EQ(22, out.kind);
    EXPECT_EQ(&renderer, out.targetObject);
    AnimationBinding::SetGenericFloatValue(out, 0.9f);
    EXPECT_FLOAT_EQ(0.9f, AnimationBinding::GetGenericFloatValue(out));

    GenericBinding slot;
    slot.classID = 25;
    slot.customType = RendererAnimationBinding::kBindingType;
    slot.isPPtrCurve = 1;
    // The index in the text picks the slot: data[1] is the second material.
    ASSERT_TRUE(registry.GetBinding(21)->GenerateBinding("m_Materials.Array.data[1]", true, slot));
    out = BoundGenericValue();
    EXPECT_EQ(21, registry.BindGenericPPtr(slot, TransformOf(*child), out));
    Material& other = NewMaterial();
    // References are written and read as instance IDs, not as pointers.
    AnimationBinding::SetGenericPPtrValue(out, other.GetInstanceID());
    EXPECT_EQ(other.GetInstanceID(), renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(other.GetInstanceID(), AnimationBinding::GetGenericPPtrValue(out));

    Mesh& mesh = SkinnedMeshTesting::MakeSkinnedMesh("face", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
                                                     {}, 0);
    SkinnedMeshTesting::AddBlendShapeChannel(mesh, "Smile", 0, {Vector3f(1, 0, 0)}, {100});
    // The binding looks for its channel by the CRC of the name, so the channels need their hashes
    // before anything is bound.
    for (MeshBlendShapeChannel& channel : mesh.GetBlendShapeData().channels)
        channel.nameHash = Crc(channel.name);
    SkinnedMeshRenderer& skinned = MeshRendererTesting::AddSkinnedRenderer(*grandChild, &mesh);
    GenericBinding smile;
    smile.classID = 137;
    smile.customType = BlendshapePropertyBinding::kBindingType;
    ASSERT_TRUE(registry.GetBinding(20)->GenerateBinding("blendShape.Smile", false, smile));
    EXPECT_EQ(Crc("Smile"), smile.attribute);
    out = BoundGenericValue();
    ASSERT_EQ(100002, registry.BindGenericFloat(smile, TransformOf(*grandChild), out));
    AnimationBinding::SetGenericFloatValue(out, 60.0f);
    EXPECT_EQ(60.0f, skinned.GetBlendShapeWeight(0));
    // A custom type on a class the object does not have.
    smile.classID = 137;
    out = BoundGenericValue();
    // This object carries a plain MeshRenderer, so no component of class 137 is found and the bind
    // fails.
    EXPECT_EQ(-1, registry.BindGenericFloat(smile, TransformOf(*child), out));
    DestroySingleObject(&mesh);
}

namespace
{
// One built-in vector parameter, "_BuiltinTint" at index 3.
class OneBuiltin final : public BuiltinShaderParamNames
{
public:
    void Init() override {}
    void Cleanup() override {}
    bool FindVectorParam(const char* name, int& outIndex) override
    {
        // The index is set even when the name doesn't match, so only the return value tells
        // whether the parameter was found.
        outIndex = 3;
        return std::strcmp(name, "_BuiltinTint") == 0;
    }
    bool FindMatrixParam(const char*, int&) override { return false; }
    bool FindTexture(const char*, int&) override { return false; }
    const char* GetVectorParamName(int) override { return "_BuiltinTint"; }
    const char* GetMatrixParamName(int) override { return ""; }
    const char* GetTextureName(int) override { return ""; }
};
} // namespace

// The kind word keeps 24 bits of the name ID; the bound record keeps all of it, marks included.
TEST_F(BindingWorld, MaterialCurvesOnBuiltInNamesKeepTheWholeNameID)
{
    RendererWithMaterials(*child, 1);
    OneBuiltin builtins;
    SetBuiltinShaderParamNames(&builtins);
    // Has to be asked while the table is set, since that is what gives the ID its mark.
    const int id = PropertyID("_BuiltinTint");
    // The table is a local object, so the global pointer is cleared before it can go out of scope.
    // The bind below still gets the same ID.
    SetBuiltinShaderParamNames(nullptr);
    // The mark lies in the top four bits, which the shift by four pushes out of the kind word.
    // Without it in propertyID the write could not tell which name was meant.
    ASSERT_NE(0u, UInt32(id) & 0xF0000000u) << "a built-in name carries its table's mark";
    BoundCurve bound;
    ASSERT_TRUE(Bind("Arm", 21, "_BuiltinTint.b", bound));
    EXPECT_EQ(id, bound.propertyID);
    EXPECT_EQ((UInt32(id) << 4) & 0x0FFFFFF0u, bound.kind & 0x0FFFFFF0u);
    // Blue is component 2, held above the name ID and not disturbed by its mark.
    EXPECT_EQ(2u, bound.kind >> 28);
}
