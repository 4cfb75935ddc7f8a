// Touches from the shell's touch table, fed through its touch events, and the acceleration and
// device orientation of a scripted motion source through the sensors layer.
using System;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class TouchAndSensorTests
    {
        static string Fields(Touch t)
        {
            return t.fingerId + " " + t.position.x + "," + t.position.y + " " + t.deltaPosition.x + "," +
                   t.deltaPosition.y + " " + t.tapCount + " " + t.phase;
        }

        static string Fields(float[] r)
        {
            return r[0] + " " + r[1] + "," + r[2] + " " + r[5] + "," + r[6] + " " + r[8] + " " + r[9];
        }

        [CorvaTest]
        public static void TwoFingersInSlotOrder()
        {
            Native.ClearTouches();
            try
            {
                Native.TouchEvent(101, 0, 10f, 20f, 1);
                Native.TouchEvent(202, 0, 30f, 40f, 2);
                // The frame's close makes them the touches scripts see.
                Native.EndTouchFrame();
                Assert.Equal(2, Input.touchCount, "two fingers");
                for (int i = 0; i < 2; ++i)
                {
                    float[] table = Native.TouchTableRecord(i);
                    Assert.True(table != null, "slot " + i);
                    Assert.Equal(Fields(table), Fields(Input.GetTouch(i)), "touch " + i + " as the table holds it");
                    Assert.Equal(i, Input.GetTouch(i).fingerId, "slot order");
                }
                Assert.Equal(1, Input.GetTouch(0).tapCount, "first finger's taps");
                Assert.Equal(2, Input.GetTouch(1).tapCount, "second finger's taps");
                foreach (int index in new[] { Input.touchCount, -1, int.MinValue, int.MaxValue, 16 })
                {
                    CorvaException e = Assert.Throws<CorvaException>(() => Input.GetTouch(index), "index " + index);
                    Assert.Equal("Index out of bounds.", e.Message, "index " + index);
                }
            }
            finally
            {
                Native.ClearTouches();
            }
            Assert.Equal(0, Input.touchCount, "none after the reset");
            Assert.Throws<CorvaException>(() => Input.GetTouch(0), "no touch");
        }

        [CorvaTest]
        public static void TouchesAreAFreshSnapshotOnEveryRead()
        {
            Native.ClearTouches();
            try
            {
                Touch[] none = Input.touches;
                Assert.Equal(0, none.Length, "no finger, no record");
                Assert.False(ReferenceEquals(none, Input.touches), "even the empty array is new");

                // The test's view is 320 by 480 points with its origin at the top left; scripts
                // see screen pixels with the origin at the bottom left.
                Native.TouchEvent(7, 0, 80f, 120f, 1);
                Native.TouchEvent(9, 0, 240f, 360f, 3);
                Native.EndTouchFrame();
                Touch[] first = Input.touches;
                Assert.Equal(2, first.Length, "two fingers");
                float[][] points = { new[] { 80f, 120f }, new[] { 240f, 360f } };
                for (int i = 0; i < 2; ++i)
                {
                    Assert.Equal(i, first[i].fingerId, "slot order");
                    Assert.Equal(0, first[i].phase, "began");
                    Assert.Near(points[i][0] / 320.0 * Screen.width, first[i].position.x, 1e-3, "x of " + i);
                    Assert.Near((1.0 - points[i][1] / 480.0) * Screen.height, first[i].position.y, 1e-3, "y of " + i);
                    Assert.Equal(Fields(Input.GetTouch(i)), Fields(first[i]), "the array holds what GetTouch gives");
                }
                Assert.Equal(3, first[1].tapCount, "second finger's taps");

                // A frame without movement: both fingers stationary, the first snapshot unchanged.
                Native.EndTouchFrame();
                Touch[] second = Input.touches;
                Assert.False(ReferenceEquals(first, second), "a new array per read");
                for (int i = 0; i < 2; ++i)
                {
                    Assert.Equal(2, second[i].phase, "stationary " + i);
                    Assert.Equal(0f, second[i].deltaPosition.x, "no movement " + i);
                    Assert.Equal(0, first[i].phase, "the earlier snapshot keeps its phase " + i);
                }
                first[0] = second[1];
                Assert.Equal(0, Input.touches[0].fingerId, "writing into a snapshot changes no later read");
            }
            finally
            {
                Native.ClearTouches();
            }
            Assert.Equal(0, Input.touches.Length, "none after the reset");
        }

        [CorvaTest]
        public static void AccelerationAsTheSensorsRemapIt()
        {
            // Content orientation 1 keeps the axes; 3 (landscape left) gives (-y, x, z).
            Native.FeedAcceleration(0.25f, -0.5f, 0.75f, 1);
            Vector3 a = Input.acceleration;
            Assert.Equal("0.25 -0.5 0.75", a.x + " " + a.y + " " + a.z, "portrait");
            Native.FeedAcceleration(0.25f, -0.5f, 0.75f, 3);
            a = Input.acceleration;
            Assert.Equal("0.5 0.25 0.75", a.x + " " + a.y + " " + a.z, "landscape left");
            Native.FeedAcceleration(0f, 0f, 0f, 1);
        }

        [CorvaTest]
        public static void DeviceOrientationIsTheSources()
        {
            foreach (int orientation in new[] { 3, 6, 1 })
            {
                Native.SetFakeDeviceOrientation(orientation);
                Assert.Equal(orientation, Input.deviceOrientation, "orientation " + orientation);
            }
        }
    }
}
