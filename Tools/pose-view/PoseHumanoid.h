#pragma once
// A pose description's humanoid in the animator runtime's records: the human skeleton with its joint
// frames and reference pose, the human, and per humanoid clip its curves, muscle clip constant,
// memory, motion output and pose. Step evaluates the played clips as muscle clips at a frame's time,
// blends them, moves the figure by the blended root motion, retargets the pose onto the skeleton,
// applies the timelines' look-at and goals through the IK pass, then the twist pass.

#include <memory>
#include <vector>

#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
class PoseHumanoid
{
public:
    PoseHumanoid();
    ~PoseHumanoid();
    PoseHumanoid(const PoseHumanoid&) = delete;
    PoseHumanoid& operator=(const PoseHumanoid&) = delete;

    // False when the allocator refused a record.
    bool Build(const PoseScene& scene);
    // Frame frame of a run at frameTime seconds a frame.
    void Step(int frame, float frameTime);
    const tarvolo::SkeletonPose& Global() const { return *m_Global; }
    const tarvolo::Human& GetHuman() const { return m_Human; }
    // The accumulated root motion and the retargeted pose of the last step.
    const tarvolo::xform& RootMotion() const { return m_RootMotion; }
    const tarvolo::HumanPose& Retargeted() const { return m_Retargeted; }

private:
    struct ClipRecords;

    const PoseScene* m_Scene = nullptr;
    tarvolo::memory::TarvoloAllocator m_Allocator;
    std::vector<tarvolo::Node> m_Nodes;
    std::vector<UInt32> m_IDs;
    std::vector<tarvolo::Axes> m_Axes;
    tarvolo::Skeleton m_Skeleton;
    tarvolo::Human m_Human;
    tarvolo::Hand m_Hands[2];
    tarvolo::SkeletonPose* m_Reference = nullptr;
    tarvolo::SkeletonPose* m_Local = nullptr;
    tarvolo::SkeletonPose* m_Global = nullptr;
    tarvolo::SkeletonPose* m_Scratch = nullptr;
    std::vector<std::unique_ptr<ClipRecords>> m_Clips;
    tarvolo::HumanPose m_Blended;
    tarvolo::HumanPose m_Retargeted;
    tarvolo::MotionOutput m_Motion;
    tarvolo::xform m_RootMotion;
};
} // namespace poseview
