#pragma once
// The interface every emulated arcade machine implements, and the framework around it.
//
// How a machine uses the framework (one game, e.g. "Ostrak"):
//  - Derive the machine class from ArcadeMachine (Z80 boards: ArcadeMachine first, Z80Cpu second) and
//    implement Initialize, Shutdown, RunFrame and UpdateControls. Initialize must free whatever an earlier
//    Initialize allocated, so that a second session can set the machine up again.
//  - Keep a PlayedSoundList in the machine; RunFrame clears it first (Dunvelo and Morbrel clear it after
//    each _GetPlayedSounds instead) and the board hooks Add() the sound commands. A machine whose AddCoin
//    or PressStart runs frames keeps a FramePlayedSoundList, begins each frame with BeginFrame and holds
//    a Keep around those frames, so that their sounds reach the front-end's next collection.
//  - Write the entry points in one file with EMULATION_ENTRY (EntryPoint.h): a static machine object and a
//    StagingBuffer as file-scope objects of that file (handle machines register their `new` object with
//    MachineHandles.h and look it up in every entry). Validate every outside value first with the checks
//    of EntryPoint.h; a refused call logs "<Entry>: <what was wrong>" and returns 0 / does nothing.
//  - _Initialize(width, height) calls Initialize, then StagingBuffer::Allocate. _Render calls
//    StagingBuffer::BeginRender (checks the caller's size against the buffer and the area the machine
//    converts), converts the frame into the returned RenderTarget (pure code, tested without GL), then
//    UploadStagingBuffer (TextureUpload.h) binds the texture and calls glTexSubImage2D.
//  - The library is static: an executable that must offer every entry point to managed code links it with
//    -Wl,--whole-archive, since the linker keeps only the objects something references.
//  - Tests: Framework/Tests/EmulationTestSupport.h (target CorvaEmulationTestSupport) captures the log lines
//    and makes a headless GL ES context to read back what _Render uploaded.
//  - High-score tables of five machines are arrays of HighScoreRecord (HighScoreRecord.h); CopyRect2D
//    (CopyRect2D.h) copies strided rectangles.

class ArcadeMachine
{
public:
    // Allocates and prepares memory, video, chips and processor; true on success.
    virtual bool Initialize() = 0;
    // Releases what Initialize and the loaders allocated.
    virtual void Shutdown() = 0;
    // Emulates one video frame.
    virtual void RunFrame() = 0;
    // Stores the control state the front-end passes; the meaning of player and bits is the machine's.
    virtual void UpdateControls(int player, unsigned bits) = 0;

protected:
    // Machines are destroyed through their own class (static objects, or `delete` of the concrete type),
    // never through this interface, so the destructor is neither public nor virtual.
    ~ArcadeMachine() = default;
};
