#pragma once
// The component that makes its game object's camera draw lens flares: while it is enabled the
// camera has an entry, with a visibility per flare, in the flare manager.

#include "Runtime/Core/GameObjects/Behaviour.h"

class Camera;

class FlareLayer : public Behaviour
{
    CORVA_OBJECT_CLASS(FlareLayer, Behaviour, 124)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    FlareLayer(int memoryLabel, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // The game object's camera; null without one.
    Camera* GetCamera();
};

// Also installs the camera's lens-flare step.
void RegisterFlareLayerClass();
