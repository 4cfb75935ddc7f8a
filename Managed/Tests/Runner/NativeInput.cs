// The input tests' internal calls that only the managed test host registers: the shell's input,
// touch, sensor, keyboard and notification state set as the shell sets it, and read back.
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetKeyState(int code, bool down);
        // The player loop's close of the frame's input.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EndInputFrame();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetMousePosition(float x, float y);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetInputStrings(string typed, string composition);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void GetCompositionCursor(out float x, out float y);
        // Axes appended after MarkTestAxes, with their value and keys; ClearTestAxes removes them.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AddTestAxis(string name, float value, int positive, int negative, int altPositive, int altNegative);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void MarkTestAxes();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearTestAxes();

        // One finger's event in window points (phase 0 began .. 4 cancelled), the frame's close,
        // the table's reset, and a slot's record as the table holds it (ten fields as floats).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void TouchEvent(int identity, int phase, float x, float y, int tapCount);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EndTouchFrame();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearTouches();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float[] TouchTableRecord(int index);

        // The mouse as SDL sends it, in the touch view's window points (kind 0 press, 1 release,
        // 2 motion, held with the button, 3 the wheel's y notches), and the queue handed to the
        // shell's input router.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PushSDLMouse(int kind, float x, float y, bool held);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RouteSDLEvents();
        // A finger as SDL sends it (phase 0 down, 1 moved, 2 up) at a window point of the touch view.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PushSDLFinger(int phase, int finger, float x, float y);
        // Typed text as SDL sends it (at most 31 bytes of UTF-8).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PushSDLText(string text);

        // The scripted motion source's reading handed to the sensors layer with the content in
        // this orientation (1-4), and its device orientation.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FeedAcceleration(float x, float y, float z, int contentOrientation);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetFakeDeviceOrientation(int orientation);

        // The keyboard's request (type, autocorrection, multiline, secure, alert; null without
        // one) and the keyboard model: its text, typing, done, cancel, its hidden input.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int[] KeyboardRequestValues(TouchScreenKeyboard keyboard);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string KeyboardRequestPlaceholder(TouchScreenKeyboard keyboard);
        // The keyboard's deferred showing (its input gets the focus), as the shell's run loop runs it.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RunKeyboardCalls();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string KeyboardModelText();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void KeyboardModelType(string text);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FinishKeyboard();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CancelKeyboard();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool KeyboardModelInputHidden();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool KeyboardModelIsShown();
        // Records freed by Destroy since start-up: keyboard requests, those freed off the main
        // thread, notification holders, those released off the main thread.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int[] HandleRecordReleases();

        // The platform notification's badge behind a managed one (-1 without one); the center's
        // scheduled list; notifications received through the shell's entries and the received lists.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int NotificationBadge(LocalNotification notification);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ScheduleTestNotification(int badge);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ScheduledNotificationCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReceiveTestNotifications(int badge);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ReceivedLocalNotificationCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ReceivedRemoteNotificationCount();
        // A received local notification's badge in arrival order; -1 past the list.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ReceivedLocalNotificationBadge(int index);
    }
}
