#pragma once
// The window system's input into the engine: each turn of the main run loop drains SDL's events
// into the touch table (fingers and the mouse on the game view), the GUI's event queue (keys and the
// wheel), the platform's game controllers (pause presses) and the on-screen keyboard (typed text).

class RunLoop;
class WindowPointer;
struct PlatformView;
union SDL_Event;

// The game view must outlive the run loop's pumping. Installed once per run loop.
void InstallInputPump(RunLoop& runLoop, const PlatformView& gameView);

// For a host whose window pump already drains SDL's queue: the input side of the same routing,
// handed each event the window did not read. The returned handle is the forwarder's user data;
// it, the game view and the window pointer live for the rest of the process. The window pointer
// (null: none) maps the window's own pointer positions to the game view's points.
void* CreateInputEventRouter(const PlatformView& gameView, const WindowPointer* pointer = nullptr);
void RouteInputEvent(const SDL_Event& event, void* router);

// Every event the pump routes, seen first by each observer in the order they were added (the
// cabinet bridge keeps its held keys from them). Observers are never removed.
using InputEventObserver = void (*)(const SDL_Event& event, void* userData);
void AddInputEventObserver(InputEventObserver observer, void* userData);
