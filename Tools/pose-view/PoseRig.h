#pragma once
// A pose description turned into the animator runtime's records: the skeleton and its rest pose, a
// value constant with the values that drive the nodes, one clip per described clip with its memory,
// and the value arrays the clips are sampled and blended into. Evaluate samples every played clip at
// a time, blends them and gives the nodes' global transforms.

#include <memory>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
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
    const tarvolo::SkeletonPose& Global() const { return *m_Global; }

private:
    struct ClipRecords;

    void WriteClipValues(const ClipRecords& clip, tarvolo::ValueArray& values) const;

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
};
} // namespace poseview
