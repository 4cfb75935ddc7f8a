#pragma once
// The application's own command-line options: a headless run on surfaceless EGL, a run that ends by
// itself after a number of frames, and each presented frame written as a PNG file. Arguments it does
// not know are left for the engine.

#include <string>

struct ApplicationOptions
{
    bool headless = false;
    // 0: run until quit.
    int frames = 0;
    // Empty: no frames written.
    std::string pngFolder;
};

// False with the error naming the option and the value when an option is unusable; the PNG folder
// is made when missing and must be writable.
bool ParseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);
