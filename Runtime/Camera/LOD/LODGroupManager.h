#pragma once
// One packed record per enabled LOD group (world reference point, per-level switch distances,
// cross-fade band) and the per-camera choice of levels over those records. Record 0 is reserved
// and all zero, so a group index of 0 always selects nothing.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

class LODGroup;

constexpr int kMaximumLODLevels = 8;

// What a camera hands to the level choice.
struct LODParameters
{
    Vector3f worldPosition = Vector3f(0, 0, 0);
    float fieldOfView = 60.0f;  // degrees
    float orthoSize = 5.0f;
    bool isOrthographic = false;
};

struct LODGroupData
{
    Vector3f worldReferencePoint;
    float maxDistanceSqr;
    float switchDistances[kMaximumLODLevels];
    int32_t levelCount;
    float fadeDistance;
    LODGroup* owner;
};

class LODGroupManager
{
public:
    LODGroupManager();

    // Appends a record for the group and fills it; the record's index.
    int AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateReferencePoint(int index, const Vector3f& worldReferencePoint);
    // The last record fills the hole; its group takes the index.
    void RemoveLODGroup(int index);

    // Per record the selected levels (bit i = level i) and the cross-fade factor; both arrays
    // are sized to the record count.
    void ComputeLODs(const LODParameters& camera, dynamic_array<UInt8>& outMasks, dynamic_array<float>& outFades) const;

    // The quality level's values. A bias that is not a positive finite number would divide by
    // zero or turn the distances around: it is replaced by 1 with a warning.
    void SetLODBias(float bias);
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(int level);
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }

    int GetRecordCount() const { return (int)m_Records.size(); }
    const LODGroupData& GetRecord(int index) const { return m_Records[index]; }

private:
    dynamic_array<LODGroupData> m_Records;
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
};

// Null before the LODGroup class is initialised and after its shutdown.
LODGroupManager* GetLODGroupManager();
// The class callbacks of LODGroup: the manager with its reserved record, the transform handler
// and the quality settings' hooks.
void CreateLODGroupManager();
void DestroyLODGroupManager();
