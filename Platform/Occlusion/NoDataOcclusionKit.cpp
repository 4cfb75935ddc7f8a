#include "Platform/Occlusion/NoDataOcclusionKit.h"

// Without a tome nothing else is ever reached; the answers below keep a caller that asks anyway
// on its frustum path: no objects, no gates, no query, every query failed, every box visible.

OcclusionTome* NoDataOcclusionKit::LoadTome(const void*, size_t)
{
    return nullptr;
}
int NoDataOcclusionKit::GetTomeStatus(const OcclusionTome*) const
{
    return 0;
}
size_t NoDataOcclusionKit::GetTomeByteSize(const OcclusionTome*) const
{
    return 0;
}
const void* NoDataOcclusionKit::GetTomeBytes(const OcclusionTome*) const
{
    return nullptr;
}
void NoDataOcclusionKit::ReleaseTome(OcclusionTome*) {}
int NoDataOcclusionKit::GetObjectCount(const OcclusionTome*) const
{
    return 0;
}
int NoDataOcclusionKit::GetObjectUserID(const OcclusionTome*, int) const
{
    return -1;
}
int NoDataOcclusionKit::GetGateCount(const OcclusionTome*) const
{
    return 0;
}
int NoDataOcclusionKit::GetGateUserID(const OcclusionTome*, int) const
{
    return -1;
}
OcclusionQuery* NoDataOcclusionKit::CreateQuery(void*, size_t, const OcclusionTome*)
{
    return nullptr;
}
void NoDataOcclusionKit::DestroyQuery(OcclusionQuery*) {}
void NoDataOcclusionKit::SetGateStates(OcclusionQuery*, const uint32_t*) {}
void NoDataOcclusionKit::SetAuxiliary(OcclusionQuery*, void*) {}

int NoDataOcclusionKit::QueryPortalVisibility(OcclusionQuery*, int, OcclusionVisibility& visibility,
                                              const OcclusionCamera&, int, float, int, int, int)
{
    visibility.objects.size = 0;
    visibility.occlusionBuffer = nullptr;
    return kQueryFailed;
}

bool NoDataOcclusionKit::IsBoxVisible(const OcclusionVisibility&, const float[3], const float[3])
{
    return true;
}

int NoDataOcclusionKit::QueryDirectionalShadowCasters(OcclusionQuery*, void*, const OcclusionTome*,
                                                      const OcclusionVisibility&, const float[3],
                                                      const float (*)[6], int boxCount,
                                                      OcclusionObjectList& staticCasters, int32_t* visibleBoxes)
{
    // Nothing is known to hide anything: every box stays a caster.
    staticCasters.size = 0;
    for (int i = 0; i < boxCount; ++i)
        visibleBoxes[i] = i;
    return boxCount;
}
