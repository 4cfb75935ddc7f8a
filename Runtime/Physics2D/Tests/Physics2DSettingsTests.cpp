// The 2D settings and material: defaults, file layout, the clamps a file goes through, the layer
// question, gravity and waking, and the library tuning values as this build honours them.

#include <box2d/box2d.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace Physics2DTesting;
using Bytes = SerializeTesting::FixtureBytes;

namespace
{
// NaN compares false with every number, so where a clamp sends it depends on how its comparisons
// are written. The cases below pin that down.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The eleven tuning floats in file order.
struct Tuning
{
    // The position in this array is how test cases name a value, so File, Got and kDefaultTuning
    // must all keep the same order.
    float values[11];
};
// The angular entries, 8, 360 and 2 at indices 2, 4 and 10, are in degrees.
constexpr Tuning kDefaultTuning{{1, 0.2f, 8, 100, 360, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2}};

class Settings : public Physics2DFixture
{
protected:
    // Builds the stream by hand instead of through the settings' own writer, so it can hold values
    // that the setters would refuse and can serve as an independent check of what is written.
    Bytes File(Vector2f gravity, int velocityIterations, int positionIterations, const Tuning& tuning,
               bool hitTriggers, bool startInColliders, bool changeStops, std::vector<UInt32> words)
    {
        Bytes b;
        b.f32(gravity.x).f32(gravity.y);
        // The reference to the default material, left null.
        b.u32(0).u32(0);
        b.u32(UInt32(velocityIterations)).u32(UInt32(positionIterations));
        for (float f : tuning.values)
            b.f32(f);
        // The three flags take one byte each, so padding is needed before the word count that
        // follows.
        b.u8(hitTriggers).u8(startInColliders).u8(changeStops).align();
        // The count goes before the words, which lets a test store a matrix shorter than 32
        // layers.
        b.u32(UInt32(words.size()));
        for (UInt32 w : words)
            b.u32(w);
        return b;
    }
    // Reads into the fixture's own settings object. Tests that look at the world or at fixtures
    // call OnAfterLoad or ApplyTuning themselves afterwards.
    bool Read(const Bytes& b) { return SerializeTesting::ReadObjectFromBytes(*settings, b.out, true); }
    // One word per layer with one bit per other layer. All bits set means that every pair
    // collides.
    std::vector<UInt32> AllLayers() { return std::vector<UInt32>(32, 0xFFFFFFFFu); }
    // The settings' eleven tuning floats, in file order.
    Tuning Got() const
    {
        return {{settings->GetVelocityThreshold(), settings->GetMaxLinearCorrection(),
                 settings->GetMaxAngularCorrection(), settings->GetMaxTranslationSpeed(),
                 settings->GetMaxRotationSpeed(), settings->GetMinPenetrationForPenalty(),
                 settings->GetBaumgarteScale(), settings->GetBaumgarteTimeOfImpactScale(),
                 settings->GetTimeToSleep(), settings->GetLinearSleepTolerance(),
                 settings->GetAngularSleepTolerance()}};
    }
};
} // namespace

TEST_F(Settings, DefaultsAndTheirFileImage)
{
    EXPECT_EQ(settings->GetGravity(), Vector2f(0, -9.81f));
    EXPECT_EQ(settings->GetVelocityIterations(), 8);
    EXPECT_EQ(settings->GetPositionIterations(), 3);
    const Tuning got = Got();
    // Exact comparison is right here, since no arithmetic should touch a default.
    for (size_t i = 0; i < std::size(got.values); ++i)
        EXPECT_EQ(got.values[i], kDefaultTuning.values[i]) << "tuning value " << i;
    EXPECT_TRUE(settings->GetRaycastsHitTriggers());
    EXPECT_TRUE(settings->GetRaycastsStartInColliders());
    EXPECT_FALSE(settings->GetChangeStopsCallbacks());
    EXPECT_EQ(settings->GetLayerCollisionMatrix(), AllLayers());
    // Written, the defaults are exactly the stream the layout gives.
    Bytes expected = File(Vector2f(0, -9.81f), 8, 3, kDefaultTuning, true, true, false, AllLayers());
    // Comparing whole streams also catches a wrong field order, missing padding or an extra field,
    // which the getters above would not show.
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*settings), expected.out);
}

TEST_F(Settings, TypeTreeNamesTypesAndFlags)
{
    TypeTree tree;
    BuildTypeTreeForObject(*settings, tree, 0);
    EXPECT_EQ(tree.m_Type, "Physics2DSettings");
    const char* const names[] = {"m_Gravity", "m_DefaultMaterial", "m_VelocityIterations", "m_PositionIterations",
                                 "m_VelocityThreshold", "m_MaxLinearCorrection", "m_MaxAngularCorrection",
                                 "m_MaxTranslationSpeed", "m_MaxRotationSpeed", "m_MinPenetrationForPenalty",
                                 "m_BaumgarteScale", "m_BaumgarteTimeOfImpactScale", "m_TimeToSleep",
                                 "m_LinearSleepTolerance", "m_AngularSleepTolerance", "m_RaycastsHitTriggers",
                                 "m_RaycastsStartInColliders", "m_ChangeStopsCallbacks", "m_LayerCollisionMatrix"};
    // Must stop the test on failure, because the loop below indexes the children by position.
    ASSERT_EQ(tree.m_Children.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        EXPECT_EQ(node.m_Name, names[i]);
        // By position: 0 is the gravity, 1 the material, 2 and 3 the iteration counts, 4 to 14 the
        // eleven tuning floats, 15 to 17 the switches and 18 the matrix.
        const char* type = i == 0 ? "Vector2f" : i == 1 ? "PPtr<PhysicsMaterial2D>" : i < 4 ? "int" : i < 15 ? "float"
                           : i < 18 ? "bool" : "vector";
        EXPECT_EQ(node.m_Type, type) << names[i];
    }
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 0x200000u, 0x200000u);
    EXPECT_EQ(tree.m_Children[18]->m_MetaFlag & 1u, 1u);
    // Goes down through the vector's array node to the element, which follows the size. The words
    // must be unsigned, since bit 31 stands for a layer.
    EXPECT_EQ(tree.m_Children[18]->m_Children[0]->m_Children[1]->m_Type, "unsigned int");
    // Older files name the callback switch after deletions.
    std::vector<const char*> renames = GetFieldRenames("Physics2DSettings", "m_ChangeStopsCallbacks");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_STREQ(renames[0], "m_DeleteStopsCallbacks");
}

TEST_F(Settings, AFileGoesThroughTheClamps)
{
    struct Case
    {
        const char* what;
        int velocityIterations, positionIterations;
        // An index into Tuning::values.
        int index;       // the tuning value changed, -1 none
        float stored;    // in the file
        float expected;  // after reading
    };
    // The cases show a range of 0.0001 to 1 for the penetration at index 5 and bounds of 0.0001
    // and 1000000 for the other values tried. Out-of-range input is moved to a bound and the read
    // still succeeds.
    const Case cases[] = {
        {"iterations 0 and -5 become 1", 0, -5, -1, 0, 0},
        {"penetration 5 becomes 1", 8, 3, 5, 5, 1},
        {"penetration 0 becomes the lower bound", 8, 3, 5, 0, 0.0001f},
        {"threshold below the range", 8, 3, 0, -3, 0.0001f},
        {"translation above the range", 8, 3, 3, 2e6f, 1000000},
        {"NaN rotation ends at the upper bound", 8, 3, 4, kNaN, 1000000},
        {"infinite sleep time ends at the upper bound", 8, 3, 8, kInf, 1000000},
        {"angular tolerance in range is kept", 8, 3, 10, 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Tuning tuning = kDefaultTuning;
        if (c.index >= 0)
            tuning.values[c.index] = c.stored;
        CoreTesting::LogCapture log;
        ASSERT_TRUE(Read(File(Vector2f(1, 2), c.velocityIterations, c.positionIterations, tuning, true, true, false,
                              AllLayers())));
        // Counts below 1 are raised to 1: 0 and -5 both give 1, while 8 and 3 stay.
        EXPECT_EQ(settings->GetVelocityIterations(), c.velocityIterations <= 1 ? 1 : c.velocityIterations);
        EXPECT_EQ(settings->GetPositionIterations(), c.positionIterations <= 1 ? 1 : c.positionIterations);
        const Tuning got = Got();
        // All eleven are compared, so a clamp that touched a neighbouring value would fail as
        // well.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(got.values[i], i == c.index ? c.expected : kDefaultTuning.values[i]) << "tuning value " << i;
        // Unlike the default, (1, 2) proves that the values came from this stream.
        EXPECT_EQ(settings->GetGravity(), Vector2f(1, 2));
    }
}

TEST_F(Settings, NonFiniteGravityInAFileBecomesTheDefaultWithAnError)
{
    // One bad component is enough to replace the whole vector: (NaN, 0) becomes (0, -9.81), not
    // (0, 0). The last vector has two bad components and still gives a single error.
    for (Vector2f bad : {Vector2f(kNaN, 0), Vector2f(0, kInf), Vector2f(-kInf, kNaN)})
    {
        CoreTesting::LogCapture log;
        ASSERT_TRUE(Read(File(bad, 8, 3, kDefaultTuning, true, true, false, AllLayers())));
        EXPECT_EQ(settings->GetGravity(), Vector2f(0, -9.81f));
        EXPECT_EQ(log.Count("m_Gravity is not finite"), 1);
        // Loading is what hands the gravity to the Box2D world, so the world is checked only after
        // this call.
        settings->OnAfterLoad(0);
        EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -9.81f);
        EXPECT_TRUE(std::isfinite(GetPhysics2DWorld()->GetGravity().x));
    }
    CoreTesting::LogCapture log;
    // The setter differs from the file path: it refuses the value and keeps the gravity it had,
    // which here happens to be the default from the last read.
    settings->SetGravity(Vector2f(kNaN, 1));
    EXPECT_EQ(log.Count("gravity must be finite"), 1);
    EXPECT_EQ(settings->GetGravity(), Vector2f(0, -9.81f));
}

TEST_F(Settings, ShortMatrixAndTheCallbackSwitchFromAFile)
{
    // A matrix of 3 words, layer 1 not colliding with layer 4: the rest collide with everything.
    std::vector<UInt32> words = {0xFFFFFFFFu, ~(1u << 4), 0xFFFFFFFFu};
    // The three switches are stored as the opposite of their defaults, so the checks at the end
    // cannot pass on values that were never read.
    ASSERT_TRUE(Read(File(Vector2f(0, -1), 8, 3, kDefaultTuning, false, false, true, words)));
    // The missing 29 words are filled up with all bits set.
    EXPECT_EQ(settings->GetLayerCollisionMatrix().size(), 32u);
    // Bit 4 of word 1 is clear, so the pair (1, 4) is ignored. The pair (4, 1) is looked up as bit
    // 1 of word 4, one of the filled words, so a matrix that is not symmetric stays that way.
    EXPECT_TRUE(settings->GetIgnoreLayerCollision(1, 4));
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(4, 1)) << "only word 1 lost the bit";
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(31, 31));
    EXPECT_FALSE(settings->GetRaycastsHitTriggers());
    EXPECT_FALSE(settings->GetRaycastsStartInColliders());
    EXPECT_TRUE(settings->GetChangeStopsCallbacks());
}

TEST_F(Settings, LayerNumbersOutsideTheRangeAreAnErrorAndCollide)
{
    // Every layer pair of a matrix with no collisions at all, so a refused pair shows as false.
    ASSERT_TRUE(Read(File(Vector2f(0, -1), 8, 3, kDefaultTuning, true, true, false, std::vector<UInt32>(32, 0))));
    struct Case
    {
        int a, b;
        // Doubles as the expected answer: with an all-zero matrix a valid pair is ignored, and a
        // refused one reports false.
        bool valid;
    };
    const Case cases[] = {{0, 0, true}, {0, 31, true}, {31, 0, true}, {3, 32, false},
                          {32, 3, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        CoreTesting::LogCapture log;
        // For (3, 32) the answer is false with one error logged; for (0, 31), the edge of the
        // range, it is true and nothing is logged.
        EXPECT_EQ(settings->GetIgnoreLayerCollision(c.a, c.b), c.valid);
        EXPECT_EQ(log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"),
                  c.valid ? 0 : 1);
    }
}

TEST_F(Settings, GravityWakesOnlyWhatItPulls)
{
    b2World* world = GetPhysics2DWorld();
    // Makes a body directly in the Box2D world, with no collider or game object behind it.
    auto make = [&](b2BodyType type, float gravityScale) {
        b2BodyDef def;
        def.type = type;
        def.gravityScale = gravityScale;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1;
        body->CreateFixture(&circle, 1.0f);
        // Box2D creates bodies awake, so without this the checks below would say nothing about
        // gravity.
        body->SetAwake(false);
        return body;
    };
    b2Body* pulled = make(b2_dynamicBody, 1);
    b2Body* floating = make(b2_dynamicBody, 0);
    b2Body* driven = make(b2_kinematicBody, 1);
    // This is a real change, from the default to zero, so it shows that the new value decides and
    // not the mere fact of a change.
    settings->SetGravity(Vector2f(0, 0));
    EXPECT_FALSE(pulled->IsAwake()) << "no gravity wakes nothing";
    EXPECT_EQ(world->GetGravity().y, 0);
    // A sideways pull counts as much as a downward one. Only the dynamic body with a gravity scale
    // other than 0 wakes: the scale of 0 cancels the pull for one, and gravity does not move
    // kinematic bodies.
    settings->SetGravity(Vector2f(1, 0));
    EXPECT_TRUE(pulled->IsAwake());
    EXPECT_FALSE(floating->IsAwake());
    EXPECT_FALSE(driven->IsAwake());
    EXPECT_EQ(world->GetGravity().x, 1);
    // The bodies were made straight in the world, so the test has to remove them itself.
    for (b2Body* body : {pulled, floating, driven})
        world->DestroyBody(body);
}

TEST_F(Settings, TheRunTimeTuningValuesReachFixturesAndPolygonAndEdgeShapes)
{
    // The ground body belongs to the world setup and not to this test, so only the fixtures added
    // to it are destroyed at the end.
    b2Body* ground = GetPhysics2DGroundBody();
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(1, 0));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    // Box2D clones the shape into the fixture. The local shapes therefore never change, and the
    // checks below must go through GetShape.
    b2Fixture* fixtures[] = {ground->CreateFixture(&box, 0), ground->CreateFixture(&edge, 0),
                             ground->CreateFixture(&circle, 0)};
    Tuning tuning = kDefaultTuning;
    tuning.values[0] = 3;     // velocity threshold
    tuning.values[5] = 0.05f; // skin radius
    ASSERT_TRUE(Read(File(Vector2f(0, -9.81f), 8, 3, tuning, true, true, false, AllLayers())));
    // The fixtures existed before the new values were loaded, so this shows that existing ones are
    // updated, not only those made later.
    settings->OnAfterLoad(0);
    for (b2Fixture* fixture : fixtures)
        EXPECT_EQ(fixture->GetRestitutionThreshold(), 3);
    EXPECT_EQ(fixtures[0]->GetShape()->m_radius, 0.05f);
    EXPECT_EQ(fixtures[1]->GetShape()->m_radius, 0.05f);
    EXPECT_EQ(fixtures[2]->GetShape()->m_radius, 0.5f) << "a circle's radius is its own";
    // The values in force can also be read without going through a fixture.
    EXPECT_EQ(GetPhysics2DVelocityThreshold(), 3);
    EXPECT_EQ(GetPhysics2DPolygonRadius(), 0.05f);
    // The setter clamps 7 to 1 and reaches the existing polygon at once, with no OnAfterLoad in
    // between.
    settings->SetMinPenetrationForPenalty(7);
    EXPECT_EQ(fixtures[0]->GetShape()->m_radius, 1.0f);
    for (b2Fixture* fixture : fixtures)
        ground->DestroyFixture(fixture);
}

TEST_F(Settings, AValueTheLibraryCannotTakeIsWarnedAboutOncePerValue)
{
    // The compiled values the defaults equal, and the two they do not.
    const Physics2DTuningValues& compiled = GetCompiledPhysics2DTuning();
    // The compiled values keep angles in radians while the settings use degrees; 0.017453292 is pi
    // / 180, so 8 degrees is about 0.1396.
    EXPECT_FLOAT_EQ(compiled.maxLinearCorrection, 0.2f);
    EXPECT_FLOAT_EQ(compiled.maxAngularCorrectionRadians, 8 * 0.017453292f);
    EXPECT_FLOAT_EQ(compiled.maxTranslation, 2);
    EXPECT_FLOAT_EQ(compiled.maxRotationRadians, 90 * 0.017453292f);
    EXPECT_FLOAT_EQ(compiled.angularSleepToleranceRadians, 2 * 0.017453292f);
    struct Case
    {
        const char* field;
        int index;
        float value;
        int warnings;
    };
    // The order matters, because values already warned about are remembered from case to case: 0.5
    // warns once and is then silent, while 0.75 is new and warns again. Values equal to the
    // compiled ones, such as 2 for the translation or 90 for the rotation, give no warning.
    const Case cases[] = {
        {"m_MaxLinearCorrection", 1, 0.5f, 1},   {"m_MaxLinearCorrection", 1, 0.5f, 0},
        {"m_MaxLinearCorrection", 1, 0.75f, 1},  {"m_MaxTranslationSpeed", 3, 2, 0},
        {"m_MaxTranslationSpeed", 3, 37, 1},     {"m_MaxRotationSpeed", 4, 90, 0},
        {"m_AngularSleepTolerance", 10, 2, 0},   {"m_AngularSleepTolerance", 10, 3, 1},
        {"m_TimeToSleep", 8, 0.5f, 0},           {"m_BaumgarteScale", 6, 0.3f, 1},
        // The settings' defaults are not warned about, though the library keeps 2 and 90°.
        {"m_MaxTranslationSpeed", 3, 100, 0},    {"m_MaxRotationSpeed", 4, 360, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        Tuning tuning = kDefaultTuning;
        // Sets these two to what the library was compiled with, so the tuning matches it apart
        // from the case's own value. This has to come before the assignment by index, or the cases
        // for 3 and 4 would be overwritten.
        tuning.values[3] = 2;
        tuning.values[4] = 90;
        tuning.values[c.index] = c.value;
        ASSERT_TRUE(Read(File(Vector2f(0, -9.81f), 8, 3, tuning, true, true, false, AllLayers())));
        // Starts after the read, so only messages from ApplyTuning are counted.
        CoreTesting::LogCapture log;
        settings->ApplyTuning();
        EXPECT_EQ(log.Count(c.field), c.warnings);
        EXPECT_EQ(int(log.Lines().size()), c.warnings) << "no other value is warned about";
    }
}

TEST(PhysicsMaterial2D, DefaultsLayoutAndClamps)
{
    // Made without the fixture, so the test owns the object and destroys it at the end.
    auto* material = Produce<PhysicsMaterial2D>();
    material->ResetToDefaults();
    EXPECT_EQ(material->GetFriction(), 0.4f);
    EXPECT_EQ(material->GetBounciness(), 0);
    TypeTree tree;
    BuildTypeTreeForObject(*material, tree, 0);
    // Only a minimum is required, and the two fields are found from the end, so fields that come
    // before them do not matter.
    ASSERT_GE(tree.m_Children.size(), 2u);
    const TypeTree& friction = *tree.m_Children[tree.m_Children.size() - 2];
    const TypeTree& bounciness = *tree.m_Children.back();
    EXPECT_EQ(friction.m_Name, "friction");
    EXPECT_EQ(bounciness.m_Name, "bounciness");
    EXPECT_EQ(friction.m_Type, "float");
    EXPECT_EQ(friction.m_MetaFlag & 2048u, 2048u);
    EXPECT_EQ(bounciness.m_MetaFlag & 2048u, 2048u);
    struct Case
    {
        float stored, expected;
    };
    // The range is 0 to 100000. As in the settings, NaN ends at the upper bound; minus infinity
    // ends at 0.
    const Case cases[] = {{-1, 0}, {0.7f, 0.7f}, {200000, 100000}, {kNaN, 100000}, {-kInf, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Starting from the object's own stream keeps everything before the two floats valid,
        // whatever its length.
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(*material);
        // The two floats close the stream.
        std::memcpy(bytes.data() + bytes.size() - 8, &c.stored, 4);
        // Friction is at 8 bytes from the end and bounciness at 4. Both get the same stored value,
        // so one case tests both clamps.
        std::memcpy(bytes.data() + bytes.size() - 4, &c.stored, 4);
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*material, bytes, true));
        EXPECT_EQ(material->GetFriction(), c.expected);
        EXPECT_EQ(material->GetBounciness(), c.expected);
    }
    DestroySingleObject(material);
}
