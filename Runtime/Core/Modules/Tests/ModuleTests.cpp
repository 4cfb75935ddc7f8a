/*
 * Exercises the start-up registry, the callback rows and the segment helpers with GoogleTest. The
 * registry is process-wide state, so its test walks one growing sequence from zero pairs to the
 * limit of ten and must start before anything else has filled it. The callback test uses local
 * arrays instead. Both record the calls made in one shared trace string, which the callback test
 * clears before each Invoke it measures.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"

namespace
{
std::string g_Trace;

TEST(RuntimeInitRegistry, FillsFromTheModuleListOnce)
{
    EXPECT_EQ(RuntimeInitCleanupRegistry::GetCount(), 0);
    RuntimeInitCleanupRegistry::RunInitializers();
    EXPECT_EQ(RuntimeInitCleanupRegistry::GetCount(), 7) << "one pair per module, built or not";
    RuntimeInitCleanupRegistry::RunInitializers();
    EXPECT_EQ(RuntimeInitCleanupRegistry::GetCount(), 7) << "a second run adds nothing";

    // A pair added by an initialiser is run in the same pass; past the capacity pairs are refused.
    static int runs = 0;
    // Only a captureless lambda converts to a plain function pointer, so the counter has to be
    // static. The first call adds a ninth pair while the pass is still going; the test on runs
    // keeps later calls from adding more.
    RuntimeInitCleanupRegistry::Add({nullptr, [] {
                                         ++runs;
                                         if (runs == 1)
                                             RuntimeInitCleanupRegistry::Add({nullptr, [] { g_Trace += "late "; }});
                                     }});
    RuntimeInitCleanupRegistry::RunInitializers();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(g_Trace, "late ");
    EXPECT_EQ(RuntimeInitCleanupRegistry::GetCount(), 9);
    // Takes the last free place, from nine to ten; the next Add is refused and returns the
    // unchanged count.
    RuntimeInitCleanupRegistry::Add({nullptr, nullptr});
    EXPECT_EQ(RuntimeInitCleanupRegistry::Add({nullptr, nullptr}), 10);
    EXPECT_EQ(RuntimeInitCleanupRegistry::GetCount(), 10);
}

void First() { g_Trace += "1"; }
void Second() { g_Trace += "2"; }

TEST(GlobalCallbacks, RowsOfSixSlots)
{
    CallbackArray callbacks;
    callbacks.Register(kCallbackLevelLoaded, First);
    callbacks.Register(kCallbackLevelLoaded, First);
    EXPECT_EQ(callbacks.GetSlot(0, 0), &First);
    EXPECT_EQ(callbacks.GetSlot(0, 1), &First) << "the same callback twice takes two slots";
    // Unregister clears every slot of the row that holds the callback, not only the first.
    callbacks.Unregister(kCallbackLevelLoaded, First);
    EXPECT_EQ(callbacks.GetSlot(0, 0), nullptr);
    EXPECT_EQ(callbacks.GetSlot(0, 1), nullptr);

    for (int i = 0; i < 7; ++i)
        callbacks.Register(kCallbackAfterLevelUnload, i == 6 ? Second : First);
    g_Trace.clear();
    callbacks.Invoke(kCallbackAfterLevelUnload);
    EXPECT_EQ(g_Trace, "111111") << "a seventh callback is dropped";

    CallbackArray sparse;
    sparse.Register(3, First);
    sparse.Register(3, Second);
    // Leaves a hole in slot 0 with Second still in slot 1, so Invoke has to step over null slots
    // instead of stopping at the first.
    sparse.Unregister(3, First);
    g_Trace.clear();
    sparse.Invoke(3);
    EXPECT_EQ(g_Trace, "2");
    sparse.Invoke(99);  // no such row: nothing
}

TEST(ModuleInterfaces, EmptySlotsAndSegmentHelpers)
{
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetMeshCollisionPhysics(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);

    const RaycastSegment segments[] = {
        {0, Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
        {1, Vector3f(-2, 0.5f, 3), Vector3f(-1, 4, 5)},
    };
    const MinMaxAABB bounds = SegmentBoundsUnion(segments, 2);
    EXPECT_EQ(bounds.m_Min.x, -2);
    EXPECT_EQ(bounds.m_Min.y, 0);
    EXPECT_EQ(bounds.m_Max.y, 4);
    EXPECT_EQ(bounds.m_Max.z, 5);
    // A segment whose end lies below its start on some axis still spans both ends.
    const RaycastSegment reversed[] = {{2, Vector3f(3, 1, -1), Vector3f(-3, 2, -4)}};
    const MinMaxAABB spanned = SegmentBoundsUnion(reversed, 1);
    EXPECT_EQ(spanned.m_Min.x, -3);
    EXPECT_EQ(spanned.m_Max.x, 3);
    EXPECT_EQ(spanned.m_Min.z, -4);
    EXPECT_EQ(spanned.m_Max.z, -1);
    const MinMaxAABB none = SegmentBoundsUnion(segments, 0);
    EXPECT_TRUE(std::isinf(none.m_Min.x) && none.m_Min.x > 0);

    // Boxes are given as centre and half size: the second spans x from 1 to 3 and meets the first
    // segment's end at x = 1, while the first box starts at 9. With a count of 1 only the far box
    // is tested.
    const AABB boxes[] = {AABB(Vector3f(10, 10, 10), Vector3f(1, 1, 1)), AABB(Vector3f(2, 0.5f, 0.5f), Vector3f(1, 1, 1))};
    EXPECT_TRUE(SegmentOverlapsAny(segments[0], boxes, 2)) << "touching faces count (inclusive test)";
    EXPECT_FALSE(SegmentOverlapsAny(segments[0], boxes, 1));
    EXPECT_FALSE(SegmentOverlapsAny(segments[0], boxes, 0));
    InvokeNativePluginEvents(1);
}
} // namespace
