#pragma once
// The four process-wide behaviour managers the player loop runs once per phase, created and
// destroyed by Behaviour's class callbacks.

#include "Runtime/Core/GameObjects/BaseBehaviourManager.h"

// The Update phase.
class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass<&Behaviour::Update>(); }
};

// Once per fixed step.
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass<&Behaviour::FixedUpdate>(); }
};

// The LateUpdate phase.
class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass<&Behaviour::LateUpdate>(); }
};

// A second Update pass late in the frame; no class joins it today.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass<&Behaviour::Update>(); }
};

// The singletons; each exists between Behaviour's start-up and shut-down callbacks.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// Start-up creates the four in this order; shut-down destroys those that exist in the same order.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
