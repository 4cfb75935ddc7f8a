#pragma once
// What a run that ends by itself does with the main display's presented frames: each one written as
// "frame-NNNNN.png" in the run's folder when it has one; the last one of a limited run asks the engine
// to quit, which it does after that frame as it does for a script's quit. Only frames written to a
// file are read back: a run that only counts its frames reads none.

#include <cstdint>
#include <vector>

#include "Classes/Corva/MainDisplay.h"
#include "Platform/Graphics/GLDrawableLayer.h"

class RunFrameSink : public GLFrameSink
{
public:
    explicit RunFrameSink(const MainDisplayRun& run) : m_Run(run) {}
    bool WantsPixels() const override { return Writes(m_Count + 1); }
    void OnFrame(const uint8_t* rgba, int width, int height) override;
    int Count() const { return m_Count; }

private:
    bool Writes(int frame) const { return !m_Run.pngFolder.empty() && (m_Run.frames == 0 || frame <= m_Run.frames); }

    MainDisplayRun m_Run;
    int m_Count = 0;
    std::vector<uint8_t> m_Flipped;
};
