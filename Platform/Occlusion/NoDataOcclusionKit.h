/*
 * Gives each OcclusionKit call a fixed answer that holds without baked data, and keeps no state of
 * its own. LoadTome and CreateQuery return null, counts are zero, and the queries either report
 * failure or hide nothing, so a caller may draw too much but loses nothing that should be seen.
 */
#pragma once
// The occlusion kit of this platform: there is no baked-data reader, so no tome ever loads and
// scenes cull by frustum only.

#include "Platform/Occlusion/OcclusionKit.h"

class NoDataOcclusionKit : public OcclusionKit
{
public:
    OcclusionTome* LoadTome(const void* data, size_t byteCount) override;
    int GetTomeStatus(const OcclusionTome* tome) const override;
    size_t GetTomeByteSize(const OcclusionTome* tome) const override;
    const void* GetTomeBytes(const OcclusionTome* tome) const override;
    void ReleaseTome(OcclusionTome* tome) override;
    int GetObjectCount(const OcclusionTome* tome) const override;
    // Answers -1 for whatever index is given, since the object count is 0.
    int GetObjectUserID(const OcclusionTome* tome, int object) const override;
    int GetGateCount(const OcclusionTome* tome) const override;
    int GetGateUserID(const OcclusionTome* tome, int gate) const override;
    OcclusionQuery* CreateQuery(void* memory, size_t byteCount, const OcclusionTome* tome) override;
    void DestroyQuery(OcclusionQuery* query) override;
    void SetGateStates(OcclusionQuery* query, const uint32_t* gateBits) override;
    void SetAuxiliary(OcclusionQuery* query, void* auxiliary) override;
    // Empties the object list and clears the buffer pointer before returning kQueryFailed, so no
    // earlier result stays in the visibility.
    int QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility& visibility,
                              const OcclusionCamera& camera, int argA, float argB, int argC, int argD,
                              int argE) override;
    bool IsBoxVisible(const OcclusionVisibility& visibility, const float boxMin[3], const float boxMax[3]) override;
    // Writes boxCount entries: with 3 boxes, visibleBoxes becomes 0, 1, 2 and the result is 3.
    int QueryDirectionalShadowCasters(OcclusionQuery* query, void* workBlock, const OcclusionTome* tome,
                                      const OcclusionVisibility& cameraVisibility, const float lightDirection[3],
                                      const float (*boxes)[6], int boxCount, OcclusionObjectList& staticCasters,
                                      int32_t* visibleBoxes) override;
    const char* GetDescription() const override { return "no occlusion data"; }
};
