#pragma once
// A joint with every motion locked: it holds its body where it was against the connected body or
// the world.

#include "Runtime/Physics/Joint.h"

namespace Corva
{
class FixedJoint : public Joint
{
    CORVA_JOINT_CLASS(FixedJoint, 138)
};
} // namespace Corva
