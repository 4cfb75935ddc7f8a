#pragma once
// Character controllers: an upright capsule (its axis the world's Y) that moves by collide and
// slide over capsule sweeps instead of by simulation. Each controller owns a kinematic actor with
// one capsule shape in its scene, so bodies meet it; the sweeps ignore that actor and triggers.
//
// One move (the kit's own algorithm):
// - a motion that is not finite moves nothing and reports no flags; one shorter than the minimum
//   distance is skipped;
// - up pass: the upward part of the motion, plus, when the motion has a sideways part, the lift
//   that puts the capsule's lowest point at the step offset above a surface it stands on (the
//   step offset less the skin width); a hit within the upward part sets kCollisionUp;
// - side pass: the sideways part, sliding along what it hits, at most four sweeps. A surface
//   whose normal is within the slope limit (a cosine) of up, touched no higher than the step
//   offset above where the move started standing, is walkable and is slid along; anything else
//   is a wall (kCollisionSides), slid along in the horizontal plane only;
// - down pass: the downward part of the motion plus the step lift taken back; landing on a
//   walkable surface sets kCollisionDown, a steeper one sets kCollisionSides and the rest of the
//   pass slides down it once; when the step lift is what put the capsule on the steeper one, the
//   move runs again without the lift;
// - every pass keeps the skin width from what it meets, measured along the surface's normal (the
//   down pass rises back to it); sweeps reach twice the skin width past the move, so a surface
//   standing off at the skin width counts as touched. Each shape touched is reported once per
//   move, in touch order, to the hit report, inside the move.

#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
class Actor;
class Scene;
class Controller;

// Positions of controllers are kept in double precision.
struct ExtendedVec3
{
    double x = 0, y = 0, z = 0;
};

enum ControllerFlag : uint32_t
{
    kCollisionSides = 1,
    kCollisionUp = 2,
    kCollisionDown = 4
};

struct ControllerShapeHit
{
    Controller* controller = nullptr;
    Shape* shape = nullptr;
    ExtendedVec3 worldPos;
    Vec3 worldNormal;
    Vec3 dir;       // the move's direction (unit)
    float length = 0;  // the move's length
};

// Called inside move(); answers are the kit's actions (0: none).
class ControllerHitReport
{
public:
    virtual int onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual int onControllerHit(Controller& controller, Controller& other) = 0;

protected:
    ~ControllerHitReport() = default;
};

struct CapsuleControllerDesc
{
    ExtendedVec3 position;  // the capsule's centre
    int upDirection = 1;    // Y
    float slopeLimit = 0.707f;  // cosine of the steepest walkable slope
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    float radius = 0.5f;
    float height = 1;  // the cylinder part between the two hemisphere centres
    ControllerHitReport* callback = nullptr;
    uint32_t interactionFlag = 0;  // stored
    int climbingMode = 1;          // stored
    void* userData = nullptr;

    // Finite values of at most 1e18, a radius above 0, a height, skin width and step offset not
    // below 0, a slope limit within [0, 1], upward direction Y.
    bool IsValid() const;
};

class Controller
{
public:
    Controller(Scene& scene, Actor& actor, const CapsuleControllerDesc& desc);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    void* userData = nullptr;

    // collisionFlags receives ControllerFlag bits; activeGroups is a mask of shape groups.
    void move(const Vec3& motion, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags,
              float sharpness = 1.0f);
    // Refused (false) when not finite.
    bool setPosition(const ExtendedVec3& position);
    const ExtendedVec3& getPosition() const { return m_Position; }
    const ExtendedVec3& getFilteredPosition() const { return m_Position; }
    // Refused when not finite or not above 0 (radius) or below 0 (height).
    void setRadius(float radius);
    void setHeight(float height);
    float getRadius() const { return m_Radius; }
    float getHeight() const { return m_Height; }
    float getSkinWidth() const { return m_SkinWidth; }
    float getStepOffset() const { return m_StepOffset; }
    float getSlopeLimit() const { return m_SlopeLimit; }
    void setCollision(bool enabled) { m_Collision = enabled; }
    bool getCollision() const { return m_Collision; }
    void reportSceneChanged() {}
    Actor* getActor() const { return m_Actor; }
    Scene& getScene() const { return m_Scene; }

private:
    struct Hit
    {
        Shape* shape;
        Vec3 point;
        Vec3 normal;
        float distance;
    };
    bool Sweep(const Vec3& centre, const Vec3& motion, uint32_t groups, Hit& hit) const;
    // A sweep along the unit direction over length: true with the hit when a surface comes
    // within reach, travel then how far to go to keep the skin width from it (not below
    // minTravel); else travel is length.
    bool Probe(const Vec3& centre, const Vec3& direction, float length, uint32_t groups, float minTravel, Hit& hit,
               float& travel) const;
    // Walkable: facing up within the slope limit, touched no higher than the step offset above
    // the surface the move started on.
    bool Walkable(const Hit& hit, float groundY) const;
    // The three passes from centre; false, part way, when the step lift landed the capsule on a
    // surface too steep to stand on.
    bool Passes(const Vec3& motion, uint32_t activeGroups, bool allowLift, Vec3& centre, uint32_t& collisionFlags);
    void Touch(const Hit& hit);
    void ReportTouches();
    void SyncActor();

    Scene& m_Scene;
    Actor* m_Actor;
    ExtendedVec3 m_Position;
    float m_Radius, m_Height, m_SkinWidth, m_StepOffset, m_SlopeLimit;
    ControllerHitReport* m_Callback;
    bool m_Collision = true;
    // Of the move in progress.
    std::vector<Hit> m_Touched;
    Vec3 m_MoveDirection;
    float m_MoveLength = 0;
};

// Creates and releases the controllers; their memory comes from the allocator given here.
class ControllerManager
{
public:
    explicit ControllerManager(Allocator& allocator) : m_Allocator(allocator) {}
    ~ControllerManager() { purgeControllers(); }
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Null when the description is not valid or its actor cannot be made.
    Controller* createController(Scene& scene, const CapsuleControllerDesc& desc);
    void releaseController(Controller& controller);
    void purgeControllers();
    int getNbControllers() const { return int(m_Controllers.size()); }

private:
    Allocator& m_Allocator;
    std::vector<Controller*> m_Controllers;
};
} // namespace PhysicsKit
