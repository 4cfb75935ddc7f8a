/*
 * Makes real lights for the lighting tests and checks that none are left over. SetUp registers the
 * classes and demands an empty light manager; TearDown destroys the listed game objects and
 * expects the count back at zero. MakeLight hands the fixture's list to MakeLightObject, which
 * also works with a caller's own list.
 */
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"

#include <cmath>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Graphics/Texture2D.h"

namespace LightTesting
{
void LightWorld::SetUp()
{
    RegisterLightClass();
    RegisterTextureClasses();
    GameObjectTesting::EnsureEngineInitialized();
    static const bool once = [] {
        // The harness runs the class start-up before the messages are numbered: the handler is
        // registered again once they are.
        Light::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)once;
    ASSERT_NE(GetLightManager(), nullptr);
    ASSERT_EQ(GetLightManager()->GetLightCount(), 0);
}

void LightWorld::TearDown()
{
    for (Corva::GameObject* gameObject : gameObjects)
        GameObjectTesting::DestroyHierarchy(*gameObject);
    gameObjects.clear();
    EXPECT_EQ(GetLightManager()->GetLightCount(), 0);
}

Light& LightWorld::MakeLight(int type, const Vector3f& position, const Quaternionf& rotation, bool enabled)
{
    return MakeLightObject(gameObjects, type, position, rotation, enabled);
}

Light& MakeLightObject(std::vector<Corva::GameObject*>& gameObjects, int type, const Vector3f& position,
                       const Quaternionf& rotation, bool enabled)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("light");
    gameObjects.push_back(&gameObject);
    Transform& transform = GameObjectTesting::TransformOf(gameObject);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    light->ResetToDefaults();
    light->SetType(type);
    // Switched off before it is attached and loaded, so both steps already see a disabled light.
    if (!enabled)
        light->SetEnabled(false);
    gameObject.AddComponentInternal(*light);
    light->OnAfterLoad(0);
    return *light;
}

Quaternionf AxisAngle(const Vector3f& axis, float degrees)
{
    // A quaternion takes half the angle, hence 360 and not 180: 90 degrees gives a sine and cosine
    // of about 0.7071. An axis that is not of unit length would give a quaternion that is not
    // either.
    const double half = degrees * 3.14159265358979323846 / 360.0;
    const float s = float(std::sin(half));
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, float(std::cos(half)));
}

int LinearSource()
{
    return kLinearColorSpace;
}

int GammaSource()
{
    return kGammaColorSpace;
}

double SrgbToLinear(double c)
{
    if (c <= 0.04045)
        return c / 12.92;
    if (c < 1.0)
        return std::pow((c + 0.055) / 1.055, 2.4);
    // Both curves give 1 at c = 1, so there is no jump. Above it they part: c = 2 gives about 5.28
    // here against 4.95 from the branch above.
    return std::pow(c, 2.4);
}
} // namespace LightTesting
