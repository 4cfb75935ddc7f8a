#pragma once
// The main display of tests and tools: a headless context of the API the caller asks and a back buffer
// of the size asked, made when start-up asks the shell for its context, then handed to the device that
// start-up made the way the shell hands its view's surfaces over.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"

class HeadlessBackBuffer;
class HeadlessGLContext;
struct RenderSurfaceGLES20;

class HeadlessMainDisplay : public MainDisplayContextProvider
{
public:
    // api 2 or 3; samples above 1 make a multisampled back buffer (ES 3.0 only). `reportedApi` is what
    // the display tells start-up (the context's API unless a test asks for another answer).
    HeadlessMainDisplay(int width, int height, int api, int samples = 1);
    HeadlessMainDisplay(int width, int height, int api, int samples, int reportedApi);
    ~HeadlessMainDisplay();
    HeadlessMainDisplay(const HeadlessMainDisplay&) = delete;
    HeadlessMainDisplay& operator=(const HeadlessMainDisplay&) = delete;

    // False when the context or a complete back buffer could not be made.
    bool CreateMainDisplayContext(MainDisplayContextInfo& info) override;
    // Gives the back buffer to the device of the context's API (its render targets must exist); then
    // BeginFrame at the start of each frame, as the shell does.
    bool AttachToDevice();
    void BeginFrame();
    // Before the device goes: the surfaces are given back.
    void DetachFromDevice();

    HeadlessGLContext* Context() const { return m_Context.get(); }
    HeadlessBackBuffer* BackBuffer() const { return m_BackBuffer.get(); }
    std::vector<uint8_t> ReadPixelsRGBA() const;

private:
    int m_Width;
    int m_Height;
    int m_Api;
    int m_Samples;
    int m_ReportedApi;
    std::unique_ptr<HeadlessGLContext> m_Context;
    std::unique_ptr<HeadlessBackBuffer> m_BackBuffer;
    RenderSurfaceGLES20* m_ColorGLES20 = nullptr;
    RenderSurfaceGLES20* m_DepthGLES20 = nullptr;
    RenderSurfaceHandle m_ColorGLES30;
    RenderSurfaceHandle m_DepthGLES30;
    bool m_Attached = false;
};
