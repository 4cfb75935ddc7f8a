// The runner's self-test: passing cases (plain, on the native math, over frames, nested routines,
// on a scripted double, a pending one that is skipped) and failing ones (a failed check, an
// exception, a mark naming a call nobody declares, a nested routine's failed check and throw).
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.SelfTest
{
    // Declared here, registered nowhere, listed in the self-test's pending list.
    public static class NotYetNative
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Missing();
    }

    // Declared here, registered nowhere, answered by the host's scripted double.
    public static class Doubled
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Twice(int value);
    }

    public class Passing
    {
        static Vector3 V(float x, float y, float z)
        {
            Vector3 v;
            v.x = x; v.y = y; v.z = z;
            return v;
        }

        static Quaternion Q(float x, float y, float z, float w)
        {
            Quaternion q;
            q.x = x; q.y = y; q.z = z; q.w = w;
            return q;
        }

        [CorvaTest]
        public static void APlainCheckPasses()
        {
            Assert.Equal(4, 2 + 2);
        }

        // Two quarter turns about z are a half turn: (0, 0, 1, 0).
        [CorvaTest]
        public static void TheNativeQuaternionProductComposesRotations()
        {
            float h = (float)Math.Sqrt(0.5);
            Quaternion quarter = Q(0, 0, h, h);
            Quaternion half;
            Native.QuaternionMultiply(ref quarter, ref quarter, out half);
            Assert.Near(0, half.x, 1e-6);
            Assert.Near(0, half.y, 1e-6);
            Assert.Near(1, half.z, 1e-6);
            Assert.Near(0, half.w, 1e-6);
        }

        // Translation (1, 2, 3) after scale 2 maps (1, 1, 1) to (3, 4, 5).
        [CorvaTest]
        public static void TheNativeMatrixMapsAPoint()
        {
            Vector3 position = V(1, 2, 3), scale = V(2, 2, 2), point = V(1, 1, 1);
            Quaternion identity = Q(0, 0, 0, 1);
            Matrix4x4 trs;
            Native.MatrixTRS(ref position, ref identity, ref scale, out trs);
            Vector3 mapped;
            Native.MultiplyPoint3x4(ref trs, ref point, out mapped);
            Assert.Equal(3f, mapped.x);
            Assert.Equal(4f, mapped.y);
            Assert.Equal(5f, mapped.z);
        }

        // The product applies its right factor first: translation (1, 2, 3) times scale 2 maps
        // (1, 1, 1) to (3, 4, 5), scale 2 times the translation maps it to (4, 6, 8).
        [CorvaTest]
        public static void TheNativeMatrixProductAppliesItsRightFactorFirst()
        {
            Vector3 zero = V(0, 0, 0), one = V(1, 1, 1), two = V(2, 2, 2), offset = V(1, 2, 3);
            Quaternion identity = Q(0, 0, 0, 1);
            Matrix4x4 translation, scale, translated, scaled;
            Native.MatrixTRS(ref offset, ref identity, ref one, out translation);
            Native.MatrixTRS(ref zero, ref identity, ref two, out scale);
            Native.MultiplyMatrices4x4(ref translation, ref scale, out translated);
            Native.MultiplyMatrices4x4(ref scale, ref translation, out scaled);
            Vector3 first, second;
            Native.MultiplyPoint3x4(ref translated, ref one, out first);
            Native.MultiplyPoint3x4(ref scaled, ref one, out second);
            Assert.Equal(3f, first.x);
            Assert.Equal(4f, first.y);
            Assert.Equal(5f, first.z);
            Assert.Equal(4f, second.x);
            Assert.Equal(6f, second.y);
            Assert.Equal(8f, second.z);
        }

        // A quarter turn about y from Euler angles (0, pi/2, 0): (0, sin 45, 0, cos 45).
        [CorvaTest]
        public static void TheNativeEulerConversionTurnsAboutY()
        {
            Vector3 euler = V(0, (float)(Math.PI / 2), 0);
            Quaternion q;
            Native.EulerToQuaternion(ref euler, out q);
            Assert.Near(0, q.x, 1e-6);
            Assert.Near(Math.Sqrt(0.5), q.y, 1e-6);
            Assert.Near(0, q.z, 1e-6);
            Assert.Near(Math.Sqrt(0.5), q.w, 1e-6);
        }

        // A turn of (0.3, 1.2, 0.5) radians comes back from the quaternion as the same angles.
        [CorvaTest]
        public static void TheNativeEulerConversionRoundTrips()
        {
            Vector3 euler = V(0.3f, 1.2f, 0.5f), back;
            Quaternion q;
            Native.EulerToQuaternion(ref euler, out q);
            Native.QuaternionToEuler(ref q, out back);
            Assert.Near(0.3, back.x, 1e-5);
            Assert.Near(1.2, back.y, 1e-5);
            Assert.Near(0.5, back.z, 1e-5);
        }

        // One frame for null, three for 3: the frame count moves by four.
        [CorvaTest]
        public static IEnumerator YieldsAskForFrames()
        {
            int start = Time.frameCount;
            Assert.True(start >= 0, "frame count " + start);
            yield return null;
            Assert.Equal(start + 1, Time.frameCount);
            yield return 3;
            Assert.Equal(start + 4, Time.frameCount);
        }

        static int s_NestedEnded, s_InnermostEnded;

        static IEnumerator Innermost(int start)
        {
            Assert.Equal(start + 2, Time.frameCount);
            yield return 2;
            Assert.Equal(start + 4, Time.frameCount);
            ++s_InnermostEnded;
        }

        // Its first step runs in the frame the outer one yielded it; its own yields ask for frames.
        static IEnumerator Nested(int start)
        {
            Assert.Equal(start + 1, Time.frameCount);
            yield return null;
            Assert.Equal(start + 2, Time.frameCount);
            yield return Innermost(start);
            Assert.Equal(1, s_InnermostEnded);
            Assert.Equal(start + 4, Time.frameCount);
            yield return 3;
            ++s_NestedEnded;
        }

        // The nested routines run to their ends, waits and all, before the outer one goes on, in
        // the frame of the nested one's last step: 1 + 1 + 2 + 3 frames.
        [CorvaTest]
        public static IEnumerator NestedRoutinesRunToTheirEndsFirst()
        {
            s_NestedEnded = s_InnermostEnded = 0;
            int start = Time.frameCount;
            yield return null;
            yield return Nested(start);
            Assert.Equal(1, s_NestedEnded);
            Assert.Equal(start + 7, Time.frameCount);
            yield return null;
            Assert.Equal(start + 8, Time.frameCount);
        }

        [CorvaTest]
        public static void AScriptedDoubleAnswersAnUnregisteredCall()
        {
            Assert.Equal(42, Doubled.Twice(21));
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaTests.SelfTest.NotYetNative::Missing")]
        public static void APendingCallsTestIsSkipped()
        {
            Assert.Equal(7, NotYetNative.Missing());
        }

        [CorvaTest]
        public static void TheEngineLogIsCaptured()
        {
            Native.ClearCapturedLog();
            Debug.Log("self-test line");
            bool found = false;
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
                found |= Native.CapturedLogMessage(i).Contains("self-test line");
            Assert.True(found, Native.CapturedLogCount() + " entries");
        }
    }

    public class Failing
    {
        [CorvaTest]
        public void ACheckFails()
        {
            Assert.Equal(5, 2 + 2, "two and two");
        }

        [CorvaTest]
        public void AnExceptionFails()
        {
            throw new InvalidOperationException("thrown on purpose"); // the self-test's throw
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Nowhere::Nothing")]
        public void AMarkNamingAnUndeclaredCallFails()
        {
        }

        static IEnumerator FailingCheck()
        {
            yield return null;
            Assert.Equal(3, 1 + 1, "one and one, nested");
        }

        static IEnumerator Throwing()
        {
            yield return 2;
            throw new InvalidOperationException("thrown in a nested routine"); // the nested throw
        }

        // The outer routine's own checks after the nested one would pass: the nested failure alone
        // fails the test.
        [CorvaTest]
        public IEnumerator ANestedRoutinesCheckFails()
        {
            yield return FailingCheck();
            Assert.True(true);
        }

        // The outer routine's clean-up runs after the nested throw, before the next test.
        [CorvaTest]
        public IEnumerator ANestedRoutinesThrowFails()
        {
            try
            {
                yield return Throwing();
            }
            finally
            {
                Native.Report("the outer routine's clean-up ran");
            }
        }
    }
}
