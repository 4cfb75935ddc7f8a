// Physic materials: the kit material each one owns, restitution and anisotropy from the fields,
// the default material's copy into material 0, old files and bad values.

#include <cmath>

#include "Platform/Physics/Material.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace PhysicsTesting;

namespace
{
// Remembers the materials a test makes, so that a test that stops at a failed ASSERT still frees
// them.
class Materials : public PhysicsWorld
{
protected:
    // OnAfterLoad comes last because it carries the fields into the kit material. A test that
    // changes a field afterwards has to call it again before it looks at the kit.
    PhysicMaterial& Make(const char* name)
    {
        PhysicMaterial* material = Produce<PhysicMaterial>();
        material->ResetToDefaults();
        material->SetName(name);
        material->OnAfterLoad(0);
        made.push_back(material);
        return *material;
    }
    void TearDown() override
    {
        for (PhysicMaterial* material : made)
            DestroySingleObject(material);
        // The base goes last, so the materials are destroyed while the physics world is still up.
        PhysicsWorld::TearDown();
    }
    std::vector<PhysicMaterial*> made;
};
} // namespace

TEST_F(Materials, EachMaterialOwnsAKitMaterialFromIndexThreeOn)
{
    // Indices are handed out in the order of making, so a gets 3 and b gets 4.
    PhysicMaterial& a = Make("a");
    PhysicMaterial& b = Make("b");
    ASSERT_NE(a.GetKitMaterial(), nullptr);
    EXPECT_EQ(a.GetMaterialIndex(), 3) << "1 and 2 are the manager's";
    EXPECT_EQ(b.GetMaterialIndex(), 4);
    EXPECT_EQ(GetDynamicsScene()->getMaterialFromIndex(3), a.GetKitMaterial());
    const PhysicsKit::MaterialDesc& desc = a.GetKitMaterial()->GetDesc();
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.4f);
    EXPECT_FLOAT_EQ(desc.staticFriction, 0.4f);
    // Releasing has to clear both sides: the material's own pointer and the scene's entry at index
    // 3.
    a.ReleaseMainThreadResources();
    EXPECT_EQ(a.GetKitMaterial(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->getMaterialFromIndex(3), nullptr);
}

TEST_F(Materials, RestitutionIsTheClampedBounciness)
{
    struct Case
    {
        float bounciness, restitution;
    };
    // 1.5 comes down to 1 and -0.2 up to 0, while 0 and 1 pass unchanged. NaN must give 0, which a
    // clamp made of plain comparisons does not ensure, since every ordered comparison with NaN is
    // false.
    const Case cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.3f, 0.3f}, {0, 0}, {1, 1}, {NAN, 0}};
    PhysicMaterial& material = Make("bouncy");
    for (const Case& c : cases)
    {
        material.SetBounciness(c.bounciness);
        material.OnAfterLoad(0);
        EXPECT_FLOAT_EQ(material.GetKitMaterial()->GetDesc().restitution, c.restitution) << c.bounciness;
    }
}

TEST_F(Materials, AnisotropyFromTheSecondFrictionDirection)
{
    struct Case
    {
        Vector3f direction;
        bool anisotropic;
        Vector3f expected;
    };
    // The direction is normalised: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). A length of
    // 0.05 is too short to count, while 0.1 is accepted and becomes a full unit vector. The zero
    // row follows an anisotropic one, so it also shows that the flag and the old direction are
    // cleared.
    const Case cases[] = {
        {Vector3f(0.05f, 0, 0), false, Vector3f(0, 0, 0)},
        {Vector3f(0, 3, 4), true, Vector3f(0, 0.6f, 0.8f)},
        {Vector3f(0, 0, 0), false, Vector3f(0, 0, 0)},
        {Vector3f(0.1f, 0, 0), true, Vector3f(1, 0, 0)},
    };
    // One material serves all the rows, so each load has to overwrite what the row before left in
    // the kit.
    PhysicMaterial& material = Make("grain");
    for (const Case& c : cases)
    {
        material.SetFrictionDirection2(c.direction);
        material.OnAfterLoad(0);
        PhysicsKit::Material& kit = *material.GetKitMaterial();
        EXPECT_EQ((kit.getFlags() & PhysicsKit::kMaterialAnisotropic) != 0, c.anisotropic) << c.direction.y;
        EXPECT_FLOAT_EQ(kit.getDirOfAnisotropy().x, c.expected.x);
        EXPECT_FLOAT_EQ(kit.getDirOfAnisotropy().y, c.expected.y);
        EXPECT_FLOAT_EQ(kit.getDirOfAnisotropy().z, c.expected.z);
    }
}

TEST_F(Materials, TheDefaultMaterialIsCopiedIntoMaterialZero)
{
    PhysicMaterial& ice = Make("ice");
    // The setters change only the fields. The kit material keeps the 0.4 it was loaded with in
    // Make, and that is what ApplyDefaultMaterial copies below.
    ice.SetDynamicFriction(0.05f);
    ice.SetStaticFriction(0.1f);
    manager->SetDefaultMaterialReference(PPtr<PhysicMaterial>(&ice));
    manager->ApplyDefaultMaterial();
    EXPECT_EQ(manager->GetDefaultMaterial(), &ice);
    // The reference is kept through the later changes, so material 0 has to be updated in place
    // and not replaced.
    const PhysicsKit::Material& zero = *GetDynamicsScene()->getMaterialFromIndex(0);
    EXPECT_FLOAT_EQ(zero.GetDesc().dynamicFriction, 0.4f) << "the kit material as last loaded";
    // A change to the default material reaches material 0 at once.
    ice.OnAfterLoad(0);
    EXPECT_FLOAT_EQ(zero.GetDesc().dynamicFriction, 0.05f);
    EXPECT_FLOAT_EQ(zero.GetDesc().staticFriction, 0.1f);
    // With an empty reference, material 0 goes back to the built-in 0.6. The manager also stops
    // referring to ice before the fixture destroys it.
    manager->SetDefaultMaterialReference(PPtr<PhysicMaterial>());
    manager->ApplyDefaultMaterial();
    EXPECT_FLOAT_EQ(zero.GetDesc().dynamicFriction, 0.6f);
}

TEST_F(Materials, FileLayoutOldNamesAndBadValues)
{
    PhysicMaterial& material = Make("felt");
    TypeTree tree;
    BuildTypeTreeForObject(material, tree, 0);
    // The order of the names is the order of the values in the file, and the byte offsets used
    // further down depend on it.
    const char* names[] = {"m_Name",           "dynamicFriction", "staticFriction",   "bounciness",     "frictionCombine",
                           "bounceCombine",    "frictionDirection2", "dynamicFriction2", "staticFriction2"};
    ASSERT_EQ(tree.m_Children.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
    // Child 4 is frictionCombine, an enumeration in use but a plain int in the file.
    EXPECT_EQ(tree.m_Children[4]->m_Type, "int");
    EXPECT_NE(tree.m_Children[1]->m_MetaFlag & 0x800, 0u);
    std::vector<const char*> renames = GetFieldRenames("PhysicMaterial", "bounciness");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_STREQ(renames[0], "bouncyness");

    // Name, then dynamic, static, bounciness, the two modes, the direction and the two frictions.
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(material);
    SerializeTesting::FixtureBytes b;
    // The ten values after the name take 4 bytes each, 40 in all. Cutting them off from the end
    // keeps the name, whatever its length and padding.
    b.out.assign(bytes.begin(), bytes.begin() + (bytes.size() - 40));
    // Three values are not finite: the dynamic friction, the bounciness and the second static
    // friction. Each one must become 0 without disturbing its neighbours.
    b.f32(NAN).f32(0.2f).f32(INFINITY).u32(3).u32(1).f32(0).f32(1).f32(0).f32(0.5f).f32(-INFINITY);
    CoreTesting::LogCapture log;
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(material, b.out, true));
    EXPECT_EQ(material.GetDynamicFriction(), 0);
    EXPECT_FLOAT_EQ(material.GetStaticFriction(), 0.2f);
    // Infinity is refused and becomes 0. It is not clamped to 1, as a finite value that is too
    // large would be in the kit.
    EXPECT_EQ(material.GetBounciness(), 0);
    EXPECT_EQ(material.GetFrictionCombine(), 3);
    EXPECT_EQ(material.GetBounceCombine(), 1);
    EXPECT_FLOAT_EQ(material.GetDynamicFriction2(), 0.5f);
    EXPECT_EQ(material.GetStaticFriction2(), 0);
    // One message for each of the three bad values, each with the material's name in quotes.
    EXPECT_EQ(log.Count("\"felt\""), 3);
    EXPECT_TRUE(log.Contains("dynamicFriction is not a finite number"));
    EXPECT_TRUE(log.Contains("bounciness is not a finite number"));
}
