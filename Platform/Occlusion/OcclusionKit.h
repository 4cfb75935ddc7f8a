#pragma once
// The occlusion-culling kit as the culling scene, scene settings and shadow culling use it: baked
// data ("tome") loaded from a byte block, its objects and gates with their user IDs, a query over
// a tome with a gate-state bit buffer, and the camera, portal and shadow-caster queries with their
// visible-object lists and occlusion buffer. Plain values only, so that this layer stands below
// the engine core. The installed kit is the no-data backend unless a test installs its own.

#include <cstddef>
#include <cstdint>

struct OcclusionTome;
struct OcclusionQuery;

// A camera for the queries: planes are (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
struct OcclusionCamera
{
    const float (*extraPlanes)[4] = nullptr;
    int extraPlaneCount = 0;
    float worldToClip[16] = {};  // column-major
    float eye[3] = {};
};

// A list the kit writes object indices into; the caller provides the storage.
struct OcclusionObjectList
{
    int32_t* indices = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;
};

// The result of a portal query: the visible static objects and the occlusion buffer the query
// leaves behind for testing other boxes. The buffer is the kit's own; it lives until the next
// query or until the visibility is reset.
struct OcclusionVisibility
{
    OcclusionObjectList objects;
    const void* occlusionBuffer = nullptr;
};

class OcclusionKit
{
public:
    // The portal query's result when it could not run.
    static constexpr int kQueryFailed = 5;
    // Bytes the caller allocates for a query object.
    static constexpr size_t kQueryBytes = 102400;

    virtual ~OcclusionKit() = default;

    // Null when the block holds no tome this kit can use.
    virtual OcclusionTome* LoadTome(const void* data, size_t byteCount) = 0;
    // Non-zero: data of an older format this kit does not support.
    virtual int GetTomeStatus(const OcclusionTome* tome) const = 0;
    // The tome's serialized bytes, which load back into the same tome.
    virtual size_t GetTomeByteSize(const OcclusionTome* tome) const = 0;
    virtual const void* GetTomeBytes(const OcclusionTome* tome) const = 0;
    virtual void ReleaseTome(OcclusionTome* tome) = 0;

    virtual int GetObjectCount(const OcclusionTome* tome) const = 0;
    virtual int GetObjectUserID(const OcclusionTome* tome, int object) const = 0;
    virtual int GetGateCount(const OcclusionTome* tome) const = 0;
    virtual int GetGateUserID(const OcclusionTome* tome, int gate) const = 0;

    // Builds a query over the tome in the caller's block of kQueryBytes; null when it cannot.
    virtual OcclusionQuery* CreateQuery(void* memory, size_t byteCount, const OcclusionTome* tome) = 0;
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    // One bit per gate, bit set = open; the buffer stays the caller's and must outlive the query.
    virtual void SetGateStates(OcclusionQuery* query, const uint32_t* gateBits) = 0;
    virtual void SetAuxiliary(OcclusionQuery* query, void* auxiliary) = 0;

    // Fills the visibility's object list with the static objects the camera sees; kQueryFailed
    // when the query could not run. The trailing arguments are passed through as the caller gives.
    virtual int QueryPortalVisibility(OcclusionQuery* query, int flags, OcclusionVisibility& visibility,
                                      const OcclusionCamera& camera, int argA, float argB, int argC, int argD,
                                      int argE) = 0;
    // True when a box (minimum and maximum corner) may be visible through the query's buffer.
    virtual bool IsBoxVisible(const OcclusionVisibility& visibility, const float boxMin[3], const float boxMax[3]) = 0;

    // The casters of a directional light that can throw shadows into what the camera sees: the
    // static ones into staticCasters, the indices of the visible boxes (minimum, maximum pairs of
    // three floats each) into visibleBoxes (boxCount entries of storage), their count returned.
    virtual int QueryDirectionalShadowCasters(OcclusionQuery* query, void* workBlock, const OcclusionTome* tome,
                                              const OcclusionVisibility& cameraVisibility,
                                              const float lightDirection[3], const float (*boxes)[6], int boxCount,
                                              OcclusionObjectList& staticCasters, int32_t* visibleBoxes) = 0;

    // What this kit is, for messages: "no occlusion data" for the backend without data.
    virtual const char* GetDescription() const = 0;
};

// The installed kit; never null.
OcclusionKit& GetOcclusionKit();
// Installs a kit (tests); null puts the no-data backend back. The caller keeps ownership.
void SetOcclusionKit(OcclusionKit* kit);
