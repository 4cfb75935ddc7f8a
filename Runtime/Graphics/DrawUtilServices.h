#pragma once
// What the draw helpers and the render textures use of the mesh, the render manager and the camera,
// which live in the mesh and render-loop layers above this one: a mesh's submesh records and vertex
// buffer, the object-matrix set-up, the current camera's world-to-camera matrix and its pixel viewport.
// Those layers implement the mesh interface and install the functions.

#include <cstdint>

class Matrix4x4f;
struct Rectf;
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
    // True, with the rectangle, while the render manager has a current camera: that camera's screen
    // viewport in pixels, unrounded (its GetScreenViewportRect (false)). The temporary render-texture
    // pool sizes screen-sized requests from it.
    bool (*getCurrentCameraScreenViewportRect)(Rectf& outRect) = nullptr;
};

// Without installed services (or for a null entry) the object matrix goes straight to the device and
// there is no current camera.
void SetDrawUtilServices(const DrawUtilServices& services);
const DrawUtilServices& GetDrawUtilServices();
