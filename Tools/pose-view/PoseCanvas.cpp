/*
 * Turns a skeleton pose into an RGBA image on a display without a window. Open makes the display,
 * registers it as the context provider and builds the global graphics device on it, so it must
 * succeed before Draw is called. Draw projects the joint positions to pixels, converts those to
 * clip space, draws lines and then dots, and reads the back buffer back with its rows turned over.
 * The device is global state, not a member, and the destructor takes it down along with the
 * display.
 */
#include "Tools/pose-view/PoseCanvas.h"

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/HeadlessMainDisplay.h"

namespace poseview
{
namespace
{
// The device stores immediate colours as bytes by truncation: the middle of each byte's interval
// gives that byte back exactly.
float Channel(unsigned char c)
{
    // For 128 this gives 128.5 / 255; multiplied by 255 again it is 128.5, which truncates to 128.
    // Without the half, rounding could land just below 128 and store 127.
    return ((float)c + 0.5f) / 255.0f;
}
} // namespace

// The camera's height is given and its width follows from the image's aspect, so pixels stay
// square. For a 200 x 100 image, camera height 2 and centre (0, 0), the half sizes are 2 and 1,
// and the point (1, 0.5) lands at (150, 25). Image height, image width and camera height must not
// be zero, since they are divided by.
void ProjectToImage(const PoseScene& scene, float x, float y, float& px, float& py)
{
    const float halfHeight = scene.cameraHeight * 0.5f;
    const float halfWidth = halfHeight * (float)scene.width / (float)scene.height;
    px = (x - (scene.cameraCenter[0] - halfWidth)) / (2.0f * halfWidth) * (float)scene.width;
    py = ((scene.cameraCenter[1] + halfHeight) - y) / (2.0f * halfHeight) * (float)scene.height;
}

PoseCanvas::PoseCanvas() = default;

// The order matters: the display lets go of the device, the device is deleted, and the provider
// pointer is cleared while m_Display still exists, as members are destroyed after this body. The
// checks let it run after a failed Open, or with no Open at all.
PoseCanvas::~PoseCanvas()
{
    if (m_Display)
        m_Display->DetachFromDevice();
    if (IsGfxDeviceCreated())
    {
        delete &GetGfxDevice();
        SetGfxDevice(nullptr);
    }
    SetMainDisplayContextProvider(nullptr);
}

bool PoseCanvas::Open(int width, int height, std::string& error)
{
    m_Width = width;
    m_Height = height;
    InstallBuiltinShaderParamNames();
    m_Display = std::make_unique<HeadlessMainDisplay>(width, height, 2);
    // The provider is set before the device is initialized, because the device gets its context
    // through it. On failure nothing is undone here; the destructor does that.
    SetMainDisplayContextProvider(m_Display.get());
    if (!InitializeGfxDevice())
    {
        const HeadlessGLContext* context = m_Display->Context();
        error = context && !context->Error().empty() ? context->Error() : "no GL ES 2.0 device could be made";
        return false;
    }
    if (!m_Display->AttachToDevice())
    {
        error = "the back buffer could not be given to the device";
        return false;
    }
    return true;
}

// The scene must have the size given to Open, because ProjectToImage scales by the scene's size
// and toClip divides by the canvas's. The pose needs a global transform for each node, at the
// node's index.
std::vector<uint8_t> PoseCanvas::Draw(const PoseScene& scene, const tarvolo::SkeletonPose& global)
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    m_Display->BeginFrame();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity.m_Data);
    device.SetWorldMatrix(identity.m_Data);
    device.SetViewport(0, 0, m_Width, m_Height);
    device.DisableScissor();
    GfxBlendStateDesc blend{};
    // One times the source plus zero times the target simply overwrites. With depth testing off as
    // well, the drawing order alone decides what is visible, so the dots cover the line ends.
    blend.srcBlend = blend.srcBlendAlpha = kBlendOne;
    blend.dstBlend = blend.dstBlendAlpha = kBlendZero;
    blend.blendOp = blend.blendOpAlpha = kBlendOpAdd;
    blend.writeMask = 15;
    blend.alphaTest = kFuncDisabled;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    GfxDepthStateDesc depth{};
    depth.depthFunc = kFuncDisabled;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterStateDesc raster{};
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    TextureCombiners* none = device.CreateTextureCombiners(0, nullptr);
    device.SetTextureCombiners(none, nullptr);
    device.DeleteTextureCombiners(none);
    const float background[4] = {Channel(scene.background.r), Channel(scene.background.g), Channel(scene.background.b), 1};
    device.Clear(kGfxClearAll, background, 1.0f, 0);

    // Pixel positions to clip space; the back buffer's rows run bottom up.
    auto toClip = [this](float px, float py, float& cx, float& cy) {
        // Pixel 0 maps to -1 and m_Width to 1 across; down the image, 0 maps to 1 and m_Height to
        // -1.
        cx = px / (float)m_Width * 2.0f - 1.0f;
        cy = 1.0f - py / (float)m_Height * 2.0f;
    };
    const size_t count = scene.nodes.size();
    std::vector<float> px(count), py(count);
    for (size_t i = 0; i < count; ++i)
        ProjectToImage(scene, global.m_X[i].t.x, global.m_X[i].t.y, px[i], py[i]);

    device.ImmediateBegin(kPrimitiveLines);
    for (size_t i = 0; i < count; ++i)
    {
        const int parent = scene.nodes[i].parent;
        // A root has no parent to draw a line from, but still gets its dot below.
        if (parent < 0)
            continue;
        const Color& c = scene.nodes[i].color;
        device.ImmediateColor(Channel(c.r), Channel(c.g), Channel(c.b), 1.0f);
        float x, y;
        toClip(px[(size_t)parent], py[(size_t)parent], x, y);
        device.ImmediateVertex(x, y, 0.0f);
        toClip(px[i], py[i], x, y);
        device.ImmediateVertex(x, y, 0.0f);
    }
    device.ImmediateEnd();

    device.ImmediateBegin(kPrimitiveQuads);
    // Half of 5 is 2.5, so a dot centred on 10.5 spans 8 to 13 and fills exactly the pixels 8 to
    // 12.
    const float half = kDotSize * 0.5f;
    for (size_t i = 0; i < count; ++i)
    {
        const Color& c = scene.nodes[i].color;
        device.ImmediateColor(Channel(c.r), Channel(c.g), Channel(c.b), 1.0f);
        float x0, y0, x1, y1;
        toClip(px[i] - half, py[i] - half, x0, y0);
        toClip(px[i] + half, py[i] + half, x1, y1);
        // The corners go round the edge of the square; in another order the quad would cross
        // itself. The winding is free because culling is off.
        device.ImmediateVertex(x0, y0, 0.0f);
        device.ImmediateVertex(x1, y0, 0.0f);
        device.ImmediateVertex(x1, y1, 0.0f);
        device.ImmediateVertex(x0, y1, 0.0f);
    }
    device.ImmediateEnd();
    device.EndFrame();

    // Bottom row first from the back buffer; the image's top row first.
    const std::vector<uint8_t> bottomUp = m_Display->ReadPixelsRGBA();
    std::vector<uint8_t> rows(bottomUp.size());
    const size_t stride = (size_t)m_Width * 4;
    // In an image three rows high, row 0 of the buffer goes to row 2, row 1 stays and row 2 goes
    // to row 0.
    for (int y = 0; y < m_Height; ++y)
        std::copy(bottomUp.begin() + (long)(y * stride), bottomUp.begin() + (long)((y + 1) * stride),
                  rows.begin() + (long)((size_t)(m_Height - 1 - y) * stride));
    return rows;
}
} // namespace poseview
