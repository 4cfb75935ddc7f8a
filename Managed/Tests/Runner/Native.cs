// Internal calls that only the managed test host registers: the engine's native math that tests
// compare the managed value types against, engine objects tests need (text assets among them), a
// preference file, the log the host captured, the runner's report line and pending list, the
// last frame of a host started with --gl, the runtime's report of an unhandled exception, the
// shell's device description, the native halves of the managed benchmarks, test levels,
// operations and coroutines to finalise, a log entry from a job worker, and the display list and
// layer.
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        // Runtime/Core/Math, as the engine computes it. Euler angles are radians here.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void QuaternionMultiply(ref Quaternion a, ref Quaternion b, out Quaternion product);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RotateVectorByQuat(ref Quaternion q, ref Vector3 v, out Vector3 rotated);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EulerToQuaternion(ref Vector3 eulerRadians, out Quaternion q);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void QuaternionToEuler(ref Quaternion q, out Vector3 eulerRadians);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void MultiplyMatrices4x4(ref Matrix4x4 a, ref Matrix4x4 b, out Matrix4x4 product);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void MultiplyPoint3x4(ref Matrix4x4 m, ref Vector3 point, out Vector3 result);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void MatrixTRS(ref Vector3 position, ref Quaternion rotation, ref Vector3 scale, out Matrix4x4 m);
        // Vector3f's own arithmetic: Normalize divides by any length, Lerp does not clamp t.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Vector3Cross(ref Vector3 a, ref Vector3 b, out Vector3 cross);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float Vector3Dot(ref Vector3 a, ref Vector3 b);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float Vector3Magnitude(ref Vector3 v);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Vector3Normalize(ref Vector3 v, out Vector3 normalized);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Vector3Lerp(ref Vector3 a, ref Vector3 b, float t, out Vector3 result);

        // Engine objects: whether an instance ID names a live native object, the delayed-call clock, and
        // text assets to read.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsObjectAlive(int instanceID);
        // The clock delayed calls are due by (the time manager's current time, in double as the
        // delayed-call manager keeps it): between frames, the time of the last frame.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double DelayedCallClock();
        // Moves the fake clock on at once, as a long stop of the application would: the next
        // frame's real time is this much later (only a positive, finite amount).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AdvanceClock(double seconds);
        // What scripts ask of the gizmo calls from the begin on: seven floats a call, the kind
        // (0 colour, 1 line, 2 wire cube) then the colour's r, g, b, a and two zeros, or the
        // line's ends or the cube's centre and size. Taking them ends the capture.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginGizmoCapture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float[] TakeGizmoCalls();
        // A new text asset whose content is exactly these bytes.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern TextAsset MakeTextAsset(byte[] content);
        // A transform that belongs to no game object.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Transform MakeDetachedTransform();
        // The three AttributeHelperEngine methods called the way the engine calls them: looked up
        // by name at scripting start and invoked with the type; an exception is logged, giving null.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern System.Type[] EngineRequiredComponents(System.Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern System.Type EngineParentTypeDisallowingMultipleInclusion(System.Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool EngineCheckIsEditorScript(System.Type type);
        // Player preferences from here on live in this SQLite file (kept open until the process
        // exits); null when it opened, else the reason.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string UsePreferenceFile(string path);
        // A second connection to the file takes its write lock, as another process writing it
        // would, and holds it until released; false when the lock could not be taken.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool LockPreferenceFile(string path);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReleasePreferenceFileLock();

        // The log the host captured since the start or the last ClearCapturedLog: entries logged
        // through the engine's log, and console lines.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int CapturedLogCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string CapturedLogMessage(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int CapturedLogMode(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int CapturedConsoleCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string CapturedConsoleLine(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearCapturedLog();

        // The runner's lines go straight to the host's standard output, whatever the scripts did
        // to Console.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Report(string line);
        // The owner of a call on the pending list the host read; null when it is not listed.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string PendingOwner(string name);

        // What the scripted doubles of pending calls were called with since the last take, one
        // line a call, each ended by "\n"; empties the record.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TakeScriptedDoubleCalls();

        // The last frame the GL device presented, RGBA rows bottom first; null (and 0 x 0) when
        // the host runs without --gl or nothing was presented yet.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] ReadLastFrame(out int width, out int height);

        // Hands the exception to the runtime as one nothing caught on this thread: the domain's
        // unhandled-exception event runs here, and the process ends without returning.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReportUnhandledException(object exception);

        // The description the shell's device-information layer holds, field by field, and a new
        // one with these names and system (the rest kept).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string DeviceSystemName();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string DeviceSystemVersion();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string DeviceName();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string DeviceHardwareModel();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetDeviceNames(string systemName, string systemVersion, string deviceName, string hardwareModel);

        // Benchmarks. The inputs are copied into native memory (all arrays of one length; false
        // otherwise); TimeNativeMath runs passes over them of one operation (the codes of
        // MathBenchmark.Operation) through Runtime/Core/Math and answers the seconds taken, with
        // the sum of what the last pass wrote.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool SetMathBenchmarkInputs(Vector3[] a, Vector3[] b, Quaternion[] q, Quaternion[] r, Matrix4x4[] m, Matrix4x4[] k);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeNativeMath(int operation, int passes, out double sum);
        // Seconds for count reads or writes of the transform's world position by Transform itself.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeTransformGetPosition(Transform transform, int count);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double TimeTransformSetPosition(Transform transform, int count);
        // Does nothing, with the shape of the position getter: the cost of any internal call.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EmptyCall(Transform transform, out Vector3 value);

        // Levels: a scene of one active game object of this name, written as the next level file and
        // added to the build settings; its level index (-1 when it could not be written). Whether an
        // operation's native side reports done.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int WriteTestLevel(string objectName);
        // The platform's URL opener replaced by a recording one (the address checks still run), the
        // addresses it got since the last call (one a line), and the reachability scripts read
        // (negative: the engine's own answer again).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RecordOpenedURLs(bool on);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TakeOpenedURLs();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetTestReachability(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool AsyncOperationIsDone(AsyncOperation operation);
        // A managed AsyncOperation over a native operation that counts its deletions, and those that
        // happened off the main thread; the engine's live coroutine records.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AsyncOperation MakeCountedAsyncOperation();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int CountedAsyncOperationsDeleted();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int CountedAsyncOperationsDeletedOffMainThread();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int LiveCoroutineCount();
        // Logs the message from a job on a job-scheduler worker and waits for it; false when no
        // worker ran it.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool LogOnJobWorker(string message);

        // Displays: a new screen list as the engine sends it (the update notification queued for the
        // next frame, then Display.RecreateDisplayList by name); RecreateDisplayList alone by name
        // with exactly this array; the main screen as the shell's display layer has it (false
        // without one); the display manager's own list sent again.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateDisplayList(IntPtr[] handles);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CallRecreateDisplayList(IntPtr[] handles);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool MainDisplayLayer(out IntPtr screen, out int width, out int height, out IntPtr color, out IntPtr depth);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SendDisplayListAgain();
        // The size the shell renders at, as Screen reports it from then on (the touch view scales
        // to it); with --gl the surface follows before the next frame. Sides below 1 change nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetScreenSize(int width, int height);
        // The orientation Screen reports from then on (1-4), as the shell sets it on turning the view.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetScreenOrientation(int orientation);
    }
}
