#pragma once
// The kit's SDK: numbered parameters, scenes and continuous-collision skeletons. Every block the
// simulation library allocates goes through the allocator given at creation (16-byte aligned),
// and the kit's errors go to the given output stream. One SDK exists at a time.

#include <vector>

#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
class HeightField;
class Scene;
class Stream;
class TriangleMesh;
class ConvexMesh;
class ClothMesh;
struct SceneDesc;

class SDK
{
public:
    SDK(Allocator& allocator, OutputStream& output);
    ~SDK();
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;

    // Unknown parameters are refused with an invalid-parameter error.
    bool setParameter(int parameter, float value);
    float getParameter(int parameter) const;

    Scene* createScene(const SceneDesc& desc);
    void releaseScene(Scene& scene);
    int getNbScenes() const { return int(m_Scenes.size()); }

    // triangles: three indices each.
    CCDSkeleton* createCCDSkeleton(const Vec3* points, int pointCount, const uint32_t* triangles, int triangleCount);
    void releaseCCDSkeleton(CCDSkeleton& skeleton);

    // Null (with an error) for a description the kit refuses. A height field still used by a
    // shape is not released (an error, false).
    HeightField* createHeightField(const HeightFieldDesc& desc);
    bool releaseHeightField(HeightField& heightField);
    int getNbHeightFields() const { return int(m_HeightFields.size()); }
    bool ownsHeightField(const HeightField* heightField) const;

    // Kit meshes read from a cooked stream (CollisionMesh.h): null, with an error, for a stream
    // the kit refuses. A mesh still used by a shape is not released (an error, false).
    TriangleMesh* createTriangleMesh(Stream& stream);
    ConvexMesh* createConvexMesh(Stream& stream);
    bool releaseTriangleMesh(TriangleMesh& mesh);
    bool releaseConvexMesh(ConvexMesh& mesh);
    int getNbTriangleMeshes() const { return int(m_TriangleMeshes.size()); }
    int getNbConvexMeshes() const { return int(m_ConvexMeshes.size()); }
    // Cloth meshes read from a cooked stream (Cloth.h); a mesh a cloth still uses is not released.
    ClothMesh* createClothMesh(Stream& stream);
    bool releaseClothMesh(ClothMesh& mesh);
    int getNbClothMeshes() const { return int(m_ClothMeshes.size()); }

    Allocator& GetAllocator() const { return m_Allocator; }
    OutputStream& GetOutputStream() const { return m_Output; }
    void ReportError(int code, const char* message, const char* file, int line) const;

private:
    Allocator& m_Allocator;
    OutputStream& m_Output;
    float m_Parameters[kParamCount] = {};
    std::vector<Scene*> m_Scenes;
    std::vector<HeightField*> m_HeightFields;
    std::vector<TriangleMesh*> m_TriangleMeshes;
    std::vector<ConvexMesh*> m_ConvexMeshes;
    std::vector<ClothMesh*> m_ClothMeshes;
};

// Null when an SDK already exists.
SDK* CreatePhysicsSDK(Allocator& allocator, OutputStream& output);
void ReleasePhysicsSDK(SDK* sdk);
// Blocks the simulation library currently holds through the kit's allocator.
long long GetKitLiveBlocks();
} // namespace PhysicsKit
