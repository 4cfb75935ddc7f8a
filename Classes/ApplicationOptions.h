#pragma once
// The application's own command-line options: a headless run on surfaceless EGL, a run that ends by
// itself after a number of frames, each presented frame written as a PNG file, and a clock that moves
// by a fixed step each frame so timed behaviour happens at known frames, and scripted input read from
// a file. Arguments it does not know
// are left for the engine.

#include <string>

struct ApplicationOptions
{
    bool headless = false;
    // 0: run until quit.
    int frames = 0;
    // Empty: no frames written.
    std::string pngFolder;
    // Seconds the clock moves each frame; 0: the real clock.
    double frameTime = 0.0;
    // Scripted input (Classes/ScriptedInput.h); empty: none. Its content is checked before the run.
    std::string inputFile;
};

// False with the error naming the option and the value when an option is unusable; the PNG folder
// is made when missing and must be writable.
bool ParseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);
