/*
 * Keeps render textures in two places, a set of instance IDs lent out and a ring of entries given
 * back, and moves IDs between them. GetTempBuffer settles a request into concrete values, searches
 * the ring for a match and makes a new texture only when there is none. ReleaseTempBuffer stamps
 * the returned ID with the collection counter, which GarbageCollect raises and compares to find
 * what has gone unused. Both places hold IDs rather than pointers, so an ID is looked up again,
 * and tested for null, before its texture is used.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include <new>
#include <string>

#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"

namespace
{
RenderBufferManager* g_Manager = nullptr;
// The free entries of every pool; made on first use, freed with the registry at shutdown.
MemoryPool* g_EntryPool = nullptr;

// blockSize counts only on the first call; later calls get the pool as it was made, so each caller
// must pass sizeof(FreeEntry).
MemoryPool& EntryPool(size_t blockSize)
{
    if (g_EntryPool == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemPoolAlloc, 0, __FILE__, __LINE__);
        g_EntryPool = new (memory) MemoryPool(false, "mempoolalloc", (int)blockSize, 4096);
        RegisterMemoryPool(g_EntryPool);
    }
    return *g_EntryPool;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

RenderTexture* Resolve(int instanceID) { return PPtr<RenderTexture>(instanceID); }
} // namespace

RenderBufferManager::RenderBufferManager()
{
    // An empty ring points at itself, so linking and unlinking need no null checks.
    m_FreeHead.prev = m_FreeHead.next = &m_FreeHead;
    m_FreeHead.frame = 0;
    m_FreeHead.textureID = 0;
}

RenderBufferManager::~RenderBufferManager() { Cleanup(); }

int RenderBufferManager::GetFreeCount() const
{
    int count = 0;
    for (const FreeEntry* entry = m_FreeHead.next; entry != &m_FreeHead; entry = entry->next)
        ++count;
    return count;
}

// Hands the entry's memory back, so whatever is still needed from it, such as next, must be read
// before the call.
void RenderBufferManager::Unlink(FreeEntry* entry)
{
    entry->prev->next = entry->next;
    entry->next->prev = entry->prev;
    EntryPool(sizeof(FreeEntry)).Deallocate(entry);
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  uint32_t flags, int readWriteMode, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    // Resolved before the search because entries are compared by concrete format; SetColorFormat
    // turns only kRTFormatDefault into one, not the HDR default.
    if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRTFormat();
    else if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device.GetDefaultHDRRTFormat();
    const bool sRGB = (readWriteMode == kReadWriteSRGB ||
                       (readWriteMode == kReadWriteDefault && GetActiveColorSpace() == kLinearColorSpace)) &&
                      colorFormat != device.GetDefaultHDRRTFormat();
    const bool cube = (flags & kCubeMap) != 0;

    if (width <= 0 || height <= 0)
    {
        if (cube)
            return nullptr;
        Rectf viewport;
        if (!GetDrawUtilServices().getCurrentCameraScreenViewportRect(viewport))
            return nullptr;
        const RectInt pixels = RoundRectToInt(viewport);
        // With a camera 1920 pixels wide, 0 gives 1920, -2 gives 960 and -7 gives 274, as the
        // division drops the remainder.
        if (width <= 0)
            width = width < 0 ? pixels.width / -width : pixels.width;
        if (height <= 0)
            height = height < 0 ? pixels.height / -height : pixels.height;
    }
    if (cube && (!IsPowerOfTwo(width) || height != width))
        return nullptr;
    if (antiAliasing < 1 || antiAliasing > 8 || !IsPowerOfTwo(antiAliasing))
        return nullptr;

    const int dimension = cube ? 4 : 2;
    const bool depthOption = (flags & kDepthOption) != 0;
    // Entries join at the tail, so the first match is the one given back longest ago.
    for (FreeEntry* entry = m_FreeHead.next; entry != &m_FreeHead; entry = entry->next)
    {
        RenderTexture* texture = Resolve(entry->textureID);
        // An ID that no longer resolves is passed over; its entry stays until GarbageCollect or
        // Cleanup. The discard hint is not compared, since it is set afresh below.
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthOption() != depthOption || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        m_Taken.insert(texture->GetInstanceID());
        Unlink(entry);
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        texture->SetDiscardHint((flags & kDiscardHint) != 0);
        if ((flags & kDiscardHint) != 0 && texture->IsCreated())
            RenderTexture::DiscardContents(texture, true, true);
        return texture;
    }

    ++m_CreatedCount;
    RegisterRenderTextureClass();
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->ResetToDefaults();
    texture->SetHideFlags(kHideFlagsDontUnload);
    texture->SetName(("TempBuffer " + std::to_string(m_CreatedCount)).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    // The colour format goes in before the sRGB mode, because SetSRGBReadWrite checks the stored
    // format.
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthOption(depthOption);
    // Comes after the setters so that the consistency rules see the final values; it also puts the
    // texture in the list that ReleaseAll walks.
    texture->OnAfterLoad(4);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    auto taken = m_Taken.find(texture->GetInstanceID());
    if (taken == m_Taken.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    // With the ID gone from the set, a second release of the same texture ends in the error above
    // instead of a second entry.
    m_Taken.erase(taken);
    auto* entry = static_cast<FreeEntry*>(EntryPool(sizeof(FreeEntry)).Allocate());
    entry->frame = m_FrameCounter;
    entry->textureID = texture->GetInstanceID();
    entry->next = &m_FreeHead;
    entry->prev = m_FreeHead.prev;
    // The old tail must be linked before m_FreeHead.prev is overwritten; in an empty ring the old
    // tail is the head itself.
    m_FreeHead.prev->next = entry;
    m_FreeHead.prev = entry;
}

// With maximumAge 2, an entry stamped 10 has ages 1 and 2 at counters 11 and 12 and is destroyed
// at 13. The counter is raised first, so a maximumAge of 0 destroys everything given back before
// the call. Lent textures are not touched.
void RenderBufferManager::GarbageCollect(int maximumAge)
{
    ++m_FrameCounter;
    for (FreeEntry* entry = m_FreeHead.next; entry != &m_FreeHead;)
    {
        FreeEntry* next = entry->next;
        const int age = m_FrameCounter - entry->frame;
        if (age > maximumAge || age < 0)
        {
            if (RenderTexture* texture = Resolve(entry->textureID))
                DestroySingleObject(texture);
            Unlink(entry);
        }
        entry = next;
    }
}

void RenderBufferManager::Cleanup()
{
    for (int instanceID : m_Taken)
        if (RenderTexture* texture = Resolve(instanceID))
            DestroySingleObject(texture);
    m_Taken.clear();
    while (m_FreeHead.next != &m_FreeHead)
    {
        FreeEntry* entry = m_FreeHead.next;
        if (RenderTexture* texture = Resolve(entry->textureID))
            DestroySingleObject(texture);
        Unlink(entry);
    }
}

RenderBufferManager& GetRenderBufferManager() { return *g_Manager; }
RenderBufferManager* GetRenderBufferManagerPtr() { return g_Manager; }

void CreateRenderBufferManager()
{
    if (g_Manager == nullptr)
        g_Manager = NewObjectWithLabel<RenderBufferManager>(kMemRenderer);
}

void DeleteRenderBufferManager()
{
    if (g_Manager == nullptr)
        return;
    DeleteObjectWithLabel(g_Manager, kMemRenderer);
    // Back to null, so that GetRenderBufferManagerPtr reports no pool and
    // CreateRenderBufferManager can make a new one.
    g_Manager = nullptr;
}
