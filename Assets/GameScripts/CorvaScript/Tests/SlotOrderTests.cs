// Every operation of the module's classes is virtual, declared in the order the scripts' slots
// have: read back from the assembly by reflection (declaration order is metadata order). The move
// hook the tests record through comes after the given slots.
using System;
using System.Collections.Generic;
using System.Reflection;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class SlotOrderTests
    {
        static string VirtualsOf(Type type)
        {
            const BindingFlags declared = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.DeclaredOnly;
            MethodInfo[] methods = type.GetMethods(declared);
            Array.Sort(methods, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
            List<string> names = new List<string>();
            foreach (MethodInfo method in methods)
            {
                if (method.IsVirtual && !method.IsSpecialName)
                    names.Add(method.Name);
            }
            return string.Join(" ", names.ToArray());
        }

        [CorvaTest]
        public static void TheOperationsAreVirtualInTheirSlotOrder()
        {
            object[][] table =
            {
                new object[] { typeof(TouchJoystick), "Update LatchedFinger IsFingerDown ResetJoystick Disable Start" },
                new object[] { typeof(FirstPersonControl), "Update OnEndGame Start SetPaused MoveCharacter" },
                new object[] { typeof(CameraRelativeControl), "Update OnEndGame FaceMovementDirection Start MoveCharacter" },
                new object[] { typeof(PlayerRelativeControl), "Update OnEndGame Start MoveCharacter" },
                new object[] { typeof(SideScrollControl), "Update OnEndGame Start MoveCharacter" },
                new object[] { typeof(TapControl), "UpdateCameraYaw Update ResetControlState CharacterControl HandleTwoFingerGesture FaceMovementDirection OnEndGame Start MoveCharacter" },
                new object[] { typeof(ZoomCamera), "UpdateZoom Start" },
                new object[] { typeof(FollowTransform), "FollowStep Start" },
                new object[] { typeof(SmoothFollow2D), "FollowStep Start" },
                new object[] { typeof(ObliqueClipPlane), "BeforeCull CalculateObliqueMatrix" },
                new object[] { typeof(RotationConstraint), "ConstrainStep Start" },
                new object[] { typeof(TiltRollBall), "RollStep PushStep Start" },
            };
            foreach (object[] row in table)
                Assert.Equal((string)row[1], VirtualsOf((Type)row[0]), ((Type)row[0]).Name);
            Assert.Equal(0, (int)TapControlState.Idle, "Idle");
            Assert.Equal(6, (int)TapControlState.WaitNoTouch, "WaitNoTouch");
            Assert.Equal(2, (int)ConstraintAxis.Z, "Z");
            Assert.Equal(typeof(int), Enum.GetUnderlyingType(typeof(TapControlState)), "a 32-bit enumeration");
        }
    }
}
