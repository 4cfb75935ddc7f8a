#pragma once
// Lights on real game objects for the lighting tests: the light class and its list registered
// once, each light made on its own game object at a chosen position and rotation, all destroyed
// again by the fixture.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace LightTesting
{
class LightWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity(),
                     bool enabled = true);

    std::vector<Corva::GameObject*> gameObjects;
};

// A light of the type on a new game object at the position and rotation, disabled unless enabled,
// loaded as a scene loads it; the game object joins `gameObjects` for the caller to destroy.
Light& MakeLightObject(std::vector<Corva::GameObject*>& gameObjects, int type, const Vector3f& position,
                       const Quaternionf& rotation = Quaternionf::identity(), bool enabled = true);

// A rotation of angle degrees about a unit axis.
Quaternionf AxisAngle(const Vector3f& axis, float degrees);

// Colour-space sources for SetActiveColorSpaceSource.
int LinearSource();
int GammaSource();

// The IEC 61966-2-1 decoding, with values of 1 and above raised to 2.4 as the light does.
double SrgbToLinear(double c);
} // namespace LightTesting
