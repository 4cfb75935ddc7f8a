/*
 * Queues an element's entry to and exit from the shared element set, and answers hit tests from
 * the rectangle its derived class computes.
 */
#include "Runtime/IMGUI/GUIElement.h"

#include "Runtime/IMGUI/GUIElementSet.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(GUIElement, true)

template <class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GUIElement)

GUIElement::GUIElement(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

// Hands over the instance ID rather than a pointer, as the set changes only later.
void GUIElement::AddToManager()
{
    GUIElementSet::RequestChange(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    GUIElementSet::RequestChange(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    // Comparisons that are false for NaN, so a NaN point never hits.
    return GetScreenRect(cameraRect).Contains(point.x, point.y);
}
