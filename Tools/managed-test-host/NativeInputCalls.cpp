// The input topic's test calls: the shell state scripts read, set the way the shell sets it (key
// states and the frame's close on the input manager, touch events through the touch table, a
// scripted motion source through the sensors layer, the keyboard model finished or cancelled as
// the user would, and notifications received through the shell's entries), and what the tests
// read back from the native side.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/EnginePlatform/KeyboardBindings.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/EnginePlatform/NotificationBindings.h"
#include "Classes/EnginePlatform/ReceivedNotifications.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/TouchScreenKeyboard.h"
#include "Platform/Input/FakeMotionSource.h"
#include "Platform/Notifications/LocalNotificationCenter.h"
#include "Platform/Notifications/ShellLocalNotification.h"
#include "Platform/Notifications/ShellRemotePayload.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
void SetKeyState(int code, int down)
{
    if (InputManager* input = GetInputManager())
        input->SetKeyState(code, ScriptingBoolToBool(down));
}

// As the player loop closes a frame's input.
void EndInputFrame()
{
    if (InputManager* input = GetInputManager())
        input->ClearFrameState();
}

void SetMousePosition(float x, float y)
{
    if (InputManager* input = GetInputManager())
        input->SetMousePosition(x, y);
}

void SetInputStrings(MonoString* typed, MonoString* composition)
{
    if (InputManager* input = GetInputManager())
    {
        input->GetInputString() = ScriptingStringToStd(typed);
        input->GetCompositionString() = ScriptingStringToStd(composition);
    }
}

void GetCompositionCursor(float* x, float* y)
{
    const InputManager* input = GetInputManager();
    *x = input ? input->GetCompositionCursorPos()[0] : -1.0f;
    *y = input ? input->GetCompositionCursorPos()[1] : -1.0f;
}

// An axis of the name with a value as its step would leave it, and keys for GetButton; removed by
// ClearTestAxes.
void AddTestAxis(MonoString* name, float value, int positive, int negative, int altPositive, int altNegative)
{
    InputManager* input = GetInputManager();
    if (!input)
        return;
    InputAxis axis(ScriptingStringToStd(name));
    axis.value = value;
    axis.positiveKey = positive;
    axis.negativeKey = negative;
    axis.altPositiveKey = altPositive;
    axis.altNegativeKey = altNegative;
    input->GetAxes().push_back(axis);
}

int g_AxesBefore = -1;
void MarkTestAxes()
{
    if (InputManager* input = GetInputManager())
        g_AxesBefore = int(input->GetAxes().size());
}

void ClearTestAxes()
{
    InputManager* input = GetInputManager();
    if (input && g_AxesBefore >= 0 && int(input->GetAxes().size()) > g_AxesBefore)
        input->GetAxes().resize(size_t(g_AxesBefore));
}

// The fingers on the screen, as every touch event lists them, on a view of their own (the host
// may run without a game view).
std::vector<uintptr_t> g_Fingers;
const PlatformView g_TouchView = {0.0f, 0.0f, 320.0f, 480.0f};

// One touch event of one finger, in window points, and the frame's close.
void TouchEvent(int identity, int phase, float x, float y, int tapCount)
{
    if (phase == kTouchBegan)
        g_Fingers.push_back(uintptr_t(identity));
    PlatformTouch touch;
    touch.identity = uintptr_t(identity);
    touch.phase = phase;
    touch.windowX = touch.previousWindowX = x;
    touch.windowY = touch.previousWindowY = y;
    touch.tapCount = tapCount;
    touch.view = &g_TouchView;
    PlatformTouchEvent event;
    event.changed = &touch;
    event.changedCount = 1;
    event.allTouches = g_Fingers.data();
    event.allCount = int(g_Fingers.size());
    ProcessTouchEvent(event);
    if (phase == kTouchEnded || phase == kTouchCancelled)
        g_Fingers.erase(std::remove(g_Fingers.begin(), g_Fingers.end(), uintptr_t(identity)), g_Fingers.end());
}

void EndTouchFrame()
{
    AdvanceTouchFrame();
}

void ClearTouches()
{
    g_Fingers.clear();
    ResetTouches();
}

// The touch of a slot as the table holds it: the fields in order, as floats.
MonoArray* TouchTableRecord(int index)
{
    TouchRecord record{};
    if (!GetTouch(unsigned(index), record))
        return nullptr;
    MonoArray* values = ScriptingArrayNew(mono_get_single_class(), 10);
    float* out = ScriptingArrayElements<float>(values);
    out[0] = float(record.fingerId), out[1] = record.positionX, out[2] = record.positionY;
    out[3] = record.rawPositionX, out[4] = record.rawPositionY, out[5] = record.positionDeltaX;
    out[6] = record.positionDeltaY, out[7] = record.timeDelta, out[8] = float(record.tapCount);
    out[9] = float(record.phase);
    return values;
}

// The mouse as SDL sends it under the offscreen driver, in the touch view's window points: kind 0
// the left button pressed, 1 released, 2 a motion (held: with the left button), 3 the wheel
// turned y notches. RouteSDLEvents hands the queue to the shell's input router, made once on the
// touch view, as the shell's window pump does before a frame.
void* g_InputRouter = nullptr;

void PushSDLMouse(int kind, float x, float y, int held)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event event{};
    switch (kind)
    {
    case 0:
    case 1:
        event.type = kind == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = kind == 0 ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = int(x);
        event.button.y = int(y);
        break;
    case 2:
        event.type = SDL_MOUSEMOTION;
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = int(x);
        event.motion.y = int(y);
        break;
    default:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = int(y);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    }
    SDL_PushEvent(&event);
}

// A finger as SDL sends it (phase 0 down, 1 moved, 2 up), at a window point of the touch view
// (SDL gives it as fractions of the view).
void PushSDLFinger(int phase, int finger, float x, float y)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event event{};
    event.type = phase == 0 ? SDL_FINGERDOWN : phase == 2 ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = (x - g_TouchView.originX) / g_TouchView.width;
    event.tfinger.y = (y - g_TouchView.originY) / g_TouchView.height;
    event.tfinger.pressure = 1.0f;
    SDL_PushEvent(&event);
}

// Text as SDL sends what a keyboard types (the cabinet controller types letters).
void PushSDLText(MonoString* text)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, ScriptingStringToStd(text).c_str(), sizeof(event.text.text));
    SDL_PushEvent(&event);
}

void RouteSDLEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (!g_InputRouter)
        g_InputRouter = CreateInputEventRouter(g_TouchView);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        RouteInputEvent(event, g_InputRouter);
}

FakeMotionSource g_Motion;
int g_ContentOrientation = 1;
int ContentOrientation()
{
    return g_ContentOrientation;
}

// The scripted sensor's next reading, taken and handed to the sensors layer as the motion queue
// hands it, with the game view's content in this orientation.
void FeedAcceleration(float x, float y, float z, int contentOrientation)
{
    SetMotionSource(&g_Motion);
    SetContentOrientationSource(&ContentOrientation);
    g_ContentOrientation = contentOrientation;
    g_Motion.SetSample(x, y, z);
    float sample[3];
    double timestamp = 0.0;
    if (g_Motion.ReadAccelerometer(sample[0], sample[1], sample[2], timestamp))
        OnAccelerometerData(sample, timestamp);
}

void SetFakeDeviceOrientation(int orientation)
{
    SetMotionSource(&g_Motion);
    g_Motion.orientation = orientation;
}

// The request behind a managed keyboard: type, then the four flags; null without one.
MonoArray* KeyboardRequestValues(MonoObject* keyboard)
{
    const KeyboardRequest* request =
        keyboard ? static_cast<const KeyboardRequest*>(GetHandleObjectRecord(keyboard)) : nullptr;
    if (!request)
        return nullptr;
    MonoArray* values = ScriptingArrayNew(mono_get_int32_class(), 5);
    int* out = ScriptingArrayElements<int>(values);
    out[0] = request->keyboardType, out[1] = request->autocorrection, out[2] = request->multiline;
    out[3] = request->secure, out[4] = request->alert;
    return values;
}

// The placeholder of the request behind a managed keyboard; null without one.
MonoString* KeyboardRequestPlaceholder(MonoObject* keyboard)
{
    const KeyboardRequest* request =
        keyboard ? static_cast<const KeyboardRequest*>(GetHandleObjectRecord(keyboard)) : nullptr;
    return request ? CreateScriptingStringFromStd(request->placeholder) : nullptr;
}

// The keyboard's deferred showing, run as the shell's run loop runs it (the host installs no
// keyboard host of the shell's, so the calls wait until a test asks for them).
void RunKeyboardCalls()
{
    RunQueuedKeyboardCalls();
}

MonoString* KeyboardModelText()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return CreateScriptingStringFromStd(keyboard ? keyboard->GetText() : std::string());
}

void KeyboardModelType(MonoString* text)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->InsertText(ScriptingStringToStd(text));
}

void FinishKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->TextInputDone();
}

void CancelKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->TextInputCancel();
}

int KeyboardModelInputHidden()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return BoolToScriptingBool(keyboard && keyboard->InputHidden());
}

// The badge of the platform notification behind a managed notification; -1 without one.
int NotificationBadge(MonoObject* notification)
{
    const LocalNotificationHolder* holder =
        notification ? static_cast<const LocalNotificationHolder*>(GetHandleObjectRecord(notification)) : nullptr;
    return holder && holder->notification ? holder->notification->applicationIconBadgeNumber : -1;
}

void ScheduleTestNotification(int badge)
{
    ShellLocalNotification notification;
    notification.applicationIconBadgeNumber = badge;
    notification.fireDate = 60.0;
    GetLocalNotificationCenter().Schedule(notification);
}

int ScheduledNotificationCount()
{
    return int(GetLocalNotificationCenter().GetScheduled().size());
}

// Through the shell's receive entries, as the application delegate files them.
void ReceiveTestNotifications(int badge)
{
    ShellLocalNotification local;
    local.applicationIconBadgeNumber = badge;
    AddReceivedLocalNotification(&local);
    ShellRemotePayload remote;
    remote.dictionary["aps"] = {{"badge", badge}};
    AddReceivedRemoteNotification(&remote);
}

int ReceivedLocalNotificationCount()
{
    return int(GetReceivedLocalNotifications().size());
}

// The badge of a received local notification, in arrival order; -1 past the list.
int ReceivedLocalNotificationBadge(int index)
{
    const auto& received = GetReceivedLocalNotifications();
    if (index < 0 || size_t(index) >= received.size() || !received[size_t(index)]->notification)
        return -1;
    return received[size_t(index)]->notification->applicationIconBadgeNumber;
}

int ReceivedRemoteNotificationCount()
{
    return int(GetReceivedRemoteNotifications().size());
}

// Records freed by the keyboard and notification Destroy calls: freed, then freed off the main thread.
MonoArray* HandleRecordReleases()
{
    MonoArray* values = ScriptingArrayNew(mono_get_int32_class(), 4);
    int* out = ScriptingArrayElements<int>(values);
    out[0] = GetKeyboardRequestsFreed(), out[1] = GetKeyboardRequestsFreedOffMainThread();
    out[2] = GetNotificationHoldersReleased(), out[3] = GetNotificationHoldersReleasedOffMainThread();
    return values;
}

bool KeyboardModelIsShown()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->Active();
}

#define CORVA_INPUT_TEST_CALL(name) {"CorvaTests.Native::" #name, (const void*)&name}
const InternalCallEntry kInputTestCalls[] = {
    CORVA_INPUT_TEST_CALL(SetKeyState),
    CORVA_INPUT_TEST_CALL(EndInputFrame),
    CORVA_INPUT_TEST_CALL(SetMousePosition),
    CORVA_INPUT_TEST_CALL(SetInputStrings),
    CORVA_INPUT_TEST_CALL(GetCompositionCursor),
    CORVA_INPUT_TEST_CALL(AddTestAxis),
    CORVA_INPUT_TEST_CALL(MarkTestAxes),
    CORVA_INPUT_TEST_CALL(ClearTestAxes),
    CORVA_INPUT_TEST_CALL(TouchEvent),
    CORVA_INPUT_TEST_CALL(EndTouchFrame),
    CORVA_INPUT_TEST_CALL(ClearTouches),
    CORVA_INPUT_TEST_CALL(TouchTableRecord),
    CORVA_INPUT_TEST_CALL(FeedAcceleration),
    CORVA_INPUT_TEST_CALL(SetFakeDeviceOrientation),
    CORVA_INPUT_TEST_CALL(KeyboardRequestValues),
    CORVA_INPUT_TEST_CALL(KeyboardModelText),
    CORVA_INPUT_TEST_CALL(KeyboardModelType),
    CORVA_INPUT_TEST_CALL(FinishKeyboard),
    CORVA_INPUT_TEST_CALL(CancelKeyboard),
    CORVA_INPUT_TEST_CALL(KeyboardModelInputHidden),
    CORVA_INPUT_TEST_CALL(NotificationBadge),
    CORVA_INPUT_TEST_CALL(ScheduleTestNotification),
    CORVA_INPUT_TEST_CALL(ScheduledNotificationCount),
    CORVA_INPUT_TEST_CALL(ReceiveTestNotifications),
    CORVA_INPUT_TEST_CALL(ReceivedLocalNotificationCount),
    CORVA_INPUT_TEST_CALL(ReceivedRemoteNotificationCount),
    CORVA_INPUT_TEST_CALL(ReceivedLocalNotificationBadge),
    CORVA_INPUT_TEST_CALL(HandleRecordReleases),
    CORVA_INPUT_TEST_CALL(KeyboardModelIsShown),
    CORVA_INPUT_TEST_CALL(KeyboardRequestPlaceholder),
    CORVA_INPUT_TEST_CALL(RunKeyboardCalls),
    CORVA_INPUT_TEST_CALL(PushSDLMouse),
    CORVA_INPUT_TEST_CALL(RouteSDLEvents),
    CORVA_INPUT_TEST_CALL(PushSDLFinger),
    CORVA_INPUT_TEST_CALL(PushSDLText),
};
#undef CORVA_INPUT_TEST_CALL
} // namespace

void AddNativeInputCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kInputTestCalls));
}
