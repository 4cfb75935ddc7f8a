/*
 * Holds the two anchors of a 2D joint and turns them into the local anchors Box2D expects. Both
 * values are kept finite on every way in: reading, the consistency check and the setters. Scaling
 * is left to ScaledAnchors, so the stored anchors stay as the user set them. A setter rebuilds a
 * joint that already exists.
 */
#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AnchoredJoint2D, true)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(AnchoredJoint2D)

namespace
{
// One bad component discards the whole anchor: (3, infinity) becomes (0, 0), not (3, 0).
Vector2f Finite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) ? v : Vector2f(0, 0);
}

Vector3f LossyScaleOf(const Corva::Component& component)
{
    Corva::GameObject* gameObject = component.GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    return transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
}
} // namespace

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Anchor, "m_Anchor", 0x200000);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x200000);
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void AnchoredJoint2D::ClampFields()
{
    m_Anchor = Finite(m_Anchor);
    m_ConnectedAnchor = Finite(m_ConnectedAnchor);
}

void AnchoredJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = Finite(anchor);
    // The anchors are handed over in the joint definition, so a live joint must be made again to
    // take the new one. Without a joint the value waits in the field.
    if (GetJoint())
        ReCreate();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = Finite(anchor);
    if (GetJoint())
        ReCreate();
}

void AnchoredJoint2D::ScaledAnchors(Vector2f& localAnchorA, Vector2f& localAnchorB) const
{
    const Vector3f sA = LossyScaleOf(*this);
    // An anchor of (0.5, 1) under a scale of (2, 3) becomes (1, 3). The z scale plays no part.
    localAnchorA = Vector2f(m_Anchor.x * sA.x, m_Anchor.y * sA.y);
    Rigidbody2D* connected = GetConnectedBody();
    const Vector3f sB = connected ? LossyScaleOf(*connected) : Vector3f(1, 1, 1);
    localAnchorB = Vector2f(m_ConnectedAnchor.x * sB.x, m_ConnectedAnchor.y * sB.y);
}
