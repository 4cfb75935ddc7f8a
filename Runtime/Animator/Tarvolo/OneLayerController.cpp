/*
 * Builds a controller from the bottom up: a blend tree and a state for each identifier, then the
 * machine over those states, the layer, and the controller that joins them. Every record comes
 * from the caller's allocator, and a failed step returns null without releasing the records made
 * before it.
 */
#include "Runtime/Animator/Tarvolo/OneLayerController.h"

#include <vector>

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
ControllerConstant* CreateOneLayerController(const UInt32* stateIDs, UInt32 stateCount, ValueArrayConstant* parameters,
                                             ValueArray* defaults, memory::Allocator& allocator)
{
    std::vector<StateConstant*> states(stateCount);
    for (UInt32 i = 0; i < stateCount; ++i)
    {
        BlendTreeConstant* tree = CreateSingleClipBlendTree(i, allocator);
        if (!tree)
            return nullptr;
        BlendTreeConstant* trees[1] = {tree};
        // The loop index ties state i to clip i, and the same identifier is passed twice, as name
        // and as path.
        states[i] = CreateStateConstant(nullptr, 0, 1.0f, false, false, 0.0f, trees, 1, stateIDs[i], stateIDs[i], 0,
                                        true, allocator);
        if (!states[i])
            return nullptr;
    }
    StateMachineConstant* machine =
        CreateStateMachineConstant(stateCount ? states.data() : nullptr, stateCount, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    if (!machine || !layer)
        return nullptr;
    SetFullHumanPoseMask(layer->m_BodyMask);
    layer->m_DefaultWeight = 1.0f;
    // Without parameters the caller's defaults are replaced too. If creating the parameters fails,
    // defaults becomes null, so one check covers both failures.
    if (!parameters)
    {
        parameters = CreateValueArrayConstantFromTypes(nullptr, 0, allocator);
        defaults = parameters ? CreateValueArray(parameters, allocator) : nullptr;
        if (!defaults)
            return nullptr;
    }
    LayerConstant* layers[1] = {layer};
    StateMachineConstant* machines[1] = {machine};
    return CreateControllerConstant(1, layers, 1, machines, parameters, defaults, allocator);
}
} // namespace tarvolo
