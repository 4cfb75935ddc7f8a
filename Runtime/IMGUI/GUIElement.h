#pragma once
// The base of the screen-space GUI components: a picture or text placed by its transform in the
// camera's normalized viewport and drawn by the camera's GUI layer. Enabled elements join the one
// process-wide element set; the change reaches the set at the next GUI layer render.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class GUIElement : public Behaviour
{
    CORVA_OBJECT_CLASS(GUIElement, Behaviour, 133)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GUIElement(int memoryLabel, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element for a camera whose pixel viewport is cameraRect.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels, relative to the viewport's lower-left corner.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Half-open on both axes: the left and bottom edges hit, the right and top ones do not; a NaN
    // coordinate is outside.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);
};
