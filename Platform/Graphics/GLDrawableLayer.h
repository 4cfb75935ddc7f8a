#pragma once
// The drawable of a view: what a context gives renderbuffer storage from and presents into. Its size
// is in pixels; the colour format is the layer's drawable property. Headless, a presented frame goes
// to the frame sink when one is set (tests, PNG output); a window backend presents into its window.

#include <cstdint>

enum class GLDrawableColorFormat
{
    kRGBA8,
    kRGB565
};

// Receives each presented frame: RGBA bytes, bottom row first, width * height * 4 of them, or null
// for a frame the sink wants no pixels of (it is told of the frame all the same).
class GLFrameSink
{
public:
    virtual void OnFrame(const uint8_t* rgba, int width, int height) = 0;
    // Whether the next presented frame is read back for it: a read-back copies every pixel of the
    // surface and waits for the frame's drawing, so a sink that only counts frames says no.
    virtual bool WantsPixels() const { return true; }

protected:
    ~GLFrameSink() = default;
};

// The EGL display a window's contexts live on, the config its surface was made with, and the
// window's own context whose share group the shell's contexts join. All null: no window.
struct GLWindowDisplay
{
    void* display = nullptr;
    void* config = nullptr;
    void* shareContext = nullptr;
};

// A window backend's present: the system framebuffer (a framebuffer object of the shell's) is shown.
class GLWindowPresenter
{
public:
    // Where contexts that present into this window must be made.
    virtual GLWindowDisplay WindowDisplay() const { return {}; }
    // The frame's framebuffer is bound for reading when this runs.
    virtual void PresentFramebuffer(unsigned framebuffer, int width, int height) = 0;

protected:
    ~GLWindowPresenter() = default;
};

class GLDrawableLayer
{
public:
    GLDrawableLayer(int widthPixels, int heightPixels) : m_Width(widthPixels), m_Height(heightPixels) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void SetSize(int widthPixels, int heightPixels)
    {
        m_Width = widthPixels;
        m_Height = heightPixels;
    }

    bool opaque = false;
    bool retainedBacking = false;
    GLDrawableColorFormat colorFormat = GLDrawableColorFormat::kRGBA8;

    // Not owned; null: presented frames go nowhere.
    void SetFrameSink(GLFrameSink* sink) { m_Sink = sink; }
    GLFrameSink* FrameSink() const { return m_Sink; }
    void SetWindowPresenter(GLWindowPresenter* presenter) { m_Presenter = presenter; }
    GLWindowPresenter* WindowPresenter() const { return m_Presenter; }

private:
    int m_Width;
    int m_Height;
    GLFrameSink* m_Sink = nullptr;
    GLWindowPresenter* m_Presenter = nullptr;
};
