#pragma once
// What the draw helpers use of the mesh, the render manager and the camera, which live in the mesh and
// render-loop layers above this one: a mesh's submesh records and vertex buffer, the object-matrix
// set-up and the current camera's world-to-camera matrix. Those layers implement the mesh interface
// and install the two functions.

#include <cstdint>

class Matrix4x4f;
class VBO;

struct DrawSubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class DrawableMesh
{
public:
    virtual uint32_t GetSubMeshCount() const = 0;
    virtual const DrawSubMesh& GetSubMesh(uint32_t index) const = 0;
    // The mesh's vertex buffer holding at least the channels of the mask, or null.
    virtual VBO* GetOrCreateVBO(uint32_t requiredChannels) = 0;

protected:
    ~DrawableMesh() = default;
};

struct DrawUtilServices
{
    // Hands an object's world matrix and transform type to the device.
    void (*setupObjectMatrix)(const Matrix4x4f& matrix, int transformType);
    // True, with the matrix, while the render manager has a current camera.
    bool (*getCurrentCameraWorldToCamera)(Matrix4x4f& outMatrix);
};

// Without installed services the object matrix goes straight to the device and there is no camera.
void SetDrawUtilServices(const DrawUtilServices& services);
const DrawUtilServices& GetDrawUtilServices();
