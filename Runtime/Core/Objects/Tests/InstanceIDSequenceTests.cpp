// Its own binary: the runtime counter is process-wide, so the first IDs are only seen in a
// process that has created no object before.
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace
{
using namespace ObjectTesting;

TEST(InstanceIDs, RuntimeIDsStepDownByTwoAndJumpPastTheReserve)
{
    EnsureClassesInitialized();
    std::vector<Object*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(Object::Produce(TestThing::ClassID, 0, 6, kCreateAndRegister));
    EXPECT_EQ(made[0]->GetInstanceID(), -12);
    EXPECT_EQ(made[1]->GetInstanceID(), -14);
    EXPECT_EQ(made[2]->GetInstanceID(), -16);
    EnsureRuntimeInstanceIDRange();
    made.push_back(Object::Produce(TestThing::ClassID, 0, 6, kCreateAndRegister));
    EXPECT_EQ(made.back()->GetInstanceID(), -10002);
    EnsureRuntimeInstanceIDRange();
    made.push_back(Object::Produce(TestThing::ClassID, 0, 6, kCreateRegistryLocked));
    EXPECT_EQ(made.back()->GetInstanceID(), -10004) << "a second call changes nothing";
    for (Object* object : made)
        DestroySingleObject(object);
}
} // namespace
