#pragma once
// The shell's answer when graphics start-up asks for the main display's context: the rendering size
// for the player's target resolution is requested, and the main display's context is made (with the
// OS and player-setting fallback from ES 3.0 to 2.0) and made current.

#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"

class DisplayConnection;

class ShellMainDisplayContext : public MainDisplayContextProvider
{
public:
    explicit ShellMainDisplayContext(DisplayConnection& mainDisplay) : m_MainDisplay(mainDisplay) {}
    bool CreateMainDisplayContext(MainDisplayContextInfo& info) override;

private:
    DisplayConnection& m_MainDisplay;
};
