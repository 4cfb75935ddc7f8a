#pragma once
// Slots through which the core reaches optional modules (audio, physics, 2D physics, animation,
// legacy-animation networking, terrain). A module installs its implementation when it starts and
// stores null when it is torn down; callers test the slot on every use and skip the work when it
// is empty. A slot owns nothing.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/MeshCollisionData.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Modules/HeightFieldDesc.h"
#include "Runtime/Core/Math/Vector3.h"

class Object;
class Matrix4x4f;
class WWW;
struct CollisionRecord;
struct ContactRecord2D;

class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    // The web request's audio clip (a new clip, or null when the request's data cannot make one).
    virtual Object* CreateAudioClipFromWWW(WWW& request, bool threeD, bool stream, int soundType) { return nullptr; }
    // A clip of the request's downloaded Ogg Vorbis bytes, or null.
    virtual Object* CreateOggAudioClipFromWWWData(WWW& request) { return nullptr; }
    // Whether a file of this path's type can be played from a web request.
    virtual bool IsFormatSupported(const char* path) { return false; }
    virtual void AudioManagerAwakeFromLoad(int loadMode) {}
    // The custom filters that feed a script's OnAudioFilterRead. The audio module overrides these;
    // the defaults are what an audio module without script filters answers.
    // The filter's DSP, created on first use.
    virtual void* GetOrCreateFilterDSP(void* filter) { return nullptr; }
    // A new custom filter object for the behaviour.
    virtual void* CreateScriptFilter(Object& behaviour) { return nullptr; }
    // The filter's DSP when it exists, else null.
    virtual void* GetFilterDSP(void* filter) { return nullptr; }
    virtual void SetFilterDSPBypass(void* dsp, bool bypass) {}
    virtual void DestroyScriptFilter(void* filter) {}

protected:
    ~IAudio() = default;
};

// The physics module; its mesh operations serve the mesh collision data.
class IPhysics : public IMeshCollisionPhysics
{
public:
    IPhysics() = default;
    IPhysics(const IPhysics&) = delete;
    IPhysics& operator=(const IPhysics&) = delete;
    virtual void CapsuleColliderSetHeight(Object* collider, float height) = 0;
    // A rigid body's pose and velocities, exchanged as one 52-byte record.
    struct RigidbodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };
    virtual void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) {}
    virtual void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) {}
    virtual Vector3f GetGravity() { return Vector3f(0, 0, 0); }
    // The collider's material reference (an instance ID, 0 for none).
    virtual int GetColliderMaterial(Object& collider) { return 0; }
    // Gives a skinned cloth its renderer's skinned vertices (normals and tangents may be null).
    virtual void SetSkinnedClothVertices(Object& cloth, void* vertices, void* normals, void* tangents, int stride) {}
    // The rigid body's velocity in world space; a module that does not simulate bodies answers
    // none, so that what asks (audio sources' Doppler) hears a body at rest.
    virtual Vector3f GetRigidbodyVelocity(Object& rigidbody) { return Vector3f::zero; }
    // Terrain height fields. The module keeps its own copy of the samples and splits every cell
    // along the diagonal from (row, column) to (row + 1, column + 1).
    virtual NxHeightField* CreateHeightField(const HeightFieldDesc& desc) { return nullptr; }
    virtual void ReleaseHeightField(NxHeightField& heightField) {}
    // Replaces the field's samples with the description's.
    virtual void LoadHeightField(NxHeightField& heightField, const HeightFieldDesc& desc) {}
    // The module's index of a physic material object, 0 when it has none.
    virtual int GetPhysicMaterialIndex(Object& material) { return 0; }
    // A recorded collision as the managed object a script's collision message receives (a
    // MonoObject*), null when scripts cannot have one.
    virtual void* ConvertCollisionToScripting(const CollisionRecord& record) { return nullptr; }
    // A mesh collider's mesh reference (an instance ID, 0 for none).
    virtual int GetMeshColliderSharedMesh(Object& meshCollider) { return 0; }
    // Cooks the mesh (scaled by the matrix's 3 x 3 part when scaleType is not 0) into the stream
    // (a stream ReleaseStream frees); false when it cannot be cooked.
    virtual bool CookMeshToStream(Mesh* mesh, int kind, const Matrix4x4f& scale, int scaleType, void* stream)
    {
        return false;
    }

protected:
    ~IPhysics() = default;
};

struct RaycastSegment;

class IRaycast
{
public:
    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;

    struct HitInfo
    {
        Vector3f point;
        Vector3f normal;
        int32_t colliderInstanceID;
        // The collider's rigid body, or the collider itself without one.
        int32_t rigidbodyOrColliderInstanceID;
    };
    // The single ray (origin and unit direction) out to maxDistance against the layers of
    // layerMask; true with hit filled when something was hit.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                         HitInfo& hit) = 0;
    // One result per segment that hit something (its index in the array, then the nearest hit);
    // results has room for count entries. Answers the number of results.
    struct SegmentHit
    {
        int segmentIndex;
        HitInfo hit;
    };
    virtual int IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int layerMask,
                                  bool staticOnly)
    {
        return 0;
    }

protected:
    ~IRaycast() = default;
};

class IPhysics2D
{
public:
    // The 2D fixed step, once per fixed step after the 3D one, and the per-frame pass after the
    // fixed-step loop.
    virtual void FixedUpdate() = 0;
    virtual void DynamicUpdate() = 0;
    // The managed 2D collision (a MonoObject*) a collision message of kind 100007 hands scripts;
    // null when no scripting layer converts it.
    virtual void* ConvertCollision2DToScripting(const ContactRecord2D& report) = 0;

protected:
    virtual ~IPhysics2D() = default;
};

class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;

    // What skinned renderers ask of an animator's skeleton. The animator is the component that
    // drives the bones; a pose handle is the module's own, null when the animator has none.
    virtual const void* GetGlobalSkeletonPose(Object& animator) = 0;
    // The world matrices of the skeleton nodes boneIndices[0..count-1]; false when they cannot
    // be computed.
    virtual bool CalculateSkinMatrices(Object& animator, const int* boneIndices, int count,
                                       Matrix4x4f* outMatrices) = 0;
    // The skeleton node of each bone name hash; false unless every hash names one.
    virtual bool PathHashesToIndices(Object& animator, const UInt32* nameHashes, int count, int* outIndices) = 0;
    // The job that fills one renderer's skin matrices from its pose; null when the module has none.
    typedef void (*SkinMatricesJobFunction)(void* job);
    virtual SkinMatricesJobFunction GetSkinMatricesJobFunction() = 0;

protected:
    ~IAnimation() = default;
};

class IAnimationStateNetworkProvider
{
protected:
    ~IAnimationStateNetworkProvider() = default;
};

class Heightmap;
class TerrainInstance;
class TerrainInstanceList;
struct CullResults;

// The terrain module: the registered terrains and what other code asks of any heightmap.
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // The heightmap's height field, built on first use; null without physics.
    virtual NxHeightField* GetHeightField(Heightmap& heightmap) = 0;
    virtual int GetDefaultMaterialIndex(Heightmap& heightmap) = 0;
    virtual Vector3f GetHeightmapSize(Heightmap& heightmap) = 0;
    // The height of a terrain asset at a world point, with the terrain at terrainPosition; false
    // for an object that is not a terrain asset and for points beyond its edges.
    virtual bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                              float& outHeight) = 0;
    virtual void CullAllTerrains(int layerMask) = 0;
    virtual void SetLightmapIndexOnAllTerrains(int index) = 0;
    virtual void AddTerrainAndSetActive(TerrainInstance* terrain) = 0;
    virtual void RemoveTerrain(TerrainInstance* terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() = 0;
    virtual TerrainInstanceList& GetActiveTerrains() = 0;
    virtual void UnloadTerrainsFromGfxDevice() = 0;
    virtual void ReloadTerrainsToGfxDevice() = 0;
    // The tree renderers of the current camera add their mesh trees to two lists of the camera's
    // culling output (its visible nodes and their indices).
    virtual void CollectTreeRenderers(CullResults& results) = 0;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IPhysics* GetIPhysics();
// Also installs the physics module as the mesh collision data's physics.
void SetIPhysics(IPhysics* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics2D);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);

// The raycast module's batch query helpers, over segment records. A segment runs from minimum
// (its start) to maximum (its end); neither needs to be the smaller on any axis.
struct RaycastSegment
{
    int index;
    Vector3f minimum;
    Vector3f maximum;
};
struct AABB;
struct MinMaxAABB;
MinMaxAABB SegmentBoundsUnion(const RaycastSegment* segments, int count);
bool SegmentOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count);
