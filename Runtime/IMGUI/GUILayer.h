#pragma once
// The component on a camera's game object that makes the camera draw the GUI elements whose layer
// it sees, back to front by their local z, and answers which element lies under a screen point.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Vector2.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    CORVA_OBJECT_CLASS(GUILayer, Behaviour, 92)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GUILayer(int memoryLabel, ObjectCreationMode mode);

    // The element set is shared by every layer: a layer joins no manager of its own.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Takes the set's pending changes, then draws for this layer's camera.
    void RenderGUILayer();
    // The topmost element under the screen position that the camera sees (never one on layer 2
    // "Ignore Raycast"); null outside the camera's viewport or without a camera. Pending changes
    // are not taken: the set as the last draw left it answers.
    GUIElement* HitTest(const Vector2f& screenPosition);

    // The class's start-up and shut-down: the element set.
    static void InitializeClass();
    static void CleanupClass();

private:
    Camera* GetCamera();
};
