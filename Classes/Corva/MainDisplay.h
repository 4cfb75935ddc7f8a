#pragma once
// The application's main display: its connection measured from the configured main screen, the
// context start-up asks for, the shell's display operations over it, and what a run that ends by
// itself does with its presented frames (written as PNG files, counted to the quit).

#include <string>

class DisplayConnection;
class GLWindowPresenter;
class WindowShape;
class WindowSplash;

struct MainDisplayRun
{
    // 0: no limit.
    int frames = 0;
    // Empty: frames are not written.
    std::string pngFolder;
    // The window the main display presents into (not owned); null: headless.
    GLWindowPresenter* window = nullptr;
    // The window's shape, turned by forced reorientations (not owned); null: headless.
    WindowShape* windowShape = nullptr;
    // The window the splash shows in (not owned); null: headless, the splash is only recorded.
    WindowSplash* windowSplash = nullptr;
};

// Made once; installs the start-up provider and the shell's display operations.
void InitializeMainDisplay(const MainDisplayRun& run);
DisplayConnection* GetMainDisplay();
