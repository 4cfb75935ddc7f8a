/*
 * Turns the top of the GUI clip stack into device state. ApplyGUIClipToDevice sets the viewport,
 * projection and view, then passes the visible rectangle to SetGUIClipRect, which publishes a
 * small alpha texture and the matrix that lays it over that rectangle. The texture and the three
 * GUI materials are made on first request and kept in globals until ReleaseGUIClipResources
 * destroys them; a later request makes them again.
 */
#include "Runtime/IMGUI/GUIClipDevice.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

extern "C" const unsigned char corva_builtin_gui_clip_shader[];
extern "C" const size_t corva_builtin_gui_clip_shader_size;
extern "C" const unsigned char corva_builtin_gui_clip_text_shader[];
extern "C" const size_t corva_builtin_gui_clip_text_shader_size;
extern "C" const unsigned char corva_builtin_gui_blit_shader[];
extern "C" const size_t corva_builtin_gui_blit_shader_size;

namespace
{
// Tied to the numbers in MakeGUIClipRectMatrix: 0.0625 is one pixel of 16 and 0.875 is the 14
// pixels between the borders. Changing the size means changing both.
constexpr int kClipTextureSize = 16;

Texture2D* g_ClipTexture = nullptr;
Rectf g_ClipRect(0.0f, 0.0f, 1.0f, 1.0f);
Corva::Material* g_BlitMaterial = nullptr;
Corva::Material* g_ClipMaterial = nullptr;
Corva::Material* g_ClipTextMaterial = nullptr;

void ClipPixel(Texture2D*, uint8_t* pixel, int x, int y, int width, int height)
{
    // A one-pixel transparent frame around an opaque middle.
    const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    *pixel = border ? 0 : 255;
}

int ClipTexturePropertyID()
{
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("_GUIClipTexture");
        return name.index;
    }();
    return id;
}

Corva::Material* MakeGUIMaterial(const char* resourceName, const unsigned char* text, size_t size)
{
    InitializeGUIClipTexture();
    Shader* shader = nullptr;
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (resources.IsBuilt())
    {
        Object* object = resources.GetResource(Shader::ClassID, resourceName);
        // The class is checked before the cast; a resource of another kind is passed over and the
        // embedded shader used instead.
        if (object != nullptr && Object::IsDerivedFrom(object->GetClassID(), Shader::ClassID))
            shader = static_cast<Shader*>(object);
    }
    if (shader == nullptr)
        shader = CreateEmbeddedShader(text, size);
    if (shader == nullptr)
        return nullptr;
    return Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
}

// The size of the active render texture, else of the screen's window.
void GetTargetSize(float& width, float& height)
{
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = (float)active->GetWidth();
        height = (float)active->GetHeight();
        return;
    }
    // Stands in when there is no render manager, so the caller still gets a usable size.
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    width = window.width;
    height = window.height;
}

Vector2f TransformProjective(const Matrix4x4f& m, float x, float y)
{
    const float px = m[0] * x + m[4] * y + m[12];
    const float py = m[1] * x + m[5] * y + m[13];
    const float w = m[3] * x + m[7] * y + m[15];
    // Written as a negated comparison so that a NaN w also ends here and not in the division.
    if (!(std::fabs(w) > 1e-7f))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(px / w, py / w);
}
} // namespace

Texture2D* InitializeGUIClipTexture()
{
    if (g_ClipTexture)
        return g_ClipTexture;
    // A failed build leaves the global null, so the next call tries again.
    g_ClipTexture = BuildBuiltinTexture2D(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, &ClipPixel, false);
    if (!g_ClipTexture)
        return nullptr;
    g_ClipTexture->GetSettings().m_FilterMode = 0;
    g_ClipTexture->GetSettings().m_WrapMode = 1;
    g_ClipTexture->ApplySettings();
    if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
        globals->SetTexture(ClipTexturePropertyID(), g_ClipTexture);
    return g_ClipTexture;
}

// Maps the rectangle onto the opaque middle of the clip texture. For x 100 and width 200 the scale
// is 0.004375 and the offset -0.375, so x 100 lands on 0.0625 and x 300 on 0.9375, just inside the
// transparent frame.
Matrix4x4f MakeGUIClipRectMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetIdentity();
    // The negated tests also send NaN sizes down the empty path.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f))
    {
        // Every point onto the texture's transparent corner: nothing inside an empty group draws.
        m[0] = 0.0f;
        m[5] = 0.0f;
        m[12] = 0.0f;
        m[13] = 0.0f;
    }
    else
    {
        m[0] = 0.875f / rect.width;
        m[5] = 0.875f / rect.height;
        m[12] = 0.0625f - m[0] * rect.x;
        m[13] = 0.0625f - m[5] * rect.y;
    }
    // With these two values the resulting z is 1 whatever the input z.
    m[10] = 0.0f;
    m[14] = 1.0f;
    m[15] = 1.0f;
    return m;
}

void SetGUIClipRect(const Rectf& rect)
{
    // Stored first, so GetGUIClipRect reports the rectangle even when the matrix parameter is not
    // found below.
    g_ClipRect = rect;
    // Bound with every clip: the texture can be made before the shader system's global sheet is.
    if (g_ClipTexture)
        if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
            globals->SetTexture(ClipTexturePropertyID(), g_ClipTexture);
    int index = -1;
    if (!FindBuiltinMatrixParam("_GUIClipTextureMatrix", index))
        return;
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, MakeGUIClipRectMatrix(rect));
}

const Rectf& GetGUIClipRect()
{
    return g_ClipRect;
}

Corva::Material* GetGUIBlitMaterial()
{
    if (!g_BlitMaterial)
        g_BlitMaterial = MakeGUIMaterial("Internal-GUITextureBlit.shader", corva_builtin_gui_blit_shader,
                                         corva_builtin_gui_blit_shader_size);
    return g_BlitMaterial;
}

Corva::Material* GetGUIClipMaterial()
{
    if (!g_ClipMaterial)
        g_ClipMaterial = MakeGUIMaterial("Internal-GUITextureClip.shader", corva_builtin_gui_clip_shader,
                                         corva_builtin_gui_clip_shader_size);
    return g_ClipMaterial;
}

Corva::Material* GetGUIClipTextMaterial()
{
    if (!g_ClipTextMaterial)
        g_ClipTextMaterial = MakeGUIMaterial("Internal-GUITextureClipText.shader", corva_builtin_gui_clip_text_shader,
                                             corva_builtin_gui_clip_text_shader_size);
    return g_ClipTextMaterial;
}

void ReleaseGUIClipResources()
{
    for (Corva::Material** material : {&g_BlitMaterial, &g_ClipMaterial, &g_ClipTextMaterial})
    {
        if (*material)
            DestroySingleObject(*material);
        *material = nullptr;
    }
    if (g_ClipTexture)
    {
        // The global sheet lets go of the texture before it is destroyed, so shaders are not left
        // bound to a dead object.
        if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
            globals->SetTexture(ClipTexturePropertyID(), nullptr);
        DestroySingleObject(g_ClipTexture);
    }
    g_ClipTexture = nullptr;
}

void ApplyGUIClipToDevice(const GUIClipStack& stack, const GUIClipEntry& top)
{
    GfxDevice& device = GetGfxDevice();
    const Rectf& clipped = top.clippedRect;
    // Rounds to the nearest whole pixel with halves going up: 10.5 gives 11 and -2.5 gives -2.
    const float rx = std::floor(clipped.x - top.renderOffset.x + 0.5f);
    const float ry = std::floor(clipped.y - top.renderOffset.y + 0.5f);
    const float rw = (float)FloatToIntSaturated(std::max(0.0f, clipped.width) + 0.5f);
    const float rh = (float)FloatToIntSaturated(std::max(0.0f, clipped.height) + 0.5f);
    float targetWidth = 0.0f, targetHeight = 0.0f;
    GetTargetSize(targetWidth, targetHeight);
    // Leaves before any device state is touched, so the previous clip stays in force.
    if (!(targetWidth > 0.0f) || !(targetHeight > 0.0f))
        return;
    // The share of the target that the clip covers. With an 800 by 600 target, no offsets, an
    // identity matrix and a clip at (100, 50) sized 400 by 300, both shares are 0.5. The
    // projection spans 0 to 400 and the placement maps x 0 to 50, which is an eighth of the way
    // across, the same as pixel 100 of 800.
    const float sx = rw / targetWidth;
    const float sy = rh / targetHeight;
    const Matrix4x4f& matrix = stack.GetMatrix();
    const Vector2f p = TransformProjective(matrix, rx, ry);
    const Vector2f q = TransformProjective(matrix, -top.scrollOffset.x, -top.scrollOffset.y);

    device.SetViewport(0, 0, FloatToIntSaturated(targetWidth), FloatToIntSaturated(targetHeight));

    const float left = q.x * sx;
    const float right = left + std::floor(clipped.width + 0.5f);
    const float topEdge = q.y * sy;
    const float bottom = topEdge + std::floor(clipped.height + 0.5f);
    Matrix4x4f projection;
    if (right > left && bottom > topEdge)
        projection.SetOrtho(left, right, bottom, topEdge, -1.0f, 100.0f);
    else
    {
        // A rectangle with no area: nothing of it can land on a pixel.
        projection.SetZero();
        projection[15] = 1.0f;
    }
    if (device.UsesHalfTexelOffset())
    {
        // Shifts by half a projection unit; the vertical direction depends on whether a render
        // texture is active.
        const float offsetY = RenderTexture::GetActive() != nullptr ? -0.5f : 0.5f;
        projection[12] -= 0.5f * projection[0];
        projection[13] -= offsetY * projection[5];
    }
    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(p.x * sx, p.y * sy, 0.0f));
    placement.Scale(Vector3f(sx, sy, 1.0f));
    Matrix4x4f full;
    // The rightmost matrix acts first: the stack's matrix, then the placement, then the
    // projection. The second call uses full as input and output, so the multiply has to allow
    // that.
    MultiplyMatrices4x4(&projection, &placement, &full);
    MultiplyMatrices4x4(&full, &matrix, &full);
    device.SetProjectionMatrix(full);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The projection already holds the whole transform, so a view left from earlier drawing would
    // be applied on top of it.
    device.SetViewMatrix(identity.m_Data);
    SetGUIClipRect(stack.GetVisibleRect());
}
