#pragma once
// The kit's report sinks on the main scene: each appends what the kit reports inside a step to
// one of the physics manager's lists, on the stepping thread.

#include <vector>

#include "Platform/Physics/Joint.h"
#include "Platform/Physics/PhysicsKitTypes.h"
#include "Runtime/Physics/CollisionRecord.h"

class TriggerMessage final : public PhysicsKit::UserTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    void onTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, int status) override;
    bool IsBoundTo(const std::vector<TriggerRecord>& records) const { return &m_Records == &records; }

private:
    std::vector<TriggerRecord>& m_Records;
};

class ContactMessage final : public PhysicsKit::UserContactReport
{
public:
    explicit ContactMessage(std::vector<CollisionRecord>& records) : m_Records(records) {}
    void onContactNotify(const PhysicsKit::ContactPair& pair, UInt32 events) override;

private:
    std::vector<CollisionRecord>& m_Records;
};

// A broken joint: its component forgets the kit joint, the break is recorded, and the kit
// releases the joint.
class BrokenJointMessage final : public PhysicsKit::UserNotify
{
public:
    explicit BrokenJointMessage(std::vector<BrokenJointRecord>& records) : m_Records(records) {}
    bool onJointBreak(float breakingImpulse, PhysicsKit::Joint& brokenJoint) override;

private:
    std::vector<BrokenJointRecord>& m_Records;
};
