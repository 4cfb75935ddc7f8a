/*
 * Builds what the shadow tests feed in: a camera whose matrices all derive from one eye and
 * rotation, random values drawn from the caller's generator, and a caster whose Place only marks
 * the transform dirty, so its world matrix and bounds stay old until RefreshTransformInfo runs.
 */
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Shaders/Material.h"

namespace ShadowTesting
{
ShadowCullCameraInput MakeCamera(const Vector3f& eye, const Quaternionf& rotation, float fov, float nearClip,
                                 float farClip)
{
    ShadowCullCameraInput c;
    c.pixelViewport = Rectf(0, 0, 200, 100);
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.fieldOfView = fov;
    c.position = eye;
    c.cameraToWorld.SetTR(eye, rotation);
    c.forward = -c.cameraToWorld.GetAxisZ();
    InvertMatrix4x4Full(c.cameraToWorld.m_Data, c.worldToCamera.m_Data);
    // The aspect 2.0 is the viewport's 200 / 100; change the two together.
    c.projection.SetPerspective(fov, 2.0f, nearClip, farClip);
    MultiplyMatrices4x4(&c.projection, &c.worldToCamera, &c.worldToClip);
    return c;
}

Quaternionf RandomRotation(std::mt19937& random)
{
    // Four independent normal values favour no direction, so normalizing them gives evenly spread
    // rotations; uniform components would crowd towards the corners.
    std::normal_distribution<float> n(0.0f, 1.0f);
    Quaternionf q(n(random), n(random), n(random), n(random));
    return Normalize(q);
}

float Uniform(std::mt19937& random, float lo, float hi)
{
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

Vector3f RandomPoint(std::mt19937& random, float extent)
{
    return Vector3f(Uniform(random, -extent, extent), Uniform(random, -extent, extent),
                    Uniform(random, -extent, extent));
}

void FakeCaster::RefreshTransformInfo()
{
    // Lets a test count how often the transform was rebuilt.
    ++refreshCount;
    m_WorldMatrix.SetTR(position, rotation);
    m_TransformType = transformType;
    // The matrix above has no scale, so the inverse is 1.
    m_InverseScale = 1.0f;
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

PPtr<Corva::Material> FakeCaster::GetMaterial(int index) const
{
    return PPtr<Corva::Material>(materials[index]);
}

void FakeCaster::Place(const AABB& local, const Quaternionf& newRotation, const Vector3f& newPosition)
{
    m_LocalAABB = local;
    rotation = newRotation;
    position = newPosition;
    SetTransformDirty();
}
} // namespace ShadowTesting
