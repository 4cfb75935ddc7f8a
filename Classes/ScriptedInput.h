#pragma once
// Scripted input for test runs (--input FILE): one event a line, "FRAME KIND ARGS", pushed into
// SDL's queue before the input pump of the turn ahead of the player loop's pass that renders that
// frame (frames count presented frames from 1, as the written PNG files do; the launch's pass before
// them is not presented, so frame N is the pass whose Time.frameCount is N + 1), so that it takes
// the path real input takes. Kinds: mouse-move X Y,
// mouse-down X Y [BUTTON], mouse-up X Y [BUTTON], wheel DY, finger-down ID X Y, finger-move ID X Y,
// finger-up ID, key-down NAME, key-up NAME (SDL key names), text STRING, controller-button NAME
// down|up and controller-axis NAME VALUE (SDL game-controller names; VALUE -1..1) on a virtual game
// controller attached on first use, orientation N (the device turned to N, 1-6), acceleration X Y Z
// (in g along the device's axes, through the shell's motion source, from that frame on), alert N
// (the open alert answered with its button N, through the platform's scripted alert presenter),
// picker pick N... and picker cancel (the open media picker answered: the songs numbered N, from 1,
// picked, or a cancel; while the picker is open the engine presents no frame, so the next picker
// line answers it whatever its frame).
// Coordinates are the screen's points, the launch view's (a window that shows the picture at another
// size maps its own pointer to them, see WindowPointer.h); '#' starts a comment (so a text cannot
// hold one). The file is outside input: all of it is checked before the run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FakeMotionSource;
struct PlatformView;

enum ScriptedInputKind
{
    kScriptedMouseMove,
    kScriptedMouseDown,
    kScriptedMouseUp,
    kScriptedWheel,
    kScriptedFingerDown,
    kScriptedFingerMove,
    kScriptedFingerUp,
    kScriptedKeyDown,
    kScriptedKeyUp,
    kScriptedText,
    kScriptedControllerButton,
    kScriptedControllerAxis,
    kScriptedOrientation,
    kScriptedAcceleration,
    kScriptedAlert,
    kScriptedPicker,
};

struct ScriptedInputEvent
{
    int frame = 0;
    ScriptedInputKind kind = kScriptedMouseMove;
    double x = 0.0;
    double y = 0.0;
    // The third axis of an acceleration.
    double z = 0.0;
    // Mouse buttons as the engine numbers them: 0 left, 1 right, 2 middle.
    int button = 0;
    int64_t finger = 0;
    // An SDL key code.
    int32_t key = 0;
    // UTF-8.
    std::string text;
    // An SDL game-controller button or axis, a button's state (the axis's value is x), and the
    // device orientation of a turn.
    int control = 0;
    bool down = false;
    int orientation = 0;
    // The button an alert line picks, from 1.
    int alertButton = 0;
    // A picker line: cancelled, or the songs picked (from 1, in the line's order).
    bool pickerCancel = false;
    std::vector<int> pickedSongs;
};

// False with "FILE:LINE: what was wrong" (or "FILE: ..." for a file that cannot be read) when any
// line is unusable: a malformed line, an unknown kind, a wrong argument count, a number that does not
// parse or is not finite, an unknown key name, an unknown controller button or axis, a button state
// other than down or up, an axis value outside -1..1, an orientation outside 1-6, an alert button
// below 1, a picker line other than "pick" with song numbers of 1 or more or a lone "cancel", or a
// frame before the one above it. A file of more than kMaximumScriptedInputBytes is refused before a line
// of it is read (its events are bounded by its lines).
constexpr uint64_t kMaximumScriptedInputBytes = 4u << 20;
bool ReadScriptedInput(const std::string& path, std::vector<ScriptedInputEvent>& events, std::string& error);
// The same check over a script's text; errors name the script as name.
bool ParseScriptedInput(const std::string& text, const std::string& name, std::vector<ScriptedInputEvent>& events,
                        std::string& error);

// The kinds for --help: "KIND ARGS" and what a line of it does, in the order the parser knows them.
std::vector<std::pair<std::string, std::string>> ScriptedInputKindHelp();

// Pushes the events of a script into SDL's queue as their frames come.
class ScriptedInputFeeder
{
public:
    // motion: where acceleration lines go (none: they are dropped).
    ScriptedInputFeeder(std::vector<ScriptedInputEvent> events, const PlatformView& view, FakeMotionSource* motion = nullptr);

    // Called before each turn's input pump with the frames presented so far: pushes the events of
    // every frame up to the next presented one's that were not pushed yet. Answers how many it pushed.
    int PushDue(int framesPresented);
    bool Finished() const { return m_Next >= m_Events.size(); }

private:
    void Push(const ScriptedInputEvent& event);

    // Where each finger down now was last put: a lift is reported there, as the device reports it.
    struct HeldFinger
    {
        int64_t finger;
        float x, y;
    };

    std::vector<ScriptedInputEvent> m_Events;
    size_t m_Next = 0;
    float m_ViewWidth;
    float m_ViewHeight;
    float m_MouseX = 0.0f;
    float m_MouseY = 0.0f;
    uint32_t m_Buttons = 0;
    uint16_t m_Modifiers = 0;
    FakeMotionSource* m_Motion = nullptr;
    std::vector<HeldFinger> m_Fingers;
};

// Once the application has launched: the script's feeder (when it has events) as a pump hook on the
// application's run loop, reading the frames presented from the shell's state, then, for a run
// without a window, the input pump over SDL's queue for the game view, so that scripted input takes
// one path headless and windowed. The view must live to the process's end.
void InstallShellInputAtLaunch(std::vector<ScriptedInputEvent> events, const PlatformView& gameView, bool withInputPump);
