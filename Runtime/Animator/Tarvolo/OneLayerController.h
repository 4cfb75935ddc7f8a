#pragma once
// The smallest controllers: one layer over one state machine whose state i plays clip i alone. The
// Animator's single-clip sampling plays a clip through one, and the bundle tool writes them for
// scenes whose objects each play a few clips in turn.

#include "Runtime/Animator/Tarvolo/Controller.h"

namespace tarvolo
{
// stateCount states (state i's name and path identifiers stateIDs[i], speed 1, no transitions, its
// one-leaf tree playing clip i at weight 1), default state 0, and one layer on that machine and
// motion set 0 whose body mask selects every human part. Null parameters give an empty parameter
// set with its (empty) defaults. Null when the allocator refuses.
ControllerConstant* CreateOneLayerController(const UInt32* stateIDs, UInt32 stateCount, ValueArrayConstant* parameters,
                                             ValueArray* defaults, memory::Allocator& allocator);
} // namespace tarvolo
