#pragma once
// Drawing a skybox: a cube around the eye, scaled far beyond the scene and projected with an
// infinite far plane so that nothing of it is clipped. Six-pass shaders draw one face per pass (a
// 2D texture each); any other pass count samples a cube map with the cube's position as the
// direction.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

namespace Corva
{
class Material;
}

// What the skybox takes of the camera; the device's view matrix must already be the camera's.
struct SkyboxCamera
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    // Several eyes: the eye's own projection stays and the cube shrinks inside the far plane.
    bool stereo = false;
    // The camera's projection rebuilt with near plane nearPlane x 0.01 (used for perspective).
    Matrix4x4f projectionWithNearScaled;
};

// One face of the cube: four corners of (x, y, z, u, v).
struct SkyboxVertex
{
    float x, y, z, u, v;
};
constexpr int kSkyboxFaceCount = 6;
// Faces +z, -z, +x, -x, +y, -y, four corners each.
extern const SkyboxVertex kSkyboxCube[kSkyboxFaceCount * 4];

// Uniform scale (far x 10, or far x 0.99 / sqrt(3) with several eyes) at the camera position.
Matrix4x4f CalculateSkyboxWorldMatrix(const SkyboxCamera& camera);
// The projection of a one-eye camera: the identity (orthographic) or the near-scaled projection
// (perspective), with z terms that put the far plane at infinity.
Matrix4x4f CalculateSkyboxProjection(const SkyboxCamera& camera);

// Draws the cube with the material, the device's matrices restored afterwards. False, with nothing
// drawn and nothing changed, for a null material.
bool RenderSkybox(Corva::Material* material, const SkyboxCamera& camera);
