// The kit's engine glue: its blocks come from the physics label's allocator, and its reports reach
// the engine log (debug warnings dropped), also while a real scene runs.

#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/PhysicsKitAllocator.h"

// Each block is checked while it is still allocated: its address must be a multiple of 16 and lie
// in the physics label's allocator.
TEST(PhysicsKitGlue, BlocksAreAlignedAndOwnedByThePhysicsLabel)
{
    GetMemoryManager().ThreadInitialize();
    PhysicsKitAllocator allocator;
    BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
    ASSERT_NE(physics, nullptr);
    // The sizes 1, 24 and 100 are not multiples of 16, so the alignment cannot simply follow from
    // the size.
    for (size_t size : {size_t(1), size_t(24), size_t(100), size_t(4096)})
    {
        void* block = allocator.Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
        EXPECT_TRUE(physics->Contains(block)) << size;
        allocator.Free(block);
    }
    // Freeing null must do nothing; the test passes if the call returns.
    allocator.Free(nullptr);
}

TEST(PhysicsKitGlue, ErrorStreamLogsAllButDebugWarnings)
{
    CoreTesting::LogCapture log;
    ErrorStream stream;
    stream.ReportError(PhysicsKit::OutputStream::kErrorDebugWarning, "a debug warning", "Kit.cpp", 12);
    stream.ReportError(PhysicsKit::OutputStream::kErrorInvalidParameter, "a bad parameter", "Kit.cpp", 34);
    // The answer 0 is part of what the kit gets back from a reported assertion.
    EXPECT_EQ(stream.ReportAssertionViolation("an assertion", "Kit.cpp", 56), 0);
    stream.Print("a print");
    EXPECT_FALSE(log.Contains("a debug warning"));
    EXPECT_TRUE(log.Contains("a bad parameter"));
    EXPECT_TRUE(log.Contains("an assertion"));
    EXPECT_TRUE(log.Contains("a print"));
}

TEST(PhysicsKitGlue, SceneRunsOnTheLabelledAllocatorAndReportsThroughTheLog)
{
    GetMemoryManager().ThreadInitialize();
    CoreTesting::LogCapture log;
    PhysicsKitAllocator allocator;
    ErrorStream stream;
    BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
    // Taken before the SDK exists, as the baseline for both comparisons below.
    size_t before = physics->GetAllocatedMemorySize();
    PhysicsKit::SDK* sdk = PhysicsKit::CreatePhysicsSDK(allocator, stream);
    ASSERT_NE(sdk, nullptr);
    PhysicsKit::SceneDesc desc;
    desc.gravity = PhysicsKit::Vec3{0, -9.81f, 0};
    PhysicsKit::Scene* scene = sdk->createScene(desc);
    PhysicsKit::ShapeDesc ball;
    ball.type = PhysicsKit::kShapeSphere;
    ball.radius = 0.5f;
    PhysicsKit::BodyDesc body;
    body.mass = 1;
    PhysicsKit::ActorDesc actor;
    actor.body = &body;
    // The descriptors refer to the body and the shape by pointer, so both must stay alive until
    // createActor has returned.
    actor.shapes = &ball;
    actor.shapeCount = 1;
    ASSERT_NE(scene->createActor(actor), nullptr);
    scene->simulate(0.02f);
    EXPECT_GT(physics->GetAllocatedMemorySize(), before);
    // A negative step is refused with a message, which has to come through the stream into the
    // log.
    scene->simulate(-1.0f);
    EXPECT_TRUE(log.Contains("simulate: the time step is not a finite value >= 0"));
    // Neither scene nor actor is released by hand, so a return to the baseline shows that they go
    // with the SDK. The allocator and the stream are declared before it and outlive it.
    PhysicsKit::ReleasePhysicsSDK(sdk);
    EXPECT_EQ(physics->GetAllocatedMemorySize(), before);
}
