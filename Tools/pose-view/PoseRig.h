#pragma once
// A pose description turned into the animator runtime's records: the skeleton and its rest pose, a
// value constant with the values that drive the nodes, one clip per described clip with its memory,
// and the value arrays the clips are sampled and blended into. Evaluate samples every played clip at
// a time, blends them and gives the nodes' global transforms. With a controller, Step evaluates the
// state machine each frame instead, samples the clips its states list at their clip times, blends
// them by leaf weight and transition progress, and moves the root-motion node by the blended delta.

#include <memory>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Tools/pose-view/PoseMachine.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
// A clip's streamed curves as the runtime's key stream: frames in time order, closed by a frame no
// sample time reaches.
std::vector<UInt32> BuildKeyStream(const std::vector<StreamedCurve>& curves);

// The scene's nodes as a skeleton's, one for one: each node's parent, and the CRC-32 of its name as
// its ID.
void ReadSkeletonNodes(const PoseScene& scene, std::vector<tarvolo::Node>& nodes, std::vector<UInt32>& ids);

class PoseRig
{
public:
    PoseRig();
    ~PoseRig();
    PoseRig(const PoseRig&) = delete;
    PoseRig& operator=(const PoseRig&) = delete;

    // False when the allocator refused a record.
    bool Build(const PoseScene& scene);
    void Evaluate(float time);
    // Frame frame of a run at frameTime seconds a frame: Evaluate at frame x frameTime without a
    // controller; with one, the machine steps by frameTime (by 0 at frame 0).
    void Step(int frame, float frameTime);
    const tarvolo::SkeletonPose& Global() const { return *m_Global; }
    const PoseMachine* Machine() const { return m_Machine.get(); }
    // The accumulated root motion.
    const tarvolo::xform& RootMotion() const { return m_RootMotion; }

private:
    struct ClipRecords;

    void WriteClipValues(const ClipRecords& clip, tarvolo::ValueArray& values) const;
    bool BuildController(const PoseScene& scene);
    void EvaluateController(int frame, float deltaTime);
    void ApplyValues();

    tarvolo::memory::TarvoloAllocator m_Allocator;
    const PoseScene* m_Scene = nullptr;
    std::vector<tarvolo::Node> m_Nodes;
    std::vector<UInt32> m_IDs;
    tarvolo::Skeleton m_Skeleton;
    tarvolo::SkeletonPose* m_Rest = nullptr;
    tarvolo::SkeletonPose* m_Local = nullptr;
    tarvolo::SkeletonPose* m_Global = nullptr;
    tarvolo::ValueArrayConstant* m_Values = nullptr;
    tarvolo::ValueArray* m_Defaults = nullptr;
    tarvolo::ValueArray* m_Blended = nullptr;
    tarvolo::ValueArrayMask* m_Written = nullptr;
    std::vector<std::unique_ptr<ClipRecords>> m_Clips;
    std::unique_ptr<PoseMachine> m_Machine;
    // One value array and motion record per clip slot of the two states on show.
    std::vector<tarvolo::ValueArray*> m_SlotValues;
    std::vector<tarvolo::MotionOutput> m_SlotMotions;
    tarvolo::MotionOutput m_Motion;
    tarvolo::xform m_RootMotion;
};
} // namespace poseview
