#pragma once
// A GL ES context of API 3 or 2 on EGL, alone or in the share group of another, made current without a
// surface: the system surface is a framebuffer object of the shell's, whose colour renderbuffer gets
// its storage from a drawable layer and is presented from it.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GLDrawableLayer;
struct GLESShareGroup;
struct GLWindowDisplay;

class GLESContext
{
public:
    // Null when EGL has no display or refuses a context of the API (2 or 3). With `share` the new
    // context joins its share group, on its display, and has its API. Without one it is made on the
    // window's display in the share group of the window's context when `window` names one, else on
    // the surfaceless display.
    static std::unique_ptr<GLESContext> Create(int api, GLESContext* share, const GLWindowDisplay* window = nullptr);
    ~GLESContext();
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    int API() const { return m_Api; }
    // The EGL context, as the context guard takes it.
    void* NativeContext() const { return m_Context; }
    bool MakeCurrent();

    // The renderbuffer bound to GL_RENDERBUFFER gets the layer's colour format at the layer's size in
    // pixels; a null layer releases the storage. False when GL refused it.
    bool RenderbufferStorageFromDrawable(GLDrawableLayer* layer);
    // Presents the renderbuffer bound to GL_RENDERBUFFER to the layer it has storage from: to its frame
    // sink, then through its window presenter, each when set. False when the renderbuffer has no layer.
    bool PresentRenderbuffer();

private:
    GLESContext(void* display, void* context, int api, std::shared_ptr<GLESShareGroup> group);

    void* m_Display;
    void* m_Context;
    int m_Api;
    // Which layer each renderbuffer of the group has its storage from (names are shared in a group).
    std::shared_ptr<GLESShareGroup> m_Group;
    // The framebuffer each presented renderbuffer is read through (framebuffers are this context's
    // own), kept until the renderbuffer's storage is released.
    std::map<unsigned, unsigned> m_PresentFramebuffers;
    // The frame sink's read-back, kept from present to present so a frame costs no allocation.
    std::vector<uint8_t> m_ReadBack;
};
