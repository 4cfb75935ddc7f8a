#pragma once
// One collision shape of an actor: a box, sphere, capsule (the capsule's axis is its own Y axis,
// height the cylinder part between the cap centres) or height field (sample (0, 0) at the shape's
// origin, rows along X, columns along Z; static actors only). Its pose is relative to the actor's body
// frame. A trigger shape is a no-response object of its own that follows the actor; a wheel has no
// library object at all (it meets the world through its own ray each step); every other shape is
// a child of the actor's compound. Rays against shapes are answered in closed form; wheels answer
// none.

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace PhysicsKit
{
class Actor;

class Shape : public KitObject
{
public:
    Shape(Actor& actor, const ShapeDesc& desc);
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    void* userData = nullptr;

    Actor& getActor() const { return m_Actor; }
    ShapeType getType() const { return m_Desc.type; }
    bool isTrigger() const { return (m_Desc.flags & kShapeTriggerMask) != 0; }

    void setGroup(uint16_t group);
    uint16_t getGroup() const { return m_Desc.group; }
    void setFlag(uint32_t flag, bool value);
    bool getFlag(uint32_t flag) const { return (m_Desc.flags & flag) != 0; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setMaterial(uint16_t index) { m_Desc.materialIndex = index; }
    uint16_t getMaterial() const { return m_Desc.materialIndex; }

    void setLocalPose(const Pose& pose);
    const Pose& getLocalPose() const { return m_Desc.localPose; }
    // A static actor's shape moves its actor; a body's shape moves relative to the body.
    void setGlobalPose(const Pose& pose);
    Pose getGlobalPose() const;

    // Box.
    void setDimensions(const Vec3& halfExtents);
    Vec3 getDimensions() const { return m_Desc.halfExtents; }
    // Sphere and capsule.
    void setRadius(float radius);
    float getRadius() const { return m_Desc.radius; }
    // Capsule.
    void setHeight(float height);
    float getHeight() const { return m_Desc.height; }

    // Height field.
    HeightField* getHeightField() const { return m_Desc.heightField; }
    float getHeightScale() const { return m_Desc.heightScale; }
    float getRowScale() const { return m_Desc.rowScale; }
    float getColumnScale() const { return m_Desc.columnScale; }
    uint16_t getMaterialIndexHighBits() const { return m_Desc.materialIndexHighBits; }
    uint16_t getHoleMaterial() const { return m_Desc.holeMaterial; }

    // Wheel.
    bool isWheel() const { return m_Desc.type == kShapeWheel; }
    void setSuspensionTravel(float travel);
    float getSuspensionTravel() const { return m_Desc.suspensionTravel; }
    void setSuspension(const SpringDesc& spring);
    const SpringDesc& getSuspension() const { return m_Desc.suspension; }
    void setLongitudalTireForceFunction(const TireFunctionDesc& curve);
    const TireFunctionDesc& getLongitudalTireForceFunction() const { return m_Desc.longitudalTireForceFunction; }
    void setLateralTireForceFunction(const TireFunctionDesc& curve);
    const TireFunctionDesc& getLateralTireForceFunction() const { return m_Desc.lateralTireForceFunction; }
    void setInverseWheelMass(float inverse);
    float getInverseWheelMass() const { return m_Desc.inverseWheelMass; }
    uint32_t getWheelFlags() const { return m_Desc.wheelFlags; }
    // The suspension's compression of the last step (0 without contact) and whether the wheel
    // touched something.
    float GetWheelCompression() const { return m_WheelCompression; }
    bool GetWheelContact() const { return m_WheelContact; }
    // Kit internals: the wheel's ray, spring and tire forces for one step of dt.
    void UpdateWheel(float dt, int wheelsOfActor);

    CCDSkeleton* getCCDSkeleton() const { return m_Desc.ccdSkeleton; }
    void setCCDSkeleton(CCDSkeleton* skeleton);

    // The exact world box around the shape.
    void getWorldBounds(Bounds& bounds) const;
    // The first crossing of the ray within maxDistance, from outside; a ray starting inside hits at
    // distance 0 with the normal against the ray.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    float GetVolume() const;

    // Kit internals.
    btCollisionShape* GetBulletShape() const { return m_BulletShape; }
    btCollisionObject* GetTriggerObject() const { return m_TriggerObject; }
    void SetTriggerObject(btCollisionObject* object) { m_TriggerObject = object; }
    void RebuildBulletShape();
    // Where the library shape's own origin sits in the shape's frame (the library centres a
    // height field on its bounds).
    const Pose& GetBulletFrame() const { return m_BulletFrame; }
    const ShapeDesc& GetDesc() const { return m_Desc; }
    // Creation order among all objects of the scene.
    uint64_t GetSerial() const { return m_Serial; }

private:
    Actor& m_Actor;
    ShapeDesc m_Desc;
    btCollisionShape* m_BulletShape = nullptr;
    btCollisionObject* m_TriggerObject = nullptr;
    Pose m_BulletFrame;
    uint64_t m_Serial;
    float m_WheelCompression = 0;
    bool m_WheelContact = false;
};
} // namespace PhysicsKit
