/*
 * Maps sets of surfaces to GL framebuffers and switches between them lazily. SetRenderTargets only
 * records the wanted set in m_Current; the hook placed in the render-state shadow calls
 * ApplyPendingRenderTarget before the next clear or draw, which binds it and copies it to
 * m_AppliedSet. Between those two moments the sets differ, and m_Applied is false. The back buffer
 * is an ordinary entry of the cache, keyed by two records inside the module. Discard and clear
 * requests wait as marks on the surfaces until a target is left or entered.
 */
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <iterator>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetHostGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

void DeleteRenderSurfaceRecordGLES20(RenderSurfaceGLES20* surface);

namespace
{
// Not an owner. The constructor does not register the module, so this stays null until
// SetRenderTargetsGLES20 is called, and the destructor resets it.
RenderTargetsGLES20* g_RenderTargets = nullptr;

using DiscardFramebuffer = void(GL_APIENTRY*)(GLenum, GLsizei, const GLenum*);
using ResolveMultisample = void(GL_APIENTRY*)();
using FramebufferTexture2DMultisample = void(GL_APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei);
using DrawBuffers = void(GL_APIENTRY*)(GLsizei, const GLenum*);
// GL_APPLE_framebuffer_multisample splits the framebuffer binding into a read and a draw side,
// which ResolveInto needs to name source and destination separately.
constexpr GLenum kReadFramebufferApple = 0x8CA8;
constexpr GLenum kDrawFramebufferApple = 0x8CA9;

GLProc ExtensionRow(int row)
{
    // Null when no table is active or the row is empty, so callers test the pointer as well as the
    // capability flag before they cast it.
    return g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows[row] : nullptr;
}

GLuint BoundFramebuffer()
{
    // Asks GL instead of m_AppliedSet, because the shell can bind a framebuffer without the module
    // knowing.
    GLint bound = 0;
    GL().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

bool Uses(const RenderTargetSet& set, const RenderSurfaceGLES20* surface)
{
    // The surface must not be null: a set without depth would otherwise count as using it.
    if (set.depth == surface)
        return true;
    for (int i = 0; i < set.colorCount && i < 4; ++i)
        if (set.color[i] == surface)
            return true;
    return false;
}

// A byte comparison needs each byte of the struct to be defined. The explicit padding member fills
// what would be a hidden gap with 8-byte pointers (five pointers and three integers make 52 bytes,
// rounded to 56), so a new field must keep the layout free of gaps.
bool SameSet(const RenderTargetSet& a, const RenderTargetSet& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

void ApplyPendingHook(void* owner) { static_cast<RenderTargetsGLES20*>(owner)->ApplyPendingRenderTarget(); }
} // namespace

RenderTargetsGLES20* GetRenderTargetsGLES20() { return g_RenderTargets; }
void SetRenderTargetsGLES20(RenderTargetsGLES20* module) { g_RenderTargets = module; }

// Makes no GL call, so it does not need the system framebuffer to be bound yet. The module's own
// address and those of its member records go into the shadow and the cache keys, which means the
// object must stay where it is.
RenderTargetsGLES20::RenderTargetsGLES20(RenderTargetHostGLES20& host, RenderStateShadowGLES20& shadow)
    : m_Host(host), m_Shadow(shadow)
{
    m_DummyColor.colorSurface = 1;
    m_DummyColor.backBuffer = 1;
    m_DummyDepth.backBuffer = 1;
    m_BackColor = m_DummyColor;
    m_BackDepth = m_DummyDepth;
    m_Current = BackBufferSet();
    m_AppliedSet = m_Current;
    // A placeholder until CaptureSystemFramebuffer stores the name that is really bound.
    m_Framebuffers[m_Current] = 0;
    m_Shadow.applyPendingRenderTarget = &ApplyPendingHook;
    m_Shadow.renderTargetOwner = this;
    UpdateShadow();
}

RenderTargetsGLES20::~RenderTargetsGLES20()
{
    // If another module has since installed itself in the same shadow, its hook must survive this
    // destructor.
    if (m_Shadow.renderTargetOwner == this)
    {
        m_Shadow.applyPendingRenderTarget = nullptr;
        m_Shadow.renderTargetOwner = nullptr;
    }
    if (g_RenderTargets == this)
        g_RenderTargets = nullptr;
}

RenderTargetSet RenderTargetsGLES20::BackBufferSet() const
{
    // The key consists of the addresses of the two members, not their contents, so it stays the
    // same when SetBackBufferSurfaces copies new records into them.
    RenderTargetSet set;
    set.color[0] = const_cast<RenderSurfaceGLES20*>(&m_BackColor);
    set.depth = const_cast<RenderSurfaceGLES20*>(&m_BackDepth);
    set.colorCount = 1;
    return set;
}

RenderTargetSet RenderTargetsGLES20::SingleSet(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    // GetOrCreateFramebuffer reads the colour slot without a null test, so a missing surface
    // becomes a dummy, whose renderbuffer 0 attaches nothing. Mip level 0 and face -1 come from
    // the defaults and are part of the key.
    RenderTargetSet set;
    set.color[0] = color != nullptr ? color : &m_DummyColor;
    set.depth = depth != nullptr ? depth : &m_DummyDepth;
    set.colorCount = 1;
    return set;
}

void RenderTargetsGLES20::UpdateShadow()
{
    // Has to run after each change of m_Current or m_Applied; otherwise the setters would decide
    // on the colour mask or on a pending bind from stale values.
    m_Shadow.colorWritesAllowed = ColorWritesAllowed();
    m_Shadow.activeColorSamples = m_Current.color[0] != nullptr ? m_Current.color[0]->samples : 1;
    m_Shadow.renderTargetPending = !m_Applied;
}

bool RenderTargetsGLES20::ColorWritesAllowed() const
{
    // A set without colour and the back buffer both allow writes; a surface of format 1 or 3
    // blocks them because its pixels hold depth.
    const RenderSurfaceGLES20* color = m_Current.colorCount > 0 ? m_Current.color[0] : nullptr;
    return color == nullptr || color->backBuffer != 0 || !IsDepthRenderTextureFormat(color->format);
}

bool RenderTargetsGLES20::IsActiveColorMultisampled() const
{
    return m_Current.color[0] != nullptr && m_Current.color[0]->samples > 1;
}

int RenderTargetsGLES20::ActiveColorFormat() const
{
    const RenderSurfaceGLES20* color = m_Current.color[0];
    // The back buffer reports the format measured from its bit depths, or the initial value before
    // the capture.
    return color != nullptr && color->backBuffer == 0 ? color->format : m_BackBufferColorFormat;
}

// Records whatever framebuffer is bound at the first call, so it must run before the module binds
// one of its own. Both SetRenderTargets and ApplyPendingRenderTarget call it, since either can
// come first. Later calls return at once until ForgetFramebuffers resets the flag.
void RenderTargetsGLES20::CaptureSystemFramebuffer()
{
    if (m_SystemCaptured)
        return;
    m_SystemCaptured = true;
    m_SystemFramebuffer = BoundFramebuffer();
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
    GL().GetIntegerv(GL_RED_BITS, &red);
    GL().GetIntegerv(GL_GREEN_BITS, &green);
    GL().GetIntegerv(GL_BLUE_BITS, &blue);
    GL().GetIntegerv(GL_ALPHA_BITS, &alpha);
    GL().GetIntegerv(GL_DEPTH_BITS, &depth);
    // 5-6-5 without alpha is the 16-bit format; anything else is taken as 32-bit RGBA.
    m_BackBufferColorFormat = red == 5 && green == 6 && blue == 5 && alpha == 0 ? 4 : 0;
    // No depth bits give 0, 16 bits give 1, and any other depth, such as 24 or 32, gives 2.
    m_BackBufferDepthFormat = depth == 0 ? 0 : depth == 16 ? 1 : 2;
    m_Framebuffers[BackBufferSet()] = m_SystemFramebuffer;
}

// Returns the cached framebuffer for the set or builds one. The binding afterwards depends on the
// path: a hit leaves it alone, a miss leaves the new framebuffer bound. Callers that care
// therefore bind explicitly or save the old name first.
unsigned RenderTargetsGLES20::GetOrCreateFramebuffer(const RenderTargetSet& set)
{
    auto found = m_Framebuffers.find(set);
    if (found != m_Framebuffers.end())
        return found->second;
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLuint framebuffer = 0;
    GL().GenFramebuffers(1, &framebuffer);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = {};
    for (int i = 0; i < set.colorCount && i < 4; ++i)
    {
        // Slots below colorCount must hold a surface.
        const RenderSurfaceGLES20* surface = set.color[i];
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        drawBuffers[i] = attachment;
        const GLuint texture =
            surface->textureID.IsValid() ? static_cast<GLuint>(m_Host.GetOrCreateGLTextureName(surface->textureID)) : 0;
        if (texture == 0 || IsDepthRenderTextureFormat(surface->format))
        {
            // Surfaces without a texture and depth-format surfaces take this path. Attaching
            // renderbuffer 0 means no attachment, and the draw buffer for that slot is then
            // GL_NONE.
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->renderbuffer);
            if (surface->renderbuffer == 0)
                drawBuffers[i] = GL_NONE;
        }
        else if (surface->dimension == 4)
        {
            // Face -1 gives the first face and 7 the last. The clamp does not touch the key, so
            // sets with face -1 and face 0 get separate framebuffers with the same attachment.
            const int face = set.face < 0 ? 0 : set.face > 5 ? 5 : set.face;
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture,
                                      set.mipLevel);
        }
        else if (surface->samples > 1 && caps.hasMultisampleRenderToTexture &&
                 ExtensionRow(kGLFramebufferTexture2DMultisample) != nullptr)
        {
            // With this attachment the driver renders multisampled and resolves into the ordinary
            // texture by itself, without a call to ResolveInto.
            reinterpret_cast<FramebufferTexture2DMultisample>(ExtensionRow(kGLFramebufferTexture2DMultisample))(
                GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel, surface->samples);
        }
        else
        {
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
        }
    }
    // The draw buffer list belongs to the framebuffer object, so setting it once at creation is
    // enough.
    if (caps.hasMRT && ExtensionRow(kGLDrawBuffers) != nullptr)
        reinterpret_cast<DrawBuffers>(ExtensionRow(kGLDrawBuffers))(set.colorCount, drawBuffers);
    if (const RenderSurfaceGLES20* depth = set.depth)
    {
        const GLuint texture =
            depth->textureID.IsValid() ? static_cast<GLuint>(m_Host.GetOrCreateGLTextureName(depth->textureID)) : 0;
        // CreateDepthSurface sets the dimension of a depth surface to 1 only for packed
        // depth-stencil storage.
        const bool stencil = depth->dimension != 0;
        if (texture != 0)
        {
            // Depth uses level 0 whatever mip level the set asks for. Packed storage is attached
            // twice, once as depth and once as stencil; name 0 leaves the stencil point empty.
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                      caps.hasPackedDepthStencilTexture && stencil ? texture : 0, 0);
        }
        else
        {
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                         caps.hasPackedDepthStencil && stencil ? depth->renderbuffer : 0);
        }
    }
    m_Framebuffers[set] = framebuffer;
    return framebuffer;
}

// Binds m_Current but leaves m_AppliedSet and m_Applied to the caller.
void RenderTargetsGLES20::BindCurrentRenderTarget()
{
    const GLuint framebuffer = GetOrCreateFramebuffer(m_Current);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const int* viewport = m_Shadow.viewport;
    const int* scissor = m_Shadow.scissor;
    // Viewport and scissor belong to the context, not to the framebuffer, so GL still holds the
    // previous target's values until they are sent again.
    GL().Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    GL().Scissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

// Tells the driver that the bound framebuffer's contents need not be kept. It acts on the current
// binding, so it must run before another framebuffer is bound.
void RenderTargetsGLES20::PerformDiscards(bool colorFlag, bool depthFlag)
{
    GLProc discard = ExtensionRow(kGLDiscardFramebuffer);
    if (!GetGraphicsCaps().hasDiscardFramebuffer || discard == nullptr || (!colorFlag && !depthFlag))
        return;
    // Framebuffer 0 has no attachment points, so the extension names its buffers GL_COLOR_EXT and
    // so on. A back buffer that lives in a framebuffer object of the shell takes the attachment
    // names.
    const bool shellDefault = m_Current.color[0] != nullptr && m_Current.color[0]->backBuffer != 0 &&
                              BoundFramebuffer() == 0;
    GLenum attachments[3];
    GLsizei count = 0;
    if (colorFlag)
        attachments[count++] = shellDefault ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depthFlag)
    {
        // Depth takes stencil with it: a depth request alone passes two attachments, both requests
        // together pass three and fill the array.
        attachments[count++] = shellDefault ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = shellDefault ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    reinterpret_cast<DiscardFramebuffer>(discard)(GL_FRAMEBUFFER, count, attachments);
}

void RenderTargetsGLES20::LeaveAppliedSet()
{
    RenderSurfaceGLES20* color = m_AppliedSet.color[0];
    RenderSurfaceGLES20* depth = m_AppliedSet.depth;
    // Both marks are read before they are cleared, so a request is used up here even on a device
    // without the discard extension.
    const bool colorFlag = color != nullptr && color->shouldDiscard != 0;
    const bool depthFlag = depth != nullptr && depth->shouldDiscard != 0;
    if (color != nullptr)
        color->shouldDiscard = 0;
    if (depth != nullptr)
        depth->shouldDiscard = 0;
    PerformDiscards(colorFlag, depthFlag);
}

// Records the request and returns true if it differs from the current set; no framebuffer of the
// new set is bound here. When several switches happen before a draw, only the last one gets bound.
bool RenderTargetsGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int face)
{
    RenderTargetSet set;
    // A count of 6 becomes 4 and -1 becomes 0. Slots beyond the count stay null, which SameSet
    // depends on.
    set.colorCount = count < 0 ? 0 : count > 4 ? 4 : count;
    for (int i = 0; i < set.colorCount; ++i)
        set.color[i] = SurfaceOf(colors[i]);
    set.depth = SurfaceOf(depth);
    set.mipLevel = mipLevel;
    set.face = face;
    if (SameSet(set, m_Current))
        return false;
    m_Host.CountRenderTargetChange();
    CaptureSystemFramebuffer();
    // The old framebuffer is still bound and m_Current still names the old set, and
    // PerformDiscards relies on both. Assigning m_Current earlier would make it choose attachment
    // names for the new target.
    LeaveAppliedSet();
    m_Current = set;
    m_Applied = false;
    m_Host.ForgetBlendState();
    UpdateShadow();
    return true;
}

// Binds the recorded set, carries out clears that were waiting on its surfaces, and finishes the
// mip chain of the colour surface just left.
void RenderTargetsGLES20::ApplyPendingRenderTarget()
{
    if (m_Applied)
        return;
    // Set before the work starts, because the clear below goes through the device, and a clear
    // triggers this hook while a change is pending. A nested call then returns at once.
    m_Applied = true;
    // Must be read before the next line overwrites it; the mip step at the end needs it.
    RenderSurfaceGLES20* previousColor = m_AppliedSet.color[0];
    m_AppliedSet = m_Current;
    CaptureSystemFramebuffer();
    BindCurrentRenderTarget();
    UpdateShadow();
    RenderSurfaceGLES20* color = m_Current.color[0];
    RenderSurfaceGLES20* depth = m_Current.depth;
    // Colour contributes 1 and the depth surface 6, so both together ask for 7.
    unsigned flags = 0;
    if (color != nullptr && color->shouldClear != 0)
        flags |= 1;
    if (depth != nullptr && depth->shouldClear != 0)
        flags |= 6;
    // The marks are dropped before the clear and regardless of the capability, so a request does
    // not come back at a later bind.
    if (color != nullptr)
        color->shouldClear = 0;
    if (depth != nullptr)
        depth->shouldClear = 0;
    if (flags != 0 && GetGraphicsCaps().clearPendingOnDiscard)
        m_Host.ClearPendingSurfaces(flags);
    // A render texture left behind gets its mip chain once it is done.
    if (previousColor != nullptr && previousColor != color && (previousColor->flags & 2) != 0 &&
        (previousColor->flags & 128) != 0 && previousColor->textureID.IsValid())
    {
        // Flags 2 and 128 must both be set, so 130 qualifies and 2 alone does not. The host does
        // the bind on unit 0, since glGenerateMipmap works on the bound texture.
        m_Host.BindTextureOnUnit0(previousColor->textureID, previousColor->dimension);
        GL().GenerateMipmap(previousColor->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
}

// Leaves only marks. The discard is carried out when the applied set is left, the clear when the
// surface is next entered. A surface outside the current set gets no discard mark, but can still
// get the clear mark.
void RenderTargetsGLES20::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = SurfaceOf(handle);
    if (surface == nullptr)
        return;
    const bool current = surface->colorSurface != 0 ? surface == m_Current.color[0] : surface == m_Current.depth;
    surface->shouldDiscard = GetGraphicsCaps().hasDiscardFramebuffer && current ? 1 : 0;
    surface->shouldClear = GetGraphicsCaps().clearPendingOnDiscard ? 1 : 0;
}

// Removes what refers to the surface before the record goes: texture, cached framebuffers, current
// sets, renderbuffer, then the record itself. Null handles and back-buffer records are left
// untouched.
void RenderTargetsGLES20::DestroySurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = SurfaceOf(handle);
    if (surface == nullptr || surface->backBuffer != 0)
        return;
    if (surface->textureID.IsValid())
        m_Host.DeleteTexture(surface->textureID);
    const GLuint remembered = BoundFramebuffer();
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
    {
        const RenderTargetSet& set = entry->first;
        // Framebuffer 0 belongs to the window system and can be neither stripped of attachments
        // nor deleted.
        if (!Uses(set, surface) || entry->second == 0)
        {
            ++entry;
            continue;
        }
        GL().BindFramebuffer(GL_FRAMEBUFFER, entry->second);
        for (int i = 0; i < set.colorCount && i < 4; ++i)
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, 0);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        const GLuint deleted = entry->second;
        // Deleting the bound framebuffer would make GL fall back to 0, which need not be the
        // system's framebuffer, so that one is bound first.
        GL().BindFramebuffer(GL_FRAMEBUFFER, remembered == deleted ? m_SystemFramebuffer : remembered);
        GL().DeleteFramebuffers(1, &deleted);
        // The reference to the key dies with the entry, so the set must not be used after this.
        entry = m_Framebuffers.erase(entry);
    }
    if (Uses(m_Current, surface))
    {
        LogEngineMessage("RenderTexture warning: Destroying active render texture. Switching to main context.", 0,
                         __FILE__, __LINE__, kLogModeError, 0, 0);
        // The caller is destroying what it renders to, so the back buffer is bound right away
        // instead of waiting for the next draw; that is why m_Applied is true here.
        m_Current = BackBufferSet();
        m_AppliedSet = m_Current;
        m_Applied = true;
        BindCurrentRenderTarget();
    }
    else if (Uses(m_AppliedSet, surface))
    {
        m_AppliedSet = BackBufferSet();
        BindCurrentRenderTarget();
    }
    UpdateShadow();
    if (surface->renderbuffer != 0)
        GL().DeleteRenderbuffers(1, &surface->renderbuffer);
    DeleteRenderSurfaceRecordGLES20(surface);
    // Clears the caller's handle, which would otherwise hold the address of the freed record.
    handle = RenderSurfaceHandle();
}

// Resolves the bound multisampled framebuffer into the destination's texture. The caller must have
// the source bound, and must bind a framebuffer again afterwards, because the read and draw sides
// are left pointing at different ones. False means the extension is not available and nothing was
// done.
bool RenderTargetsGLES20::ResolveInto(RenderSurfaceGLES20& destination)
{
    GLProc resolve = ExtensionRow(kGLResolveMultisampleFramebuffer);
    if (!GetGraphicsCaps().hasAppleMultisample || resolve == nullptr)
        return false;
    // Depth is not part of the resolve, so a waiting depth discard can be carried out before it.
    if (RenderSurfaceGLES20* depth = m_AppliedSet.depth; depth != nullptr && depth->shouldDiscard != 0)
    {
        PerformDiscards(false, true);
        depth->shouldDiscard = 0;
    }
    // Read before the next line, since creating the destination's framebuffer would change the
    // binding.
    const GLuint read = BoundFramebuffer();
    const GLuint draw = GetOrCreateFramebuffer(SingleSet(&destination, nullptr));
    GL().BindFramebuffer(kDrawFramebufferApple, draw);
    GL().BindFramebuffer(kReadFramebufferApple, read);
    reinterpret_cast<ResolveMultisample>(resolve)();
    PerformDiscards(true, false);
    if (m_AppliedSet.color[0] != nullptr)
        m_AppliedSet.color[0]->shouldDiscard = 0;
    return true;
}

void RenderTargetsGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES20* source = SurfaceOf(sourceHandle);
    RenderSurfaceGLES20* destination = SurfaceOf(destinationHandle);
    // The handles serve for validation and for the destination. The pixels come from the bound
    // framebuffer, so the source has to belong to the applied set.
    if (source == nullptr || destination == nullptr || source->colorSurface == 0 || destination->colorSurface == 0)
    {
        LogEngineMessage("RenderTexture: Resolving non-color surfaces.", 0, __FILE__, __LINE__, kLogModeWarning, 0, 0);
        return;
    }
    const GLuint texture = destination->textureID.IsValid()
                               ? static_cast<GLuint>(m_Host.GetOrCreateGLTextureName(destination->textureID))
                               : 0;
    // The source must be a renderbuffer and the destination a texture.
    if (texture == 0 || source->renderbuffer == 0)
    {
        LogEngineMessage("RenderTexture: Resolving NULL buffers.", 0, __FILE__, __LINE__, kLogModeWarning, 0, 0);
        return;
    }
    // The applied set stays recorded as bound, so put its framebuffer back after the resolve.
    if (ResolveInto(*destination))
        GL().BindFramebuffer(GL_FRAMEBUFFER, GetOrCreateFramebuffer(m_AppliedSet));
}

// Copies a rectangle of the current target into the texture, starting at its origin.
// glCopyTexSubImage2D cannot read a multisampled framebuffer, so such a target is resolved first.
void RenderTargetsGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, int x, int y, int width, int height)
{
    RenderSurfaceGLES20* destination = SurfaceOf(colorHandle);
    if (destination == nullptr || destination->backBuffer != 0)
        return;
    const GLuint remembered = BoundFramebuffer();
    RenderSurfaceHandle temporary;
    const RenderSurfaceGLES20* current = m_Current.color[0];
    if (current != nullptr && current->samples > 1 && GetGraphicsCaps().hasAppleMultisample)
    {
        // A grab of the whole target needs no copy. For a 1024 by 768 target, (0, 0, 1024, 768)
        // resolves straight into the destination, while (0, 0, 512, 512) goes through a temporary
        // surface of the full size.
        if (x == 0 && y == 0 && width == current->width && height == current->height)
        {
            ResolveInto(*destination);
            GL().BindFramebuffer(GL_FRAMEBUFFER, remembered);
            return;
        }
        temporary = CreateColorSurface(m_Host.CreateTextureID(), current->width, current->height, 1, 2,
                                       current->format, 0);
        if (RenderSurfaceGLES20* resolved = SurfaceOf(temporary))
        {
            GL().BindFramebuffer(GL_FRAMEBUFFER, remembered);
            ResolveInto(*resolved);
            // The copy below reads from the bound framebuffer, which now has to be the resolved
            // one.
            GL().BindFramebuffer(GL_FRAMEBUFFER, GetOrCreateFramebuffer(SingleSet(resolved, nullptr)));
        }
    }
    m_Host.BindTextureOnUnit0(destination->textureID, 2);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    if (temporary.IsValid())
    {
        // Restoring the binding first means DestroySurface does not find the temporary's
        // framebuffer bound, and puts this one back itself.
        GL().BindFramebuffer(GL_FRAMEBUFFER, remembered);
        DestroySurface(temporary);
    }
}

// Makes the bound framebuffer readable. A null handle means the current target can be read as it
// is, or that no temporary could be made; otherwise the caller owns the returned surface and must
// destroy it after reading.
RenderSurfaceHandle RenderTargetsGLES20::PrepareReadback()
{
    // Without this a read right after a target switch would still see the previous target.
    ApplyPendingRenderTarget();
    const RenderSurfaceGLES20* current = m_Current.color[0];
    if (current == nullptr || current->samples <= 1 || !GetGraphicsCaps().hasAppleMultisample)
        return RenderSurfaceHandle();
    const GLuint remembered = BoundFramebuffer();
    RenderSurfaceHandle temporary =
        CreateColorSurface(m_Host.CreateTextureID(), current->width, current->height, 1, 2, current->format, 0);
    RenderSurfaceGLES20* resolved = SurfaceOf(temporary);
    if (resolved == nullptr)
        return RenderSurfaceHandle();
    GL().BindFramebuffer(GL_FRAMEBUFFER, remembered);
    if (ResolveInto(*resolved))
        GL().BindFramebuffer(GL_FRAMEBUFFER, GetOrCreateFramebuffer(SingleSet(resolved, nullptr)));
    else
        GL().BindFramebuffer(GL_FRAMEBUFFER, remembered);
    return temporary;
}

// Marks the target as unapplied even if the back buffer is already current, a case in which
// SetRenderTargets would return early. The next clear or draw therefore binds it again and sees
// the clear marks.
void RenderTargetsGLES20::BeginFrameTargets()
{
    m_BackColor.shouldClear = 1;
    m_BackDepth.shouldClear = 1;
    m_Current = BackBufferSet();
    m_Applied = false;
    UpdateShadow();
}

void RenderTargetsGLES20::DiscardBackBufferDepth()
{
    // The discard hits whatever is bound, so the test uses the applied set and not the requested
    // one. Colour is kept.
    if (m_AppliedSet.depth == &m_BackDepth)
        PerformDiscards(false, true);
}

void RenderTargetsGLES20::ForgetFramebuffers()
{
    // Drops the names without deleting the GL objects. Resetting the flag makes the next switch or
    // apply query the bound framebuffer again; until then the last known name serves the back
    // buffer.
    m_Framebuffers.clear();
    m_SystemCaptured = false;
    m_Framebuffers[BackBufferSet()] = m_SystemFramebuffer;
}

void RenderTargetsGLES20::SetExternalRenderTarget(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                                  unsigned framebuffer)
{
    // Enters the shell's framebuffer under the key of the pair, so a later lookup with one colour,
    // mip level 0 and face -1 finds it instead of building one.
    m_Framebuffers[SingleSet(color, depth)] = framebuffer;
}

// Cuts the module's and the device's ties to a record that is about to be freed. Cached entries
// are only erased; unlike DestroySurface, this makes no GL call on the framebuffers.
void RenderTargetsGLES20::ForgetExternalSurface(RenderSurfaceGLES20* surface)
{
    m_Host.RepointBackBufferRecords(RenderSurfaceHandle(surface), RenderSurfaceHandle(&m_BackColor),
                                    RenderSurfaceHandle(&m_BackDepth));
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
        entry = Uses(entry->first, surface) ? m_Framebuffers.erase(entry) : std::next(entry);
    if (Uses(m_Current, surface))
    {
        // The back buffer becomes the target, but the bind waits for the hook.
        m_Current = BackBufferSet();
        m_Applied = false;
    }
    if (Uses(m_AppliedSet, surface))
    {
        // GL still has whatever the shell bound; the next clear or draw binds the back buffer again.
        m_AppliedSet = BackBufferSet();
        m_Applied = false;
    }
    UpdateShadow();
}

// Makes the shell's surfaces the back buffer by copying their records into the module's own, so
// existing handles to the back buffer stay valid.
void RenderTargetsGLES20::SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    m_BackColor = *color;
    m_BackDepth = *depth;
    // Looked up by the caller's addresses, so a framebuffer registered for the pair through
    // SetExternalRenderTarget is reused. The next line files the same name under the back buffer's
    // key.
    const GLuint framebuffer = GetOrCreateFramebuffer(SingleSet(color, depth));
    m_Framebuffers[BackBufferSet()] = framebuffer;
    m_SystemFramebuffer = framebuffer;
    // Keeps CaptureSystemFramebuffer from replacing this framebuffer with whatever happens to be
    // bound later.
    m_SystemCaptured = true;
    // Has to follow the copies above, which would overwrite the marks.
    m_BackColor.shouldClear = 1;
    m_BackDepth.shouldClear = 1;
    m_Current = BackBufferSet();
    m_Applied = false;
    UpdateShadow();
}
