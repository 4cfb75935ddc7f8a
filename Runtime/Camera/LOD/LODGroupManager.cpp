/*
 * Keeps LOD group records packed in one array and picks levels for a camera by walking it.
 * Relative heights are turned into switch distances when a record is filled, so ComputeLODs only
 * has to scale by the camera's view extent and the bias, then compare. Removing a record can move
 * another, so a group must learn its current index through SetLODGroupIndex. Bias and maximum
 * level are shared by all groups and take effect at the next ComputeLODs.
 */
#include "Runtime/Camera/LOD/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
constexpr float kPi = 3.1415927f;
// Below this a transition height means no cross-fade band.
constexpr float kMinimumTransitionHeight = 1e-5f;
} // namespace

LODGroupManager::LODGroupManager() : m_Records(kMemDynamicArray)
{
    LODGroupData reserved;
    std::memset(&reserved, 0, sizeof(reserved));
    m_Records.push_back(reserved);
}

int LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = (int)m_Records.size();
    LODGroupData record;
    std::memset(&record, 0, sizeof(record));
    m_Records.push_back(record);
    group.SetLODGroupIndex(index);
    UpdateLODGroup(index, group, worldReferencePoint, worldSize);
    return index;
}

void LODGroupManager::UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    LODGroupData& record = m_Records[index];
    record.worldReferencePoint = worldReferencePoint;
    record.owner = &group;
    // A group read with more levels than the record holds uses the first ones only.
    const int levelCount = std::min((int)group.GetLODs().size(), kMaximumLODLevels);
    record.levelCount = levelCount;
    float maxDistance = 0.0f;
    for (int i = 0; i < kMaximumLODLevels; ++i)
    {
        record.switchDistances[i] = 0.0f;
        if (i >= levelCount)
            continue;
        // Size 1 at height 0.5 switches at distance 2, before the camera's scale is applied.
        record.switchDistances[i] = worldSize / group.GetLODs()[i].screenRelativeHeight;
        // The largest distance, not the last one, since nothing here requires the heights to
        // descend.
        maxDistance = std::max(maxDistance, record.switchDistances[i]);
    }
    record.maxDistanceSqr = maxDistance * maxDistance;

    record.fadeDistance = 0.0f;
    const float transition = group.GetScreenRelativeTransitionHeight();
    if (transition > kMinimumTransitionHeight && levelCount > 0)
    {
        // A band at or above the first level's height would divide by zero or run backwards:
        // such a group does not cross-fade.
        const float first = group.GetLODs()[0].screenRelativeHeight;
        // Extra distance over which the first level's height drops by the transition: size 1,
        // first 0.6 and transition 0.1 give 1 / 0.5 - 1 / 0.6, about 0.33. ComputeLODs uses this
        // one width for every level.
        if (first > transition)
            record.fadeDistance = worldSize / (first - transition) - worldSize / first;
    }
}

void LODGroupManager::UpdateReferencePoint(int index, const Vector3f& worldReferencePoint)
{
    m_Records[index].worldReferencePoint = worldReferencePoint;
}

// Does not keep order: with records 0 to 4, removing 2 copies record 4 into slot 2 and tells its
// group the new index. The reserved record 0 is refused.
void LODGroupManager::RemoveLODGroup(int index)
{
    const int last = (int)m_Records.size() - 1;
    if (index <= 0 || index > last)
        return;
    // Read first, as the copy below overwrites the slot.
    LODGroup* removed = m_Records[index].owner;
    if (index != last)
    {
        m_Records[index] = m_Records[last];
        if (m_Records[index].owner)
            m_Records[index].owner->SetLODGroupIndex(index);
    }
    m_Records.resize_uninitialized(last);
    if (removed)
        removed->SetLODGroupIndex(-1);
}

void LODGroupManager::ComputeLODs(const LODParameters& camera, dynamic_array<UInt8>& outMasks,
                                  dynamic_array<float>& outFades) const
{
    const size_t count = m_Records.size();
    outMasks.resize_uninitialized(count);
    outFades.resize_uninitialized(count);
    const float extent = camera.isOrthographic ? 2.0f * camera.orthoSize
                                               : 2.0f * std::tan(camera.fieldOfView * 0.5f * kPi / 180.0f);
    // At 60 degrees and bias 1 the scale is about 1.155, so a switch distance of 2 is reached
    // about 1.73 units away; bias 2 doubles that range.
    const float scale = extent / m_LODBias;
    const int startLevel = m_MaximumLODLevel;
    // A start level of 8 or more needs no bit and could shift too far: no record has that many
    // levels, so the loops do not run and the mask stays 0.
    const UInt32 startBit = startLevel >= kMaximumLODLevels ? 0u : 1u << startLevel;
    if (count > 0)
    {
        outMasks[0] = 0;
        outFades[0] = 0.0f;
    }
    for (size_t r = 1; r < count; ++r)
    {
        const LODGroupData& record = m_Records[r];
        UInt8 mask = 0;
        float fade = 0.0f;
        if (camera.isOrthographic)
        {
            UInt32 bit = startBit;
            for (int level = startLevel; level < record.levelCount; ++level, bit <<= 1)
            {
                const float distance = record.switchDistances[level];
                // Camera position plays no part here: with orthoSize 5 and bias 1 the scale is 10,
                // so a level switching at 6.7 is passed over for one at 13.3.
                if (distance > scale)
                {
                    const float u = distance - scale;
                    if (record.fadeDistance > u)
                    {
                        mask = (UInt8)(bit | (bit << 1));
                        fade = u / record.fadeDistance;
                    }
                    else
                    {
                        mask = (UInt8)bit;
                        fade = 1.0f;
                    }
                    break;
                }
            }
        }
        else
        {
            const float distanceSqr = scale * scale * SqrMagnitude(camera.worldPosition - record.worldReferencePoint);
            if (distanceSqr <= record.maxDistanceSqr)
            {
                UInt32 bit = startBit;
                for (int level = startLevel; level < record.levelCount; ++level, bit <<= 1)
                {
                    const float distance = record.switchDistances[level];
                    if (distance * distance > distanceSqr)
                    {
                        const float u = distance - std::sqrt(distanceSqr);
                        if (record.fadeDistance != 0.0f && u < record.fadeDistance)
                        {
                            // Inside the band the next level's bit is set too, and fade falls from
                            // 1 towards 0 as the switch distance nears. On level 7 the next bit is
                            // 256, which the cast drops, leaving mask 128.
                            mask = (UInt8)(bit | (bit << 1));
                            fade = u / record.fadeDistance;
                        }
                        else
                        {
                            mask = (UInt8)bit;
                            fade = 1.0f;
                        }
                        break;
                    }
                }
            }
        }
        outMasks[r] = mask;
        outFades[r] = fade;
    }
}

void LODGroupManager::SetLODBias(float bias)
{
    // Written as a negated test so that NaN, which fails every ordered comparison, is caught along
    // with zero and negative values.
    if (!(bias > 0.0f) || !std::isfinite(bias))
    {
        char message[128];
        std::snprintf(message, sizeof(message), "LOD bias %g is not a positive number; using 1 instead.", (double)bias);
        LogEngineMessage(message, 0, "", __LINE__, kLogModeWarning, 0, 0);
        bias = 1.0f;
    }
    m_LODBias = bias;
}

void LODGroupManager::SetMaximumLODLevel(int level)
{
    // Negative levels would shift the start bit by a negative amount.
    m_MaximumLODLevel = level < 0 ? 0 : level;
}
