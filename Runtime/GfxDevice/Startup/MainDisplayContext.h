#pragma once
// The shell's creation of the main display's GL context, as graphics start-up asks for it: the shell
// installs the provider that backs its view (the window, or a headless back buffer for tests and
// tools). With none installed no context can be made.

// What the provider answers once the context is current.
struct MainDisplayContextInfo
{
    // The rendering size in pixels.
    int width = 0;
    int height = 0;
    // The GL ES version of the context made: 2 or 3.
    int api = 0;
};

class MainDisplayContextProvider
{
public:
    // Makes the main display's context current; false when none could be made.
    virtual bool CreateMainDisplayContext(MainDisplayContextInfo& info) = 0;

protected:
    ~MainDisplayContextProvider() = default;
};

// Not owned; null removes it.
void SetMainDisplayContextProvider(MainDisplayContextProvider* provider);
MainDisplayContextProvider* GetMainDisplayContextProvider();
// False when no provider is installed or it failed.
bool CreateMainDisplayContext(MainDisplayContextInfo& info);
