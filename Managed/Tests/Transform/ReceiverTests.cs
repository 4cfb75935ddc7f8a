// Members called on a transform that has no native object: a null reference, a wrapper whose game
// object was destroyed, and one made with new that was never connected. Each raises the
// null-reference exception (the host's, or the runtime's for a null reference) and none reaches
// native code with a missing object.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.TransformTests
{
    public static class ReceiverTests
    {
        // Reads a value without touching it, so that only the member itself can raise.
        static void Use(object value) {}

        static KeyValuePair<string, Action<Transform>> Member(string name, Action<Transform> call)
        {
            return new KeyValuePair<string, Action<Transform>>(name, call);
        }

        static readonly KeyValuePair<string, Action<Transform>>[] kMembers = {
            Member("position", t => Use(t.position)),
            Member("position :=", t => t.position = Vector3.one),
            Member("localPosition", t => Use(t.localPosition)),
            Member("localPosition :=", t => t.localPosition = Vector3.one),
            Member("eulerAngles", t => Use(t.eulerAngles)),
            Member("eulerAngles :=", t => t.eulerAngles = Vector3.one),
            Member("localEulerAngles", t => Use(t.localEulerAngles)),
            Member("localEulerAngles :=", t => t.localEulerAngles = Vector3.one),
            Member("right", t => Use(t.right)),
            Member("right :=", t => t.right = Vector3.one),
            Member("up", t => Use(t.up)),
            Member("up :=", t => t.up = Vector3.one),
            Member("forward", t => Use(t.forward)),
            Member("forward :=", t => t.forward = Vector3.one),
            Member("rotation", t => Use(t.rotation)),
            Member("rotation :=", t => t.rotation = Quaternion.identity),
            Member("localRotation", t => Use(t.localRotation)),
            Member("localRotation :=", t => t.localRotation = Quaternion.identity),
            Member("localScale", t => Use(t.localScale)),
            Member("localScale :=", t => t.localScale = Vector3.one),
            Member("parent", t => Use(t.parent)),
            Member("parent :=", t => t.parent = null),
            Member("worldToLocalMatrix", t => Use(t.worldToLocalMatrix)),
            Member("localToWorldMatrix", t => Use(t.localToWorldMatrix)),
            Member("root", t => Use(t.root)),
            Member("childCount", t => Use(t.childCount)),
            Member("lossyScale", t => Use(t.lossyScale)),
            Member("hasChanged", t => Use(t.hasChanged)),
            Member("hasChanged :=", t => t.hasChanged = false),
            Member("Translate(v)", t => t.Translate(Vector3.one)),
            Member("Translate(v, World)", t => t.Translate(Vector3.one, Space.World)),
            Member("Translate(x, y, z)", t => t.Translate(1f, 2f, 3f)),
            Member("Translate(v, null)", t => t.Translate(Vector3.one, (Transform)null)),
            Member("Rotate(e)", t => t.Rotate(Vector3.one)),
            Member("Rotate(e, World)", t => t.Rotate(Vector3.one, Space.World)),
            Member("Rotate(axis, angle)", t => t.Rotate(Vector3.up, 10f)),
            Member("Rotate(axis, angle, World)", t => t.Rotate(Vector3.up, 10f, Space.World)),
            Member("RotateAround(point, axis, angle)", t => t.RotateAround(Vector3.zero, Vector3.up, 10f)),
            Member("RotateAround(axis, angle)", t => t.RotateAround(Vector3.up, 1f)),
            Member("RotateAroundLocal(axis, angle)", t => t.RotateAroundLocal(Vector3.up, 1f)),
            Member("RotateAroundInternal(axis, angle)", t => t.RotateAroundInternal(Vector3.up, 1f)),
            Member("LookAt(point)", t => t.LookAt(Vector3.one)),
            Member("LookAt(point, up)", t => t.LookAt(Vector3.one, Vector3.up)),
            Member("TransformDirection", t => t.TransformDirection(Vector3.one)),
            Member("InverseTransformDirection", t => t.InverseTransformDirection(1f, 2f, 3f)),
            Member("TransformPoint", t => t.TransformPoint(Vector3.one)),
            Member("InverseTransformPoint", t => t.InverseTransformPoint(1f, 2f, 3f)),
            Member("Find", t => t.Find("a")),
            Member("FindChild", t => t.FindChild("a")),
            Member("GetChild(0)", t => t.GetChild(0)),
            Member("GetChildCount", t => t.GetChildCount()),
            Member("DetachChildren", t => t.DetachChildren()),
            Member("SetAsFirstSibling", t => t.SetAsFirstSibling()),
            Member("SetAsLastSibling", t => t.SetAsLastSibling()),
            Member("SetSiblingIndex", t => t.SetSiblingIndex(0)),
            Member("GetSiblingIndex", t => t.GetSiblingIndex()),
            Member("enumerating", t => t.GetEnumerator().MoveNext()),
        };

        static void EveryMemberRaises(string receiver, Transform t, Transform live)
        {
            List<string> failures = new List<string>();
            List<KeyValuePair<string, Action<Transform>>> members = new List<KeyValuePair<string, Action<Transform>>>(kMembers);
            members.Add(Member("IsChildOf(live)", x => x.IsChildOf(live)));
            members.Add(Member("LookAt(live)", x => x.LookAt(live)));
            members.Add(Member("Translate(v, live)", x => x.Translate(Vector3.one, live)));
            foreach (KeyValuePair<string, Action<Transform>> member in members)
            {
                try
                {
                    member.Value(t);
                    failures.Add(member.Key + " raised nothing");
                }
                catch (NullReferenceException)
                {
                }
                catch (Exception other)
                {
                    failures.Add(member.Key + " raised " + other.GetType().FullName + ": " + other.Message);
                }
            }
            Scene.All(failures.ConvertAll(f => receiver + ": " + f));
        }

        [CorvaTest]
        public static void NullDestroyedAndUnconnectedReceiversRaise()
        {
            Transform live = Scene.Make("live", null);
            EveryMemberRaises("null", null, live);
            EveryMemberRaises("destroyed", Scene.Destroyed(), live);
            EveryMemberRaises("never connected", new Transform(), live);
            // The live one was left as it was.
            Assert.Equal("live", live.name);
            Assert.Equal(0, live.childCount);
            Scene.Remove(live);
        }

        // A destroyed object is gone for the enumerator too, even one made while it was alive.
        [CorvaTest]
        public static void EnumeratorOfADestroyedParent()
        {
            Transform root = Scene.Make("root", null);
            Scene.Make("child", root);
            System.Collections.IEnumerator e = root.GetEnumerator();
            Assert.True(e.MoveNext(), "the child, while alive");
            Scene.Remove(root);
            Assert.Throws<NullReferenceException>(() => e.MoveNext(), "MoveNext after the destruction");
            Assert.Throws<NullReferenceException>(() => Use(e.Current), "Current after the destruction");
        }
    }
}
