/*
 * Keeps the compiled variants of one program beside a parallel list of keyword masks and answers
 * lookups by scoring those masks against the requested keywords. AddSubProgram fills both lists,
 * so one index names a variant and its mask. GetSubProgram asks the choice cache first and scores
 * only on a miss. Cached choices are not dropped when a variant is added, so the variants must be
 * in place before the first lookup.
 */
#include "Runtime/Shaders/Lumacrest/Program.h"

#include <sparsehash/dense_hash_map>

#include <bit>
#include <climits>
#include <functional>
#include <limits>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace Lumacrest
{
namespace
{
// The empty key of the cache: a mask with every keyword on.
const uint64_t kEmptyMask = ~0ull;
// Renderer type of a device that keeps programs without device objects.
const int kRendererKeepsAllPrograms = 4;

// Buckets of the choice cache carry the standard-container label.
template <class T>
struct ChoiceCacheAllocator
{
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    template <class U>
    struct rebind
    {
        typedef ChoiceCacheAllocator<U> other;
    };

    ChoiceCacheAllocator() = default;
    template <class U>
    ChoiceCacheAllocator(const ChoiceCacheAllocator<U>&)
    {
    }
    pointer address(reference value) const { return &value; }
    const_pointer address(const_reference value) const { return &value; }
    pointer allocate(size_type count, const void* = nullptr)
    {
        // Blocks are aligned to at least 16 bytes, whatever the element type needs.
        return static_cast<pointer>(MallocWithLabel(count * sizeof(T), alignof(T) < 16 ? 16 : (int)alignof(T),
                                                    kMemSTL, 0, __FILE__, __LINE__));
    }
    void deallocate(pointer block, size_type) { FreeWithLabel(block, kMemSTL); }
    size_type max_size() const { return std::numeric_limits<size_type>::max() / sizeof(T); }
    void construct(pointer p, const T& value) { new (p) T(value); }
    void destroy(pointer p) { p->~T(); }
    template <class U>
    bool operator==(const ChoiceCacheAllocator<U>&) const
    {
        // The allocator has no state, so a block from one copy can be freed through another.
        return true;
    }
    template <class U>
    bool operator!=(const ChoiceCacheAllocator<U>&) const
    {
        return false;
    }
};

struct KeywordMaskHasher
{
    size_t operator()(uint64_t mask) const { return HashKeywordMask(mask); }
};

// An index of 64 or more has no bit in the 64-bit mask and becomes -1, because shifting by it
// would be undefined.
int ShadowKeywordBit(const char* name)
{
    const int index = ShaderKeywordMap::Create(name);
    return index < 64 ? index : -1;
}

uint64_t ShadowKeywordMask()
{
    static const uint64_t mask = [] {
        uint64_t bits = 0;
        for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_CUBE", "SHADOWS_SCREEN"})
            if (const int bit = ShadowKeywordBit(name); bit >= 0)
                bits |= 1ull << bit;
        return bits;
    }();
    return mask;
}
} // namespace

// The shift by 19 folds bits above 31 into the 32-bit result. Masks that differ only above bit 50
// share a hash and are told apart by the map's key comparison.
uint32_t HashKeywordMask(uint64_t mask)
{
    const uint64_t h = mask + (mask << 12) + 0x7ED55D16ull;
    const uint32_t x = (uint32_t)h ^ (uint32_t)(h >> 19) ^ 0xC761C23Cu;
    return x * 33u + 0x165667B1u;
}

struct Program::ChoiceCache
{
    google::dense_hash_map<uint64_t, SubProgram*, KeywordMaskHasher, std::equal_to<uint64_t>,
                           ChoiceCacheAllocator<std::pair<const uint64_t, SubProgram*>>>
        map;

    // A dense_hash_map needs its empty key set before any other use, and that key can never be
    // stored.
    ChoiceCache() { map.set_empty_key(kEmptyMask); }
};

Program::Program(int expectedCount, int kind)
    : m_SubPrograms(kMemDynamicArray),
      m_KeywordMasks(kMemDynamicArray),
      m_Cache(NewObjectWithLabel<ChoiceCache>(kMemSTL)),
      m_Kind(kind)
{
    if (expectedCount > 0)
    {
        m_SubPrograms.reserve((size_t)expectedCount);
        m_KeywordMasks.reserve((size_t)expectedCount);
    }
}

Program::~Program()
{
    for (SubProgram* subprogram : m_SubPrograms)
        delete subprogram;
    DeleteObjectWithLabel(m_Cache, kMemSTL);
}

void Program::AddSubProgram(SubProgram* subprogram, uint32_t maskLow, uint32_t maskHigh)
{
    if (!subprogram)
        return;
    m_HasSubPrograms = true;
    GpuProgram* program = subprogram->GetGpuProgram();
    // One rejected variant makes IsValid false for good, even when other variants were kept.
    if ((program && program->IsSupported()) || GetGfxDevice().GetRenderer() == kRendererKeepsAllPrograms)
    {
        m_SubPrograms.push_back(subprogram);
        // The high word fills bits 32 to 63: high 1 and low 5 give 0x100000005.
        m_KeywordMasks.push_back((uint64_t)maskHigh << 32 | maskLow);
        return;
    }
    m_DroppedInvalid = true;
    delete subprogram;
}

SubProgram* Program::ChooseBest(uint64_t keywords) const
{
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const uint64_t mask = m_KeywordMasks[i];
        // A match earns 1 and a keyword the variant has but the request lacks costs 16. For
        // request 0b0011, mask 0b0001 scores 1, mask 0 scores 0 and mask 0b0111 scores 2 - 16 =
        // -14. Requested keywords that the variant lacks cost nothing.
        const int score = std::popcount(mask & keywords) - 16 * std::popcount(mask & ~keywords);
        // Strictly greater: among equal scores the earliest variant wins.
        if (score > bestScore)
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    return best;
}

SubProgram* Program::GetSubProgram(uint64_t keywords, int* outUnused)
{
    if (outUnused)
        *outUnused = 0;
    // With a program ID but no variants the lookup goes on, and the null choice is cached like any
    // other.
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    // The cache cannot hold its own empty key: every keyword on is scored each time.
    if (keywords == kEmptyMask)
    {
        ++m_ScoringCount;
        return ChooseBest(keywords);
    }
    auto found = m_Cache->map.find(keywords);
    if (found != m_Cache->map.end())
        return found->second;
    ++m_ScoringCount;
    SubProgram* best = ChooseBest(keywords);
    m_Cache->map.insert(std::make_pair(keywords, best));
    return best;
}

// UsesShadowKeywords is false until this has run, and it reflects the variants held at that time.
uint32_t Program::GetChannelFlags()
{
    const uint64_t shadowMask = ShadowKeywordMask();
    m_UsesShadowKeywords = false;
    uint32_t flags = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        if (m_KeywordMasks[i] & shadowMask)
            m_UsesShadowKeywords = true;
        flags |= m_SubPrograms[i]->GetChannels().GetSourceMap();
    }
    return flags;
}

// The set with every keyword on is not counted, since it bypasses the cache.
size_t Program::GetCacheEntryCount() const { return m_Cache->map.size(); }
size_t Program::GetCacheBucketCount() const { return m_Cache->map.bucket_count(); }
} // namespace Lumacrest
