/*
 * Checks the class registry through Object's static lookups and through Object::Produce(), which
 * turns a class ID into an object. The fixture initialises the classes before each test, so
 * lookups find the engine's rows as well as the test classes. The first tests compare the table,
 * the derivation check and the subclass search with fixed class IDs. The later ones create
 * objects, run a registered init callback and read back the fields packed beside the memory label.
 * Produced objects belong to the caller, so the production test destroys its own.
 */
#include <algorithm>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace
{
using namespace ObjectTesting;

class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureClassesInitialized(); }
};

TEST_F(ClassRegistryTest, EngineClassTableMatchesTheFileFormat)
{
    struct Row
    {
        int id;
        const char* name;
        int base;
        bool isAbstract;
    };
    // The base column is the direct superclass, and 0 ends the chain: 114 leads to 8, then 2, then
    // 18, then 0.
    const Row rows[] = {
        {1, "GameObject", 18, false},    {2, "Component", 18, false},      {4, "Transform", 2, false},
        {8, "Behaviour", 2, true},       {21, "Material", 130, false},     {28, "Texture2D", 27, false},
        {48, "Shader", 49, false},       {114, "MonoBehaviour", 8, false}, {130, "NamedObject", 18, true},
        {224, "RectTransform", 2, false}, {235, "WheelJoint2D", 229, false}, {18, "EditorExtension", 0, false},
    };
    for (const Row& row : rows)
    {
        const ClassRecord* record = Object::FindClassRecord(row.id);
        // An ASSERT, because the next lines dereference the record.
        ASSERT_NE(record, nullptr) << row.name;
        EXPECT_EQ(record->name, row.name);
        EXPECT_EQ(Object::GetSuperClassID(row.id), row.base) << row.name;
        EXPECT_EQ(record->isAbstract, row.isAbstract) << row.name;
        EXPECT_EQ(Object::ClassNameToID(row.name), row.id);
    }
    size_t count = 0;
    GetEngineClassTable(count);
    // Pins the size of the table, so adding or removing an engine class means changing this number
    // too.
    EXPECT_EQ(count, 124u);
    EXPECT_EQ(Object::ClassNameToID("GameObject"), 1);
    // Name lookup is case-sensitive and answers -1 for a name it does not know.
    EXPECT_EQ(Object::ClassNameToID("gameobject"), -1);
    EXPECT_EQ(Object::ClassNameToID(std::string("Transform")), 4);
    // ID 7 has no row. A superclass of 0 therefore does not prove that a class exists: 18 gives 0
    // as well.
    EXPECT_EQ(Object::ClassIDToName(7), "");
    EXPECT_EQ(Object::FindClassRecord(7), nullptr);
    EXPECT_EQ(Object::GetSuperClassID(7), 0);
}

TEST_F(ClassRegistryTest, DerivedClassMatrix)
{
    size_t count = 0;
    const EngineClassEntry* table = GetEngineClassTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(Object::IsDerivedFrom(table[i].classID, table[i].classID)) << table[i].name;
        EXPECT_TRUE(Object::IsDerivedFrom(table[i].classID, 0)) << table[i].name;
    }
    EXPECT_FALSE(Object::IsDerivedFrom(1, 2));
    EXPECT_TRUE(Object::IsDerivedFrom(114, 8));
    EXPECT_TRUE(Object::IsDerivedFrom(114, 2));
    EXPECT_TRUE(Object::IsDerivedFrom(114, 18));
    // Both 224 and 4 have base 2, so they are siblings whatever their names suggest.
    EXPECT_FALSE(Object::IsDerivedFrom(224, 4));
    EXPECT_FALSE(Object::IsDerivedFrom(8, 114)) << "a base does not derive from its subclass";
    EXPECT_FALSE(Object::IsDerivedFrom(7, 7)) << "an unregistered ID has no row";
    // IDs outside the table fail even against base 0, which every row of the table passes.
    EXPECT_FALSE(Object::IsDerivedFrom(-1, 0));
    EXPECT_FALSE(Object::IsDerivedFrom(236, 0));
}

TEST_F(ClassRegistryTest, FindAllDerivedClasses)
{
    const std::vector<int> concreteManagers = {5,  11, 13,  19,  29,  30,  47,  55,  78,  94, 98,
                                               104, 116, 126, 127, 129, 141, 147, 155, 157, 196};
    std::vector<int> found;
    // With true, abstract classes are left out. The second search adds 3, 6 and the starting class
    // 9 itself.
    Object::FindAllDerivedClasses(9, found, true);
    EXPECT_EQ(found, concreteManagers);

    std::vector<int> withAbstract = concreteManagers;
    withAbstract.push_back(3);
    withAbstract.push_back(6);
    withAbstract.push_back(9);
    std::sort(withAbstract.begin(), withAbstract.end());
    found.clear();
    Object::FindAllDerivedClasses(9, found, false);
    EXPECT_EQ(found, withAbstract);

    // The vector is not cleared by the search: 999 stays in front, and only the appended part is
    // in order.
    found = {999};
    Object::FindAllDerivedClasses(TestThing::ClassID, found, false);
    EXPECT_EQ(found, (std::vector<int>{999, 10, 14})) << "appends in ascending class ID";
}

TEST_F(ClassRegistryTest, ProduceFollowsItsMode)
{
    ScopedLogCapture log;
    // Instance ID 0 asks for a fresh runtime ID, which is negative and even.
    Object* thing = Object::Produce(TestThing::ClassID, 0, 6, kCreateAndRegister);
    ASSERT_NE(thing, nullptr);
    EXPECT_LT(thing->GetInstanceID(), 0);
    EXPECT_EQ(thing->GetInstanceID() % 2, 0);
    EXPECT_EQ(thing->GetClassID(), TestThing::ClassID);
    EXPECT_EQ(thing->GetMemoryLabel(), 6);
    EXPECT_EQ(FindInstanceID(thing->GetInstanceID()), thing);
    EXPECT_EQ(Object::GetClassName(*thing), "TestThing");

    Object* deferred = Object::Produce(TestThing::ClassID, 1234, 6, kCreateDeferRegistration);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->GetInstanceID(), 1234);
    EXPECT_EQ(deferred->GetClassID(), TestThing::ClassID);
    EXPECT_EQ(FindInstanceID(1234), nullptr) << "the loading thread's objects are integrated later";

    EXPECT_EQ(Object::Produce(TestAbstractThing::ClassID, 0, 6, kCreateAndRegister), nullptr);
    EXPECT_EQ(Object::Produce(NamedObject::ClassID, 0, 6, kCreateAndRegister), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "abstract classes produce nothing, quietly";

    EXPECT_EQ(Object::Produce(7, 0, 6, kCreateAndRegister), nullptr);
    EXPECT_EQ(log.Count("class ID 7"), 1) << "an unknown class ID is refused with a message";

    // The deferred object never entered the instance map, so its memory is released directly,
    // while the registered one goes through DestroySingleObject().
    const int aliveBefore = TestThing::Alive();
    DestroySingleObject(thing);
    DestroyObjectMemory(deferred);
    EXPECT_EQ(TestThing::Alive(), aliveBefore - 2);
}

TEST_F(ClassRegistryTest, RegisteringCallbacksTwiceLogsAndKeepsTheSecond)
{
    // Static, so the lambdas can write it without a capture and still convert to plain function
    // pointers.
    static int which = 0;
    ScopedLogCapture log;
    Object::RegisterClassCallbacks(200, nullptr, [] { which = 1; }, nullptr, nullptr);
    Object::RegisterClassCallbacks(200, nullptr, [] { which = 2; }, nullptr, nullptr);
    EXPECT_EQ(log.Count("ClassID: 200 is already registered. ClassID's have to be unique"), 1);
    Object::CallClassInitCallbacks();
    EXPECT_EQ(which, 2);
}

TEST_F(ClassRegistryTest, HideFlagsAndPersistentBitShareThePackedWord)
{
    TestThing thing(44, kCreateAndRegister);
    // Only the low four bits are kept: 0x1D is binary 11101, and 1101 is 13. The fifth bit must
    // not spill into the neighbouring fields of the word.
    thing.SetHideFlags(0x1D);
    EXPECT_EQ(thing.GetHideFlags(), 13);
    EXPECT_EQ(thing.GetMemoryLabel(), 44);
    thing.SetIsPersistent(true);
    EXPECT_TRUE(thing.IsPersistent());
    EXPECT_EQ(thing.GetHideFlags(), 13);
    thing.SetHideFlags(0);
    EXPECT_TRUE(thing.IsPersistent());
    EXPECT_EQ(thing.GetMemoryLabel(), 44);
}
} // namespace
