/*
 * Checks the answers of the no-data kit through the global accessor, then the swapping of the
 * installed kit. Both tests share that global, so a test that installs a kit has to put the
 * default back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Occlusion/NoDataOcclusionKit.h"

namespace
{
TEST(NoDataOcclusionKit, NoTomeLoadsAndQueriesFallBack)
{
    OcclusionKit& kit = GetOcclusionKit();
    EXPECT_STREQ("no occlusion data", kit.GetDescription());

    const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(nullptr, kit.LoadTome(bytes, sizeof(bytes)));
    EXPECT_EQ(0, kit.GetObjectCount(nullptr));
    EXPECT_EQ(0, kit.GetGateCount(nullptr));

    // A caller that asks anyway gets the failure result, so it culls by frustum.
    int32_t storage[4] = {9, 9, 9, 9};
    OcclusionVisibility visibility;
    // The size starts at 3 so that the 0 expected below proves the query wrote it.
    visibility.objects = {storage, 4, 3};
    OcclusionCamera camera;
    EXPECT_EQ(OcclusionKit::kQueryFailed, kit.QueryPortalVisibility(nullptr, 2, visibility, camera, 0, -1.0f, 0, 0, 1));
    EXPECT_EQ(0, visibility.objects.size);

    // Every box stays a shadow caster; no static caster is reported.
    const float boxes[3][6] = {};
    // Filled with -1, which is no box index, so an entry left unwritten would show.
    int32_t visible[3] = {-1, -1, -1};
    OcclusionObjectList statics{storage, 4, 2};
    const float direction[3] = {0, -1, 0};
    EXPECT_EQ(3, kit.QueryDirectionalShadowCasters(nullptr, nullptr, nullptr, visibility, direction, boxes, 3, statics,
                                                   visible));
    EXPECT_EQ(0, statics.size);
    EXPECT_EQ(0, visible[0]);
    EXPECT_EQ(2, visible[2]);
}

// Differs from the default kit in its description alone, which is enough to tell which one is
// installed.
class CountingKit : public NoDataOcclusionKit
{
public:
    const char* GetDescription() const override { return "counting"; }
};

TEST(OcclusionKit, InstalledKitAndRestore)
{
    CountingKit kit;
    SetOcclusionKit(&kit);
    EXPECT_STREQ("counting", GetOcclusionKit().GetDescription());
    // Must run before the kit, a local, goes out of scope, or the global would point at a dead
    // object.
    SetOcclusionKit(nullptr);
    EXPECT_STREQ("no occlusion data", GetOcclusionKit().GetDescription());
}
}  // namespace
