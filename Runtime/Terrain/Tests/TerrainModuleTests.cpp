// The terrain module in the runtime init registry and the manager's life with the asset class:
// absent before class initialisation, installed by it, gone after clean-up. One process, in
// order, as engine start-up and shut-down run.

#include <gtest/gtest.h>

#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
TEST(TerrainModule, RegistersAfterPhysicsAndInstallsTheManagerWithTheClass)
{
    EXPECT_EQ(GetITerrainManager(), nullptr);
    RuntimeInitCleanupRegistry::RunInitializers();
    // Navigation, animation, physics, terrain, 2D physics, audio, UI: terrain and the physics its
    // collider builds on are linked here.
    ASSERT_EQ(RuntimeInitCleanupRegistry::GetCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(RuntimeInitCleanupRegistry::Get(i).initialize != nullptr, i == 2 || i == 3) << i;
    EXPECT_TRUE(Object::HasClassCallbacks(TerrainCollider::ClassID));
    EXPECT_TRUE(Object::HasClassCallbacks(TerrainData::ClassID));
    EXPECT_TRUE(Object::HasClassCallbacks(Tree::ClassID));

    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    const ClassRecord* terrain = Object::FindClassRecord(156);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(Object::ClassIDToName(156), "TerrainData");
    EXPECT_EQ(Object::GetSuperClassID(156), 130);
    EXPECT_EQ(Object::ClassIDToName(154), "TerrainCollider");
    EXPECT_EQ(Object::GetSuperClassID(154), 56);
    EXPECT_FALSE(Object::FindClassRecord(154)->isAbstract);
    EXPECT_EQ(Object::FindClassRecord(154)->objectSize, (int)sizeof(TerrainCollider)) << "not the stand-in";
    EXPECT_EQ(Object::ClassIDToName(193), "Tree");
    EXPECT_EQ(Object::GetSuperClassID(193), 2);
    Object* produced = Object::Produce(156, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(produced->GetDynamicClassID(), 156);
    EXPECT_NE(dynamic_cast<TerrainData*>(produced), nullptr);
    DestroySingleObject(produced);

    EXPECT_EQ(GetITerrainManager(), nullptr) << "not before the class initialisation";
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    EXPECT_NE(GetITerrainManager(), nullptr);
    Object::CallClassCleanupCallbacks();
    EXPECT_EQ(GetITerrainManager(), nullptr);
}
} // namespace
