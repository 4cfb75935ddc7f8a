#pragma once
// A pose description's controller as the runtime's state machine: the constants made by the
// runtime's builders, the parameters, the machine's memory, workspace and output, and the clip
// table its leaves index. Step applies the description's timeline and go-to requests for a frame,
// evaluates the machine and clears the triggers a completed transition consumed, as the
// Animator's controller step does after all its machines ran.

#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
class PoseMachine
{
public:
    PoseMachine();
    ~PoseMachine();
    PoseMachine(const PoseMachine&) = delete;
    PoseMachine& operator=(const PoseMachine&) = delete;

    // clips[n] is scene clip n's constant. False when the allocator refused a record.
    bool Build(const SceneController& controller, const std::vector<const tarvolo::ClipMuscleConstant*>& clips);
    void Step(int frame, float deltaTime);

    const tarvolo::StateMachineOutput& Output() const { return *m_Output; }
    const tarvolo::StateMachineMemory& Memory() const { return *m_Memory; }
    // The scene clip of a clip-table entry.
    int EntryClip(UInt32 entry) const { return m_EntryClips[entry]; }
    UInt32 GetMaxLeafCount() const { return m_MaxLeafCount; }

private:
    const SceneController* m_Controller = nullptr;
    // The constants, freed at once with the machine.
    tarvolo::memory::ChainedAllocator m_Constants;
    tarvolo::memory::TarvoloAllocator m_Allocator;
    tarvolo::StateMachineConstant* m_Machine = nullptr;
    tarvolo::ValueArrayConstant* m_ParameterConstant = nullptr;
    tarvolo::ValueArray* m_Parameters = nullptr;
    tarvolo::StateMachineMemory* m_Memory = nullptr;
    tarvolo::StateMachineWorkspace* m_Workspace = nullptr;
    tarvolo::StateMachineOutput* m_Output = nullptr;
    tarvolo::GotoStateInfo m_Request;
    std::vector<UInt8> m_TriggerResets;
    std::vector<const tarvolo::ClipMuscleConstant*> m_Table;
    std::vector<int> m_EntryClips;
    std::vector<UInt32> m_StateIDs;
    tarvolo::ControllerClipTable m_ClipTable;
    float m_MotionSetWeight = 1.0f;
    UInt32 m_MaxLeafCount = 1;
};
} // namespace poseview
