#pragma once
// What a windowed backend adds to the host's run loop: once each turn it hands what its window
// system reported (focus, minimise, close, resize) to the application as lifecycle events.

class Application;

class AppHostEventPump
{
public:
    // Delivers the pending events; a close request gives resign, then terminate, and stops the loop.
    virtual void PumpEvents(Application& application) = 0;

protected:
    ~AppHostEventPump() = default;
};
