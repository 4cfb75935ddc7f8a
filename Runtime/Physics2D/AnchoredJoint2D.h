#pragma once
// A 2D joint with an anchor on each body, in the bodies' local frames before scaling: the Box2D
// anchors are the anchors scaled by each transform's lossy scale.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Physics2D/Joint2D.h"

class AnchoredJoint2D : public Joint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(AnchoredJoint2D, Joint2D, 229)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;

    Vector2f GetAnchor() const { return m_Anchor; }
    Vector2f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);

protected:
    // The anchors in the Box2D bodies' frames: scaled by the joint's and the connected body's
    // lossy scales (1, 1 without a connected body).
    void ScaledAnchors(Vector2f& localAnchorA, Vector2f& localAnchorB) const;
    // A Box2D joint definition's local anchors set to the scaled anchors.
    template <class JointDef>
    void SetScaledAnchors(JointDef& def) const
    {
        Vector2f anchorA, anchorB;
        ScaledAnchors(anchorA, anchorB);
        def.localAnchorA.Set(anchorA.x, anchorA.y);
        def.localAnchorB.Set(anchorB.x, anchorB.y);
    }

private:
    Vector2f m_Anchor{0, 0};
    Vector2f m_ConnectedAnchor{0, 0};
};
