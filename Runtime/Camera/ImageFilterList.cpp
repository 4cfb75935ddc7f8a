// A camera's image filters: the two ordered lists, the temporaries the camera renders into and the
// chaining of the filters from the rendered image to the destination.

#include <algorithm>
#include <utility>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
// A run copies this whole struct at its start and puts it back at its end, so a run started from
// inside a callback leaves the outer run's values intact.
struct BlitState
{
    bool insideFilter = false;
    // Input and final output of the entire run; they are not updated from one filter to the next.
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
// The global blit state of the filter run in progress (main thread only).
BlitState s_BlitState;
// The missing-support error is reported once per run of the program.
bool s_ReportedNoSupport = false;

// Tested by both PrepareTarget and Run, so a device that gets no temporaries runs no filters
// either.
bool FiltersSupported()
{
    return GetGraphicsCaps().npotRenderTextureSupport != 0 && RenderTexture::IsEnabled();
}

// A null component, or one without a game object, counts as -1, which sorts its filter ahead of
// components at 0 or higher.
int ComponentIndex(Corva::Component* component)
{
    if (component == nullptr)
        return -1;
    Corva::GameObject* gameObject = component->GetGameObject();
    return gameObject ? gameObject->GetComponentIndex(component) : -1;
}

// The new record goes just behind the last one whose index is not greater: with indices 1, 3, 3
// held, a 2 lands at position 1 and another 3 at position 3. Records already in the list are not
// sorted again.
void Insert(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    const int index = ComponentIndex(filter.component);
    size_t position = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (ComponentIndex(list[i].component) <= index)
            position = i + 1;
    list.push_back(filter);
    for (size_t i = list.size() - 1; i > position; --i)
        std::swap(list[i], list[i - 1]);
}

// Survivors move forward in place, so their order holds and duplicates of the record go in the
// same pass.
void Erase(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].component != filter.component || list[i].callback != filter.callback)
            list[kept++] = list[i];
    list.resize_uninitialized(kept);
}

// Whether the filter is still in the list: a callback that disables or destroys a behaviour
// removes its record, and a record gone from the list may name a component that no longer exists.
bool StillRegistered(const dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    // Compares pointers only and does not follow the component, which may already be destroyed.
    for (const ImageFilter& held : list)
        if (held.component == filter.component && held.callback == filter.callback)
            return true;
    return false;
}

// Accepts null, so members cleared earlier in a run can be passed without a test.
void Release(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}
} // namespace

bool IsInsideImageFilter()
{
    return s_BlitState.insideFilter;
}

RenderTexture* GetTemporaryTarget(bool withDepth, bool hdr, bool linear, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    const int colorFormat = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // The sRGB mode is asked for only in linear colour space with the non-HDR format; HDR targets
    // and gamma space use the linear mode.
    const int mode = linear && !hdr ? RenderBufferManager::kReadWriteSRGB : RenderBufferManager::kReadWriteLinear;
    RenderTexture* texture =
        GetRenderBufferManager().GetTempBuffer(-1, -1, withDepth ? 2 : 0, colorFormat, 0, mode, antiAliasing);
    if (texture != nullptr)
        RenderTexture::CorrectVerticalTexelSize(texture, true);
    return texture;
}

ImageFilters::ImageFilters() : m_OpaqueFilters(kMemRenderer), m_NormalFilters(kMemRenderer) {}

ImageFilters::~ImageFilters() = default;

void ImageFilters::AddFilter(const ImageFilter& filter)
{
    Insert(filter.afterOpaque ? m_OpaqueFilters : m_NormalFilters, filter);
}

void ImageFilters::RemoveFilter(const ImageFilter& filter)
{
    // The record's afterOpaque flag is not consulted, so component and callback are enough to find
    // it in either list.
    Erase(m_OpaqueFilters, filter);
    Erase(m_NormalFilters, filter);
}

// opaqueNeedsTarget alone picks the second temporary, whatever forOutput is. With filters but no
// such need, output 1 gets the first and other outputs the second. With neither, the first is
// returned.
RenderTexture* ImageFilters::SelectSource(bool opaqueNeedsTarget, int forOutput) const
{
    const bool anyUse = !m_OpaqueFilters.empty() || !m_NormalFilters.empty() || opaqueNeedsTarget;
    if (anyUse && (opaqueNeedsTarget || forOutput != 1))
        return m_SecondTemporary;
    return m_FirstTemporary;
}

// Replaces both pointers, so the normal run, which releases the earlier pair, has to come before
// the next call. With nothing to run, or without support, the pointers stay as they are.
void ImageFilters::PrepareTarget(bool opaqueNeedsTarget, bool hdr, int antiAliasing)
{
    if (m_OpaqueFilters.empty() && m_NormalFilters.empty() && !opaqueNeedsTarget)
        return;
    if (!FiltersSupported())
    {
        if (!s_ReportedNoSupport)
        {
            s_ReportedNoSupport = true;
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    m_FirstTemporary = GetTemporaryTarget(true, hdr, linear, antiAliasing);
    // The first temporary already has the requested range. The second can receive the opaque
    // filters' result, so one LDR-converting filter among them is enough to make it non-HDR.
    for (const ImageFilter& filter : m_OpaqueFilters)
        if (filter.transformsToLDR)
            hdr = false;
    m_SecondTemporary = GetTemporaryTarget(false, hdr, linear, antiAliasing);
}

// The two members are released at the end of the normal run; giving one back here as well would
// release it twice. The caller's pointer is cleared either way.
void ImageFilters::ReleaseUnlessTemporary(RenderTexture*& texture)
{
    if (texture != nullptr && texture != m_FirstTemporary && texture != m_SecondTemporary)
        Release(texture);
    texture = nullptr;
}

// Each filter's output becomes the next one's source, and the texture just read becomes the spare
// to write into. With three filters starting from the first temporary, the first writes a new
// texture, the second reads that and writes back into the first temporary, and the third writes
// the final output. The opaque run has to precede the normal one, which gives the temporaries
// back.
void ImageFilters::Run(RenderTexture* destination, bool opaqueNeedsTarget, bool afterOpaque,
                       bool directToBackBuffer, bool hdr)
{
    if (!FiltersSupported())
        return;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    GfxDevice& device = GetGfxDevice();
    m_FinalTarget = RenderTexture::GetActive();
    const BlitState saved = s_BlitState;

    const bool o = opaqueNeedsTarget;
    RenderTexture* source;
    RenderTexture* finalOutput;
    if (afterOpaque)
    {
        source = m_FirstTemporary;
        finalOutput = (!m_NormalFilters.empty() && !directToBackBuffer) || o ? m_SecondTemporary : destination;
    }
    else
    {
        // Mirrors the opaque run's choice of output. With one opaque and one normal filter, the
        // opaque run writes the second temporary and this run reads it; with directToBackBuffer
        // and no opaqueNeedsTarget, both runs read the first.
        const bool fromFirst =
            m_OpaqueFilters.empty() || (m_NormalFilters.empty() && !o) || (directToBackBuffer && !o);
        source = fromFirst ? m_FirstTemporary : m_SecondTemporary;
        finalOutput = destination;
    }
    s_BlitState.insideFilter = false;
    s_BlitState.destination = finalOutput;
    s_BlitState.source = source;

    // The filters' callbacks run scripts that may enable, disable or destroy filter behaviours, and
    // so change the live list under the loop. The run goes over the list as it was when it started:
    // the last of those writes the final output, one removed meanwhile is passed over (a copy stands
    // in for it when it was the last) and one added meanwhile runs from the next frame on.
    const dynamic_array<ImageFilter>& live = afterOpaque ? m_OpaqueFilters : m_NormalFilters;
    // Up to eight records are copied to the stack; the array is filled only for longer lists.
    constexpr size_t kInlineFilters = 8;
    ImageFilter inlineFilters[kInlineFilters];
    dynamic_array<ImageFilter> manyFilters(kMemRenderer);
    const size_t count = live.size();
    const ImageFilter* list = inlineFilters;
    if (count > kInlineFilters)
    {
        manyFilters.assign(live.begin(), live.end());
        list = manyFilters.data();
    }
    else
        std::copy(live.begin(), live.end(), inlineFilters);

    bool runningHDR = hdr;
    RenderTexture* spare = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = list[i];
        const bool last = i + 1 == count;
        if (!StillRegistered(live, filter))
        {
            // A removed filter in the middle needs no copy: source and spare are unchanged, so the
            // next filter reads the same image.
            if (!last)
                continue;
            // The filters that ran have left their image in the source; the final output still
            // has to receive it.
            if (finalOutput != nullptr && !finalOutput->IsCreated())
                finalOutput->Create();
            if (source != nullptr)
            {
                BlitCopyToTarget(source, finalOutput);
                RenderTexture::CorrectVerticalTexelSize(source, true);
                spare = source;
            }
            source = finalOutput;
            continue;
        }
        RenderTexture* output;
        if (last)
            output = finalOutput;
        else
        {
            // From here on the chain works in LDR. An HDR spare is exchanged for an LDR texture,
            // and a member that named it is redirected, or the normal run's end would release a
            // texture already given back. The last filter skips this because it writes the final
            // output.
            if (filter.transformsToLDR && runningHDR)
            {
                RenderTexture* ldr = GetTemporaryTarget(false, false, linear, 1);
                if (spare != nullptr)
                {
                    if (spare == m_FirstTemporary)
                        m_FirstTemporary = ldr;
                    else if (spare == m_SecondTemporary)
                        m_SecondTemporary = ldr;
                    Release(spare);
                }
                spare = ldr;
                runningHDR = false;
            }
            if (spare == nullptr)
                spare = GetTemporaryTarget(false, runningHDR, linear, 1);
            output = spare;
            spare = nullptr;
        }
        if (output != nullptr && !output->IsCreated())
            output->Create();

        s_BlitState.insideFilter = true;
        if (filter.callback != nullptr)
            filter.callback(filter.component, source, output);
        s_BlitState.insideFilter = false;

        // A converting filter's source may still be HDR, so it goes back to the pool instead of
        // becoming the spare, and the next filter gets another texture. Clearing the member
        // prevents a second release.
        if (filter.transformsToLDR && hdr && !runningHDR)
        {
            if (source == m_FirstTemporary)
                m_FirstTemporary = nullptr;
            else if (source == m_SecondTemporary)
                m_SecondTemporary = nullptr;
            Release(source);
        }
        else if (source != nullptr)
        {
            // BlitTexture flips its quad for a source with a negative vertical texel size, so the
            // mark is set upright again before a later filter draws into this texture.
            RenderTexture::CorrectVerticalTexelSize(source, true);
            spare = source;
        }
        source = output;
    }

    // No normal filter was there to write the destination, so the image is copied out of its
    // temporary.
    if (!afterOpaque && o && count == 0)
    {
        BlitCopyToTarget(source, destination);
        m_FinalTarget = destination;
    }
    else if (count != 0)
        m_FinalTarget = finalOutput;

    if (spare != finalOutput)
        ReleaseUnlessTemporary(spare);
    if (source != finalOutput && source != destination)
        ReleaseUnlessTemporary(source);

    // The opaque run skips this, since its result may be waiting in the second temporary for the
    // normal run.
    if (!afterOpaque)
    {
        // The second temporary goes back to the pool just below, so it must not stay behind as the
        // final target.
        if (m_FinalTarget == m_SecondTemporary)
            m_FinalTarget = nullptr;
        Release(m_FirstTemporary);
        Release(m_SecondTemporary);
        m_FirstTemporary = m_SecondTemporary = nullptr;
    }
    // Copies and callbacks may have left sRGB writing on; later drawing starts with it off.
    device.SetSRGBWrite(false);
    s_BlitState = saved;
}
