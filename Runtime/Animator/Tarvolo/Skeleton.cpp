/*
 * Checks a skeleton's arrays and indices in one pass, stopping at the first fault, because helpers
 * such as GetNodeAxes index them unchecked.
 */
#include "Runtime/Animator/Tarvolo/Skeleton.h"

namespace tarvolo
{
std::string CheckSkeleton(const Skeleton& skeleton)
{
    // The loop below dereferences m_Node, so this comes first; an empty skeleton may have null
    // arrays.
    if (skeleton.m_Count > 0 && (!skeleton.m_Node.Get() || !skeleton.m_ID.Get()))
        return "'m_Node': " + std::to_string(skeleton.m_Count) + " nodes without their records";
    if (skeleton.m_AxesCount > 0 && !skeleton.m_AxesArray.Get())
        return "'m_AxesArray': " + std::to_string(skeleton.m_AxesCount) + " axes without their records";
    const Node* nodes = skeleton.m_Node.Get();
    for (UInt32 i = 0; i < skeleton.m_Count; ++i)
    {
        // Node 3 may name -1, 0, 1 or 2; refusing itself and later nodes also rules out cycles.
        const SInt32 parent = nodes[i].m_ParentId;
        // Parents before children: the whole-skeleton pose conversions walk the nodes in order.
        if (parent != -1 && (parent < 0 || (UInt32)parent >= i))
            return "'m_ParentId' " + std::to_string(parent) + " of node " + std::to_string(i) +
                   " is not -1 or a node stored before it";
        const SInt32 axes = nodes[i].m_AxesId;
        // With 2 axes, -1, 0 and 1 pass while 2 and -2 are refused.
        if (axes != -1 && (axes < 0 || (UInt32)axes >= skeleton.m_AxesCount))
            return "'m_AxesId' " + std::to_string(axes) + " of node " + std::to_string(i) + " is not -1 or one of the " +
                   std::to_string(skeleton.m_AxesCount) + " axes";
    }
    return std::string();
}
} // namespace tarvolo
