/*
 * Draws the sky cube by temporarily replacing the device's world matrix and, for one eye, its
 * projection. The material's pass count then picks between textured faces and direction-sampled
 * passes, and the saved matrices are put back at the end. The view matrix is used as it stands.
 */
#include "Runtime/Camera/Skybox/SkyboxDrawing.h"

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// (u, v) runs (0, 1), (1, 1), (1, 0), (0, 0) over the corners of every face.
const SkyboxVertex kSkyboxCube[kSkyboxFaceCount * 4] = {
    // +z
    {-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0},
    // -z
    {1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    // +x
    {1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0},
    // -x
    {-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0},
    // +y
    {-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0},
    // -y
    {-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0},
};

// With a far plane of 1000, one eye gets faces 10,000 away; several eyes get about 571.6, which
// puts the corners at 990.
Matrix4x4f CalculateSkyboxWorldMatrix(const SkyboxCamera& camera)
{
    // With several eyes the projection keeps its far plane: the corners (sqrt 3 from the centre)
    // stay just inside it.
    const float scale = camera.stereo ? camera.farPlane * 0.99f * 0.57735026f : camera.farPlane * 10.0f;
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    world.Get(0, 3) = camera.position.x;
    world.Get(1, 3) = camera.position.y;
    world.Get(2, 3) = camera.position.z;
    return world;
}

// For perspective, a point at distance d gets depth 0.999999 - 1.999999 n / d, n being the scaled
// near plane: -1 at d = n, approaching 0.999999 far away. The x and y terms stay, so the field of
// view is kept. In the orthographic case w also grows with distance, so the sky still appears in
// perspective.
Matrix4x4f CalculateSkyboxProjection(const SkyboxCamera& camera)
{
    Matrix4x4f projection;
    if (camera.orthographic)
        projection.SetIdentity();
    else
        projection = camera.projectionWithNearScaled;
    // A far plane at infinity, kept an epsilon of 1e-6 inside so that depth stays below 1.
    const float nearPlane = camera.nearPlane * 0.01f;
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    return projection;
}

namespace
{
void DrawFacesOnePassEach(GfxDevice& device, Corva::Material& material, int subShader)
{
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    for (int face = 0; face < kSkyboxFaceCount; ++face)
    {
        void* vertices = nullptr;
        // Without a chunk this face is skipped and the others are still tried.
        if (!vbo.GetChunk(channels, 4, 0, kDrawQuads, &vertices, nullptr))
            continue;
        // Five floats per corner, matching the two channels requested: position, then (u, v).
        // Changing one means changing the other.
        float* out = static_cast<float*>(vertices);
        for (int corner = 0; corner < 4; ++corner)
        {
            const SkyboxVertex& v = kSkyboxCube[face * 4 + corner];
            *out++ = v.x;
            *out++ = v.y;
            *out++ = v.z;
            *out++ = v.u;
            *out++ = v.v;
        }
        vbo.ReleaseChunk(4, 0);
        // The face index doubles as the pass index, so pass order must follow the table's face
        // order.
        const ShaderChannelBindings* bindings = material.SetPass(face, subShader);
        if (bindings != nullptr)
            vbo.DrawChunk(*bindings);
    }
}

void DrawCubeEveryPass(GfxDevice& device, Corva::Material& material, int subShader, int passCount)
{
    for (int pass = 0; pass < passCount; ++pass)
    {
        material.SetPass(pass, subShader);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const SkyboxVertex& v : kSkyboxCube)
        {
            // The unscaled corner serves as the direction, so the cube's size and the camera's
            // position don't affect the lookup. It is set before the vertex that uses it.
            device.ImmediateTexCoordAll(v.x, v.y, v.z);
            device.ImmediateVertex(v.x, v.y, v.z);
        }
        device.ImmediateEnd();
    }
}
} // namespace

bool RenderSkybox(Corva::Material* material, const SkyboxCamera& camera)
{
    if (material == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // Must come before the first matrix change, or the restore would bring back the sky's own
    // matrices.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    Shader* shader = material->GetShader();

    const Matrix4x4f world = CalculateSkyboxWorldMatrix(camera);
    device.SetWorldMatrix(&world[0]);
    if (!camera.stereo)
        device.SetProjectionMatrix(CalculateSkyboxProjection(camera));

    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = material->GetPassCount();
    // Only the count decides: a six-pass material is always drawn one face per pass, whatever its
    // shader samples.
    if (passCount == kSkyboxFaceCount)
        DrawFacesOnePassEach(device, *material, subShader);
    else
        DrawCubeEveryPass(device, *material, subShader, passCount);

    RestoreDeviceMatrices(device, saved);
    return true;
}
