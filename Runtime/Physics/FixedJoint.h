#pragma once
// A joint with every motion locked: it holds its body where it was against the connected body or
// the world.

#include "Runtime/Physics/Joint.h"

namespace Corva
{
class FixedJoint : public Joint
{
    CORVA_OBJECT_CLASS(FixedJoint, Joint, 138)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    FixedJoint(int memoryLabel, ObjectCreationMode mode);
    ~FixedJoint() override;

    void SetEnableCollision(bool value) override;
    void Create() override;
    void ApplyChanges(int flags) override;
};
} // namespace Corva
