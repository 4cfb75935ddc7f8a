// Moving and turning relative to a space: Translate, Rotate, RotateAround and LookAt, each
// overload a case of a table, on an object under a turned and scaled parent (so that its own
// axes, its parent's and the world's all differ, and a direction that picked up the scale would
// show). Each case starts from a fresh object; the expected pose is worked from the pose before.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.TransformTests
{
    public static class MotionTests
    {
        const double kPosition = 2e-5;
        const double kTurn = 1e-5;

        static readonly Vector3 kMove = new Vector3(1.5f, -2f, 0.25f);
        static readonly Vector3 kEuler = new Vector3(30f, -50f, 70f);
        static readonly Vector3 kAxis = new Vector3(1f / 3f, 2f / 3f, 2f / 3f);
        static readonly Vector3 kPoint = new Vector3(1f, -2f, 0.5f);

        // The pose before and after one case.
        struct Pose
        {
            public Vector3 position;
            public Quaternion rotation;
            public Quaternion localRotation;

            public static Pose Of(Transform t)
            {
                Pose p = new Pose();
                p.position = t.position;
                p.rotation = t.rotation;
                p.localRotation = t.localRotation;
                return p;
            }
        }

        static Transform Subject(out Transform parent)
        {
            parent = Scene.Make("parent", null, new Vector3(4f, 0f, -1f), Quaternion.Euler(0f, 90f, 20f), new Vector3(2f, 2f, 2f));
            return Scene.Make("subject", parent, new Vector3(1f, 1f, 1f), Quaternion.Euler(15f, 0f, -35f), Vector3.one);
        }

        // A turn of the angle in radians about a unit axis, worked in double.
        static Quaternion Radians(Vector3 unitAxis, double radians)
        {
            double s = Math.Sin(radians / 2), c = Math.Cos(radians / 2);
            return new Quaternion((float)(unitAxis.x * s), (float)(unitAxis.y * s), (float)(unitAxis.z * s), (float)c);
        }

        // Runs each case on a fresh subject; the check compares the pose after against the pose before.
        static void Table(string what, KeyValuePair<string, Action<Transform>>[] cases, Func<string, Pose, Transform, string[]> check)
        {
            List<string> failures = new List<string>();
            foreach (KeyValuePair<string, Action<Transform>> c in cases)
            {
                Transform parent;
                Transform t = Subject(out parent);
                Pose before = Pose.Of(t);
                c.Value(t);
                failures.AddRange(check(what + " " + c.Key, before, t));
                Scene.Remove(parent);
            }
            Scene.All(failures);
        }

        static KeyValuePair<string, Action<Transform>> Case(string name, Action<Transform> action)
        {
            return new KeyValuePair<string, Action<Transform>>(name, action);
        }

        // Along the object's own axes means turned by its world rotation, with no scale.
        [CorvaTest]
        public static void TranslateAlongItsOwnAxesUnlessTheWorldIsAsked()
        {
            Table("own axes", new[] {
                Case("Translate(v)", t => t.Translate(kMove)),
                Case("Translate(v, Self)", t => t.Translate(kMove, Space.Self)),
                Case("Translate(v, (Space)2)", t => t.Translate(kMove, (Space)2)),
                Case("Translate(x, y, z)", t => t.Translate(kMove.x, kMove.y, kMove.z)),
                Case("Translate(x, y, z, Self)", t => t.Translate(kMove.x, kMove.y, kMove.z, Space.Self)),
            }, (name, before, t) => new[] {
                Scene.Check(name + " position", before.position + before.rotation * kMove, t.position, kPosition),
                Scene.CheckTurn(name + " rotation", before.rotation, t.rotation, kTurn),
            });
            Table("world", new[] {
                Case("Translate(v, World)", t => t.Translate(kMove, Space.World)),
                Case("Translate(x, y, z, World)", t => t.Translate(kMove.x, kMove.y, kMove.z, Space.World)),
                Case("Translate(v, null)", t => t.Translate(kMove, (Transform)null)),
                Case("Translate(v, destroyed)", t => t.Translate(kMove, Scene.Destroyed())),
                Case("Translate(x, y, z, destroyed)", t => t.Translate(kMove.x, kMove.y, kMove.z, Scene.Destroyed())),
            }, (name, before, t) => new[] {
                Scene.Check(name + " position", before.position + kMove, t.position, kPosition),
            });
        }

        // Along another transform's axes: its world rotation, not the mover's.
        [CorvaTest]
        public static void TranslateAlongAnotherTransform()
        {
            Quaternion otherRotation = Quaternion.Euler(-60f, 10f, 45f);
            Transform other = Scene.Make("other", null, new Vector3(9f, 9f, 9f), otherRotation, new Vector3(3f, 3f, 3f));
            Table("other's axes", new[] {
                Case("Translate(v, other)", t => t.Translate(kMove, other)),
                Case("Translate(x, y, z, other)", t => t.Translate(kMove.x, kMove.y, kMove.z, other)),
            }, (name, before, t) => new[] {
                Scene.Check(name + " position", before.position + otherRotation * kMove, t.position, kPosition),
            });
            Scene.Remove(other);
        }

        // Self turns after the local rotation; World, and any value that is not Self, turns the
        // world rotation about the world's axes: Euler(e) · rotation.
        [CorvaTest]
        public static void RotateByEulerAngles()
        {
            Quaternion q = Quaternion.Euler(kEuler);
            Table("self", new[] {
                Case("Rotate(e)", t => t.Rotate(kEuler)),
                Case("Rotate(e, Self)", t => t.Rotate(kEuler, Space.Self)),
                Case("Rotate(x, y, z)", t => t.Rotate(kEuler.x, kEuler.y, kEuler.z)),
                Case("Rotate(x, y, z, Self)", t => t.Rotate(kEuler.x, kEuler.y, kEuler.z, Space.Self)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " localRotation", before.localRotation * q, t.localRotation, kTurn),
                Scene.Check(name + " position", before.position, t.position, 0),
            });
            Table("world", new[] {
                Case("Rotate(e, World)", t => t.Rotate(kEuler, Space.World)),
                Case("Rotate(e, (Space)2)", t => t.Rotate(kEuler, (Space)2)),
                Case("Rotate(x, y, z, World)", t => t.Rotate(kEuler.x, kEuler.y, kEuler.z, Space.World)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", q * before.rotation, t.rotation, kTurn),
                Scene.Check(name + " position", before.position, t.position, 0),
            });
        }

        // Degrees about an axis: Self takes it as one of the object's own (rotation · turn), every
        // other value as a world axis (turn · rotation). The position stays.
        [CorvaTest]
        public static void RotateAboutAnAxis()
        {
            Quaternion turn = Quaternion.AngleAxis(90f, kAxis);
            Table("own axis", new[] {
                Case("Rotate(axis, 90)", t => t.Rotate(kAxis, 90f)),
                Case("Rotate(axis, 90, Self)", t => t.Rotate(kAxis, 90f, Space.Self)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", before.rotation * turn, t.rotation, kTurn),
                Scene.Check(name + " position", before.position, t.position, 0),
            });
            Table("world axis", new[] {
                Case("Rotate(axis, 90, World)", t => t.Rotate(kAxis, 90f, Space.World)),
                Case("Rotate(axis, 90, (Space)2)", t => t.Rotate(kAxis, 90f, (Space)2)),
                Case("RotateAroundInternal(axis, pi/2)", t => t.RotateAroundInternal(kAxis, (float)(Math.PI / 2))),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", turn * before.rotation, t.rotation, kTurn),
                Scene.Check(name + " position", before.position, t.position, 0),
            });
        }

        // The two-argument RotateAround and RotateAroundLocal take radians as they are: 90 is 90
        // radians (a turn of 90 - 14·2π, about 2.0354 rad), not a quarter turn.
        [CorvaTest]
        public static void RadianTurnsAreNotConverted()
        {
            Table("world axis", new[] {
                Case("RotateAround(axis, 90)", t => t.RotateAround(kAxis, 90f)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", Radians(kAxis, 90.0) * before.rotation, t.rotation, kTurn),
                Scene.Check(name + " position", before.position, t.position, 0),
            });
            Table("parent's axis", new[] {
                Case("RotateAroundLocal(axis, 1.25)", t => t.RotateAroundLocal(kAxis, 1.25f)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " localRotation", Radians(kAxis, 1.25) * before.localRotation, t.localRotation, kTurn),
            });
        }

        // Orbiting: the position turns about the point, the orientation about the axis; an angle
        // of 0 changes neither.
        [CorvaTest]
        public static void RotateAroundAPoint()
        {
            float[] angles = { 90f, -37.5f, 0f };
            Vector3[] axes = { new Vector3(0f, 1f, 0f), kAxis };
            foreach (Vector3 axis in axes)
            {
                foreach (float angle in angles)
                {
                    Quaternion turn = Quaternion.AngleAxis(angle, axis);
                    Table("RotateAround", new[] {
                        Case("(point, " + axis + ", " + angle + ")", t => t.RotateAround(kPoint, axis, angle)),
                    }, (name, before, t) => new[] {
                        Scene.Check(name + " position", kPoint + turn * (before.position - kPoint), t.position, kPosition),
                        Scene.CheckTurn(name + " rotation", turn * before.rotation, t.rotation, kTurn),
                    });
                }
            }
        }

        // Looking at a point gives the look rotation along the way there; a transform target is its
        // position. A null or destroyed target, or a point where the object stands, changes nothing.
        [CorvaTest]
        public static void LookAt()
        {
            Vector3 target = new Vector3(-3f, 5f, 8f);
            Vector3 worldUp = new Vector3(1f, 0f, 0f);
            Transform marker = Scene.Make("marker", null, target, Quaternion.identity, Vector3.one);
            Table("up", new[] {
                Case("LookAt(point)", t => t.LookAt(target)),
                Case("LookAt(transform)", t => t.LookAt(marker)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", Quaternion.LookRotation(target - before.position, new Vector3(0f, 1f, 0f)), t.rotation, kTurn),
            });
            Table("given up", new[] {
                Case("LookAt(point, up)", t => t.LookAt(target, worldUp)),
                Case("LookAt(transform, up)", t => t.LookAt(marker, worldUp)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", Quaternion.LookRotation(target - before.position, worldUp), t.rotation, kTurn),
            });
            Table("nothing to look at", new[] {
                Case("LookAt(null)", t => t.LookAt((Transform)null)),
                Case("LookAt(null, up)", t => t.LookAt((Transform)null, worldUp)),
                Case("LookAt(destroyed)", t => t.LookAt(Scene.Destroyed())),
                Case("LookAt(own position)", t => t.LookAt(t.position)),
            }, (name, before, t) => new[] {
                Scene.CheckTurn(name + " rotation", before.rotation, t.rotation, kTurn),
            });
            Scene.Remove(marker);
        }
    }
}
