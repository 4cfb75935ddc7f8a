/*
 * Draws meshes through the device under a given object transform. The DrawMesh overloads set up
 * the matrices, DrawMeshRaw obtains the vertex buffer and DrawVBOSubmesh issues the draw for one
 * submesh. Object matrix and camera access go through a replaceable table of functions, whose
 * defaults need no camera.
 */
#include "Runtime/Graphics/DrawUtil.h"

#include <algorithm>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawUtilServices.h"

namespace
{
void DeviceObjectMatrix(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.m_Data, transformType);
}

// Returning false makes DrawMeshWithMatrix keep the view matrix already on the device.
bool NoCamera(Matrix4x4f&) { return false; }
bool NoCameraViewport(Rectf&) { return false; }

// Every entry is non-null from the start and SetDrawUtilServices keeps it so, which is why callers
// use the functions unchecked.
DrawUtilServices& Services()
{
    static DrawUtilServices services = {DeviceObjectMatrix, NoCamera, NoCameraViewport};
    return services;
}

void DrawMeshWithMatrix(const ShaderChannelBindings& channels, DrawableMesh& mesh, const Matrix4x4f& matrix,
                        int transformType, int submeshIndex)
{
    GfxDevice& device = GetGfxDevice();
    float world[16], view[16];
    // Copied out before anything changes, so that both can be put back after the draw.
    device.GetWorldMatrix(world);
    device.GetViewMatrix(view);
    Matrix4x4f cameraView;
    if (Services().getCurrentCameraWorldToCamera(cameraView))
        device.SetViewMatrix(cameraView.m_Data);
    Services().setupObjectMatrix(matrix, transformType);
    // Only -1 draws every submesh. Another negative value reaches DrawVBOSubmesh and draws submesh
    // 0.
    if (submeshIndex == -1)
    {
        for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawUtil::DrawMeshRaw(channels, mesh, (int)i);
    }
    else
        DrawUtil::DrawMeshRaw(channels, mesh, submeshIndex);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
} // namespace

void SetDrawUtilServices(const DrawUtilServices& services)
{
    // A null member restores the default for that service instead of keeping the previous one.
    Services().setupObjectMatrix = services.setupObjectMatrix ? services.setupObjectMatrix : DeviceObjectMatrix;
    Services().getCurrentCameraWorldToCamera =
        services.getCurrentCameraWorldToCamera ? services.getCurrentCameraWorldToCamera : NoCamera;
    Services().getCurrentCameraScreenViewportRect = services.getCurrentCameraScreenViewportRect
                                                        ? services.getCurrentCameraScreenViewportRect
                                                        : NoCameraViewport;
}

const DrawUtilServices& GetDrawUtilServices() { return Services(); }

namespace DrawUtil
{
void DrawVBOSubmesh(VBO& vbo, const DrawableMesh& mesh, const ShaderChannelBindings& channels, int submeshIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // Clamps into range: with three submeshes, 7 draws submesh 2 and -1 draws submesh 0. The early
    // return for an empty mesh keeps count - 1 from wrapping.
    const uint32_t index = submeshIndex < 0 ? 0 : std::min((uint32_t)submeshIndex, count - 1);
    const DrawSubMesh& submesh = mesh.GetSubMesh(index);
    vbo.DrawVBO(channels, submesh.firstByte, submesh.indexCount, (GfxPrimitiveType)submesh.topology,
                submesh.firstVertex, submesh.vertexCount);
}

void DrawMeshRaw(const ShaderChannelBindings& channels, DrawableMesh& mesh, int submeshIndex)
{
    // The buffer is requested for the channels the shader reads; if none can be had, nothing is
    // drawn.
    if (VBO* vbo = mesh.GetOrCreateVBO(channels.GetSourceMap()))
        DrawVBOSubmesh(*vbo, mesh, channels, submeshIndex);
}

void DrawMesh(const ShaderChannelBindings& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int submeshIndex)
{
    DrawMeshWithMatrix(channels, mesh, matrix, 1, submeshIndex);
}

void DrawMesh(const ShaderChannelBindings& channels, DrawableMesh& mesh, const Vector3f& position,
              const Quaternionf& rotation, int submeshIndex)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    // SetTR builds the matrix from position and rotation alone, so it has no scale; this overload
    // passes transform type 0 where the matrix one passes 1.
    DrawMeshWithMatrix(channels, mesh, matrix, 0, submeshIndex);
}
} // namespace DrawUtil
