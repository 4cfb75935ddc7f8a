/*
 * Puts scripted occlusion answers behind the OcclusionKit interface: constructing the kit installs
 * it through SetOcclusionKit and destroying it installs null, so it must live as long as the code
 * under test needs a kit. A test sets the next* fields before a load, and LoadTome copies them
 * into the new tome. The query answers are read at call time instead, so they can change between
 * calls. A query points at its tome without owning it.
 */
#pragma once
// An occlusion kit with scripted answers: tomes with given object and gate user IDs, a portal query
// that returns a scripted result and visible-object list, and a box test by a predicate. It counts
// the tomes it loads and releases and records what the queries were given.

#include <cstring>
#include <functional>
#include <vector>

#include "Platform/Occlusion/OcclusionKit.h"

struct OcclusionTome
{
    std::vector<unsigned char> bytes;
    std::vector<int> objectUserIDs;
    std::vector<int> gateUserIDs;
    int status = 0;
};

struct OcclusionQuery
{
    const OcclusionTome* tome = nullptr;
    // The caller's pointer, not a copy, so the bits must stay alive while the query may be read,
    // and later changes to them show through.
    const uint32_t* gateBits = nullptr;
    void* auxiliary = nullptr;
};

class FakeOcclusionKit : public OcclusionKit
{
public:
    FakeOcclusionKit() { SetOcclusionKit(this); }
    ~FakeOcclusionKit() override { SetOcclusionKit(nullptr); }

    // What the next load makes of any bytes.
    std::vector<int> nextObjectUserIDs, nextGateUserIDs;
    // A nonzero value does not make LoadTome fail: it still returns a tome, which reports this
    // value through GetTomeStatus and must be released like the others.
    int nextStatus = 0;
    int loads = 0, releases = 0, queriesCreated = 0, queriesDestroyed = 0;
    // 'L' per load and 'R' per release, in order.
    std::vector<char> tomeEvents;

    int queryResult = 0;
    std::vector<int32_t> visibleObjects;
    std::function<bool(const float*, const float*)> boxVisible = [](const float*, const float*) { return true; };
    int lastFlags = -1;
    void* lastAuxiliary = nullptr;
    int lastExtraPlaneCount = -1;

    OcclusionTome* LoadTome(const void* data, size_t byteCount) override
    {
        ++loads;
        tomeEvents.push_back('L');
        OcclusionTome* tome = new OcclusionTome;
        tome->bytes.assign((const unsigned char*)data, (const unsigned char*)data + byteCount);
        tome->objectUserIDs = nextObjectUserIDs;
        tome->gateUserIDs = nextGateUserIDs;
        tome->status = nextStatus;
        return tome;
    }
    int GetTomeStatus(const OcclusionTome* tome) const override { return tome->status; }
    size_t GetTomeByteSize(const OcclusionTome* tome) const override { return tome->bytes.size(); }
    const void* GetTomeBytes(const OcclusionTome* tome) const override { return tome->bytes.data(); }
    void ReleaseTome(OcclusionTome* tome) override
    {
        ++releases;
        tomeEvents.push_back('R');
        delete tome;
    }
    int GetObjectCount(const OcclusionTome* tome) const override { return (int)tome->objectUserIDs.size(); }
    int GetObjectUserID(const OcclusionTome* tome, int i) const override { return tome->objectUserIDs[i]; }
    int GetGateCount(const OcclusionTome* tome) const override { return (int)tome->gateUserIDs.size(); }
    int GetGateUserID(const OcclusionTome* tome, int i) const override { return tome->gateUserIDs[i]; }
    OcclusionQuery* CreateQuery(void* memory, size_t byteCount, const OcclusionTome* tome) override
    {
        // A buffer that is too small gives null and does not count as a created query.
        if (byteCount < sizeof(OcclusionQuery))
            return nullptr;
        ++queriesCreated;
        OcclusionQuery* query = new (memory) OcclusionQuery;
        query->tome = tome;
        return query;
    }
    void DestroyQuery(OcclusionQuery* query) override
    {
        ++queriesDestroyed;
        // The query was built by placement new in the caller's memory, so only its destructor
        // runs; the memory stays with the caller.
        query->~OcclusionQuery();
    }
    void SetGateStates(OcclusionQuery* query, const uint32_t* bits) override { query->gateBits = bits; }
    void SetAuxiliary(OcclusionQuery* query, void* auxiliary) override
    {
        // The value is recorded below even when there is no query to hold it.
        if (query)
            query->auxiliary = auxiliary;
        lastAuxiliary = auxiliary;
    }
    int QueryPortalVisibility(OcclusionQuery*, int flags, OcclusionVisibility& visibility, const OcclusionCamera& camera,
                              int, float, int, int, int) override
    {
        lastFlags = flags;
        lastExtraPlaneCount = camera.extraPlaneCount;
        // A failed query leaves the visibility output as the caller passed it, though the flags
        // and plane count are already recorded.
        if (queryResult == kQueryFailed)
            return queryResult;
        int32_t n = 0;
        // Objects beyond the capacity are dropped silently: with visibleObjects {4, 7, 9} and a
        // capacity of 2, the output is 4, 7 and the size 2.
        for (int32_t v : visibleObjects)
            if (n < visibility.objects.capacity)
                visibility.objects.indices[n++] = v;
        visibility.objects.size = n;
        return queryResult;
    }
    bool IsBoxVisible(const OcclusionVisibility&, const float boxMin[3], const float boxMax[3]) override
    {
        return boxVisible(boxMin, boxMax);
    }
    int QueryDirectionalShadowCasters(OcclusionQuery*, void*, const OcclusionTome*, const OcclusionVisibility&,
                                      const float[3], const float (*)[6], int, OcclusionObjectList& statics,
                                      int32_t*) override
    {
        // Reports no static casters and leaves the last output argument unwritten.
        statics.size = 0;
        return 0;
    }
    const char* GetDescription() const override { return "fake occlusion kit"; }
};
