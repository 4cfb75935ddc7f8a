#pragma once
// One frame's GL work, recorded as the device layer's calls pass through its tables (the core table,
// the ES 3.0 table and the optional rows), and issued again as plain GL: the same buffers filled
// with the same bytes, the same programs with the same uniform values, the same textures, blending,
// depth and viewport, the same draws, with no engine and no scripts in between. The frame
// benchmarks set a frame against it: the pixels the frame draws at the cost of the driver alone.
// The recorded objects (textures, buffers, programs, framebuffers) are the context's own, so a
// replay draws what the frame drew only while they live and only from the state the frame ended
// in, which is the state the next frame starts from.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GLFrameReplay
{
public:
    GLFrameReplay() = default;
    ~GLFrameReplay();
    GLFrameReplay(const GLFrameReplay&) = delete;
    GLFrameReplay& operator=(const GLFrameReplay&) = delete;

    // Stands in front of the device layer's tables until EndRecording, forgetting what was recorded.
    void BeginRecording();
    // Puts the loaded tables back. False, with `why` naming the call, when the frame made a call a
    // replay cannot repeat as it was (one making a shader or a program, or uploading pixels of a
    // layout it does not reckon): such a frame has no replay.
    bool EndRecording(std::string& why);
    bool Recording() const { return m_Recording; }

    // Issues the recorded calls again, straight to the driver's entry points.
    void Replay() const;

    size_t CallCount() const { return m_Calls.size(); }
    size_t DrawCount() const { return m_Draws; }
    // The framebuffer the frame's last draw drew into and the viewport it had (x, y, width, height).
    unsigned LastDrawFramebuffer() const { return m_LastFramebuffer; }
    // The same framebuffer as the replay draws it (its own where the frame made it).
    unsigned LastReplayFramebuffer() const { return Translate(kFramebufferObject, m_LastFramebuffer); }
    const int* LastDrawViewport() const { return m_LastViewport; }

    // Used by the tables' thunks while recording.
    static GLFrameReplay* Active();
    void Add(std::function<void()> call) { m_Calls.push_back(std::move(call)); }
    // A call the replay cannot repeat: the frame has no replay, and `call` says why.
    void Refuse(const char* call);
    void NoteDraw();
    void NoteUnpackAlignment(int alignment) { m_UnpackAlignment = alignment; }
    int UnpackAlignment() const { return m_UnpackAlignment; }
    // Objects the frame makes (a shadow map's texture and framebuffer made again each frame): the
    // replay makes its own at its first pass and keeps them, and the frame's calls naming them name
    // the replay's; the frame's deletions are not repeated (what they delete is gone, or is the
    // replay's to keep). ReleaseObjects deletes the replay's own.
    enum ObjectKind
    {
        kTextureObject,
        kBufferObject,
        kFramebufferObject,
        kRenderbufferObject,
        kVertexArrayObject,
        kObjectKinds
    };
    void MakeOwn(ObjectKind kind, const std::vector<unsigned>& names) const;
    unsigned Translate(ObjectKind kind, unsigned name) const;
    void ReleaseObjects();
    // A mapped range: its slot in the calls is filled when it is unmapped, with the bytes written.
    void NoteMap(unsigned target, unsigned buffer, void* pointer, intptr_t offset, intptr_t length, unsigned access,
                 bool whole);
    void NoteUnmap(unsigned target, unsigned buffer);

private:
    struct Mapping
    {
        unsigned target, buffer;
        void* pointer;
        intptr_t offset, length;
        unsigned access;
        bool whole;
        size_t slot;
    };

    void Install();
    void Restore();

    std::vector<std::function<void()>> m_Calls;
    std::vector<Mapping> m_Mappings;
    std::string m_Refused;
    size_t m_Draws = 0;
    unsigned m_LastFramebuffer = 0;
    int m_LastViewport[4] = {0, 0, 0, 0};
    int m_UnpackAlignment = 4;
    bool m_Recording = false;
    // The frame's object names and the replay's own for them, by kind.
    mutable std::vector<std::pair<unsigned, unsigned>> m_Objects[kObjectKinds];
    // The optional rows as they were, put back by Restore.
    std::vector<void (*)()> m_SavedRows;
};

// The colour of the framebuffer's pixels in `viewport` (x, y, width, height), four bytes a pixel, read
// once the GL has finished; the read framebuffer's binding and the pack alignment are kept.
std::vector<uint8_t> ReadFramebufferPixels(unsigned framebuffer, const int viewport[4]);
