// Internal calls that only the managed test host registers: the engine's native math that tests
// compare the managed value types against, engine objects tests need (text assets among them), a
// preference file, the log the host captured, the runner's report line and pending list, and the
// last frame of a host started with --gl.
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static class Native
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

        // The last frame the GL device presented, RGBA rows bottom first; null (and 0 x 0) when
        // the host runs without --gl or nothing was presented yet.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] ReadLastFrame(out int width, out int height);
    }
}
