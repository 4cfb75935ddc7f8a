/*
 * Counts each presented frame, turns and writes the ones the run keeps, and asks for the quit only
 * after the last file has been handled.
 */
#include "Classes/Corva/RunFrameSink.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/ShellLog.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Graphics/PngFile.h"

void RunFrameSink::OnFrame(const uint8_t* rgba, int width, int height)
{
    // Raised first, so the first file is frame-00001 and Writes gets the same number that
    // WantsPixels tested as m_Count + 1.
    ++m_Count;
    if (rgba != nullptr && Writes(m_Count))
    {
        // Read back bottom row first; files hold the top row first.
        const size_t row = size_t(width) * 4u;
        m_Flipped.resize(row * size_t(height));
        for (int y = 0; y < height; ++y)
            std::copy(rgba + row * size_t(height - 1 - y), rgba + row * size_t(height - y),
                      m_Flipped.begin() + std::ptrdiff_t(row * size_t(y)));
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", m_Count);
        std::string error;
        if (!WritePngFile(m_Run.pngFolder + name, m_Flipped.data(), width, height, 4, error, PngEffort::Fastest))
            ShellLog("%s\n", error.c_str());
    }
    // Equality, so later frames do not ask again.
    if (m_Run.frames > 0 && m_Count == m_Run.frames)
        if (InputManager* input = GetInputManager())
            input->QuitApplication();
}
