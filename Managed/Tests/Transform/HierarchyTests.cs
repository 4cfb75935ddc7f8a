// The parent/child hierarchy: re-parenting keeps the world pose, the root, counting and fetching
// children with their bounds, paths, ancestry, sibling order, detaching, the changed flag, and the
// enumeration of the direct children.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.TransformTests
{
    public static class HierarchyTests
    {
        const double kPosition = 2e-5;
        const double kTurn = 2e-6;
        const string kOutOfBounds = "Transform child out of bounds";

        static string Names(Transform parent)
        {
            List<string> names = new List<string>();
            for (int i = 0; i < parent.childCount; ++i)
                names.Add(parent.GetChild(i).name);
            return string.Join(" ", names.ToArray());
        }

        // A parent moved to (5, 0, 0), turned a quarter about y and scaled by 2: the child's local
        // position is the world one taken back through all three.
        [CorvaTest]
        public static void ReparentingKeepsTheWorldPose()
        {
            Quaternion quarter = Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f));
            Transform parent = Scene.Make("parent", null, new Vector3(5f, 0f, 0f), quarter, new Vector3(2f, 2f, 2f));
            Quaternion turn = Quaternion.Euler(20f, 30f, 40f);
            Transform child = Scene.Make("child", null, new Vector3(1f, 2f, 3f), turn, Vector3.one);
            child.parent = parent;
            // A quarter turn about y takes (x, y, z) to (z, y, -x), so back through it (-4, 2, 3) from
            // the parent goes to (-3, 2, -4); then halved.
            Scene.All(
                Scene.Check("position", new Vector3(1f, 2f, 3f), child.position, kPosition),
                Scene.CheckTurn("rotation", turn, child.rotation, kTurn),
                Scene.Check("lossyScale", Vector3.one, child.lossyScale, kTurn),
                Scene.Check("localPosition", new Vector3(-1.5f, 1f, -2f), child.localPosition, kPosition),
                Scene.Check("localScale", new Vector3(0.5f, 0.5f, 0.5f), child.localScale, kTurn));
            Assert.True(child.parent == parent, "the parent is the new one");
            child.parent = null;
            Assert.True(child.parent == null, "a root has no parent");
            Scene.All(Scene.Check("position as a root", new Vector3(1f, 2f, 3f), child.position, kPosition));
            Scene.Remove(parent);
            Scene.Remove(child);
        }

        [CorvaTest]
        public static void ChildrenByIndexAndPath()
        {
            Transform root = Scene.Make("root", null);
            Transform a = Scene.Make("a", root), b = Scene.Make("b", root), c = Scene.Make("c", root);
            Transform deep = Scene.Make("deep", b);
            Assert.Equal(3, root.childCount);
            Assert.Equal(3, root.GetChildCount());
            Assert.Equal(0, deep.childCount);
            Assert.Equal("a b c", Names(root));
            Assert.True(deep.root == root, "the root of a grandchild");
            Assert.True(root.root == root, "a root is its own root");
            Assert.True(root.Find("b/deep") == deep, "a path of two names");
            Assert.True(root.Find("c") == c, "a direct child");
            Assert.True(root.Find("deep") == null, "only paths from the transform itself");
            Assert.True(root.FindChild("b/deep") == deep, "FindChild is Find");
            Assert.True(root.FindChild("missing") == null, "no such child");
            Assert.True(deep.IsChildOf(root), "a grandchild is under the root");
            Assert.True(deep.IsChildOf(b), "and under its parent");
            Assert.False(deep.IsChildOf(a), "not under a sibling of its parent");
            Assert.False(root.IsChildOf(deep), "not the other way round");
            int[] outside = { -1, 3, 4, int.MinValue, int.MaxValue };
            foreach (int index in outside)
            {
                CorvaException e = Assert.Throws<CorvaException>(() => root.GetChild(index), "GetChild(" + index + ")");
                Assert.Equal(kOutOfBounds, e.Message);
            }
            Assert.Equal(kOutOfBounds, Assert.Throws<CorvaException>(() => deep.GetChild(0), "a leaf has no child 0").Message);
            Scene.Remove(root);
        }

        [CorvaTest]
        public static void SiblingOrderAndDetaching()
        {
            Transform root = Scene.Make("root", null, new Vector3(0f, 3f, 0f), Quaternion.Euler(0f, 0f, 90f), Vector3.one);
            Transform a = Scene.Make("a", root, new Vector3(1f, 0f, 0f), Quaternion.identity, Vector3.one);
            Transform b = Scene.Make("b", root), c = Scene.Make("c", root);
            c.SetAsFirstSibling();
            Assert.Equal("c a b", Names(root));
            Assert.Equal(0, c.GetSiblingIndex());
            Assert.Equal(2, b.GetSiblingIndex());
            c.SetAsLastSibling();
            Assert.Equal("a b c", Names(root));
            a.SetSiblingIndex(1);
            Assert.Equal("b a c", Names(root));
            Assert.Equal(1, a.GetSiblingIndex());
            // (1, 0, 0) turned a quarter about z is (0, 1, 0), above the root at (0, 3, 0).
            Vector3 world = new Vector3(0f, 4f, 0f);
            Scene.All(Scene.Check("a before detaching", world, a.position, kPosition));
            root.DetachChildren();
            Assert.Equal(0, root.childCount);
            Assert.True(a.parent == null && b.parent == null && c.parent == null, "the children are roots");
            Scene.All(Scene.Check("a keeps its world position", world, a.position, kPosition),
                      Scene.Check("and becomes local", world, a.localPosition, kPosition));
            Scene.Remove(root);
            Scene.Remove(a);
            Scene.Remove(b);
            Scene.Remove(c);
        }

        [CorvaTest]
        public static void ChangedFlag()
        {
            Transform t = Scene.Make("t", null);
            t.hasChanged = false;
            Assert.False(t.hasChanged, "cleared");
            t.position = new Vector3(1f, 0f, 0f);
            Assert.True(t.hasChanged, "set by a move");
            t.hasChanged = false;
            t.Rotate(0f, 45f, 0f);
            Assert.True(t.hasChanged, "set by a turn");
            Scene.Remove(t);
        }

        [CorvaTest]
        public static void EnumeratingTheDirectChildren()
        {
            Transform root = Scene.Make("root", null);
            Scene.Make("a", root);
            Transform b = Scene.Make("b", root);
            Scene.Make("deep", b);
            Scene.Make("c", root);
            List<string> names = new List<string>();
            foreach (Transform child in root)
                names.Add(child.name);
            Assert.Equal("a b c", string.Join(" ", names.ToArray()), "direct children in sibling order");

            IEnumerator e = root.GetEnumerator();
            Assert.Equal(kOutOfBounds, Assert.Throws<CorvaException>(() => e.Current.GetHashCode(), "Current before MoveNext").Message);
            Assert.True(e.MoveNext() && e.MoveNext() && e.MoveNext(), "three children");
            Assert.Equal("c", ((Transform)e.Current).name);
            Assert.False(e.MoveNext(), "the end");
            Assert.False(e.MoveNext(), "still the end");
            Assert.Equal(kOutOfBounds, Assert.Throws<CorvaException>(() => e.Current.GetHashCode(), "Current after the end").Message);
            e.Reset();
            Assert.True(e.MoveNext(), "from the start again");
            Assert.Equal("a", ((Transform)e.Current).name);
            // The count is read at each step: a child added meanwhile is reached.
            Assert.True(e.MoveNext() && e.MoveNext(), "b, c");
            Scene.Make("d", root);
            Assert.True(e.MoveNext(), "the child added");
            Assert.Equal("d", ((Transform)e.Current).name);
            Assert.False(e.MoveNext(), "after it, the end");

            IEnumerator none = b.GetChild(0).GetEnumerator();
            Assert.False(none.MoveNext(), "a leaf yields nothing");
            Assert.False(none.MoveNext(), "and goes on yielding nothing");
            Scene.Remove(root);
        }
    }
}
