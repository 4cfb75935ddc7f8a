#pragma once
// A GPU program of one kind (vertex, fragment, ...) as the variants the shader text supplies for this
// platform, each labelled with the keyword mask it was compiled for. A lookup picks the variant that
// best matches a keyword set and remembers the choice per set.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Shaders/Lumacrest/ThreadSharedObject.h"

namespace Lumacrest
{
class SubProgram;

enum ProgramKind
{
    kProgramVertex = 1,
    kProgramFragment = 2,
    kProgramGeometry = 3,
    kProgramHull = 4,
    kProgramDomain = 5,
    kProgramSlotCount = 6,
};

// The choice cache's hash of a 64-bit keyword mask.
uint32_t HashKeywordMask(uint64_t mask);

class Program : public ThreadSharedObject
{
public:
    Program(int expectedCount, int kind);

    // Takes ownership; a variant the device cannot use is destroyed and marks the program invalid.
    void AddSubProgram(SubProgram* subprogram, uint32_t maskLow, uint32_t maskHigh);
    // The variant for the keyword set, or null when the program has none. outUnused is always 0.
    SubProgram* GetSubProgram(uint64_t keywords, int* outUnused = nullptr);
    bool IsValid() const { return (m_HasSubPrograms || m_GpuProgramID != -1) && !m_DroppedInvalid; }
    // Recomputes the shadow-keyword marker, then the union of the variants' source channels.
    uint32_t GetChannelFlags();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    int GetKind() const { return m_Kind; }
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgramAt(size_t index) const { return m_SubPrograms[index]; }
    uint64_t GetKeywordMaskAt(size_t index) const { return m_KeywordMasks[index]; }

    // What the choice cache holds, and how often a variant was scored (each a cache miss).
    size_t GetCacheEntryCount() const;
    size_t GetCacheBucketCount() const;
    size_t GetScoringCount() const { return m_ScoringCount; }

protected:
    ~Program() override;

private:
    struct ChoiceCache;
    SubProgram* ChooseBest(uint64_t keywords) const;

    dynamic_array<SubProgram*> m_SubPrograms;
    dynamic_array<uint64_t> m_KeywordMasks;
    ChoiceCache* m_Cache;
    int m_GpuProgramID = -1;
    int m_Kind;
    bool m_HasSubPrograms = false;
    bool m_DroppedInvalid = false;
    bool m_UsesShadowKeywords = false;
    size_t m_ScoringCount = 0;
};
} // namespace Lumacrest
