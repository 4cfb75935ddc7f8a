// Control groups and the radio buttons in them, called from scripts: the registry's look-ups,
// groups by key across parents, a group mixing sprite and plain buttons, a destroyed member, a copy
// that joins its source's group, changes made while inactive, the disabled look of a selected
// plain button, the registry after many scene loads, and the group's one-time start-up.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    // A member that answers what it is told, for the registry's look-ups.
    sealed class FixedMember : IGroupMember
    {
        public bool Value { get; set; }
        public string name { get; set; }
    }

    public static class RadioGroupTests
    {
        static readonly Vector2 kA = new Vector2(100f, 150f), kB = new Vector2(200f, 150f), kC = new Vector2(300f, 150f);

        [CorvaTest]
        public static void TheRegistryFindsGroupsAndTheirSelectedMemberByKey()
        {
            int before = ControlGroup.RegisteredCount;
            ControlGroup g = ControlGroup.GetOrCreate(-912345);
            Assert.True(ReferenceEquals(g, ControlGroup.GetOrCreate(-912345)), "the same key gives the same group");
            Assert.Equal(before + 1, ControlGroup.RegisteredCount, "one group made");
            Assert.True(ControlGroup.FindSelected(-912346) == null, "a key never used has no selected member");
            Assert.Equal(before + 1, ControlGroup.RegisteredCount, "and looking it up made no group");
            FixedMember a = new FixedMember { name = "a" }, b = new FixedMember { name = "b" }, c = new FixedMember { name = "c" };
            g.Add(a);
            g.Add(b);
            g.Add(c);
            g.Add(b);
            Assert.Equal(3, g.members.Count, "a member is in a group once");
            Assert.True(ControlGroup.FindSelected(-912345) == null, "no member answers true: none");
            b.Value = true;
            c.Value = true;
            Assert.True(ReferenceEquals(b, ControlGroup.FindSelected(-912345)), "the first selected in list order");
            g.Remove(a);
            g.Remove(b);
            Assert.Equal(before + 1, ControlGroup.RegisteredCount, "a group with a member stays");
            g.Remove(c);
            Assert.Equal(before, ControlGroup.RegisteredCount, "the group leaves the registry with its last member");
            Assert.True(!ReferenceEquals(g, ControlGroup.GetOrCreate(-912345)), "and the key then makes a new group");
            ControlGroup.GetOrCreate(-912345).Remove(a);
            Assert.Equal(before, ControlGroup.RegisteredCount, "registry back where it was");
        }

        [CorvaTest]
        public static IEnumerator EqualGroupIdsWithoutParentGroupingFormOneGroupAcrossParents()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform left = scene.stage.Made("Left").transform, right = scene.stage.Made("Right").transform;
                ProbeRadio a = RadioScene.Radio(scene, "A", left, kA, 40f, 30f);
                ProbeRadio b = RadioScene.Radio(scene, "B", right, kB, 40f, 30f);
                ProbeRadio c = RadioScene.Radio(scene, "C", left, kC, 40f, 30f, startSelected: true);
                a.groupByParent = b.groupByParent = false;
                a.groupId = b.groupId = 4242;
                yield return null;
                Assert.True(ReferenceEquals(a.Group, b.Group) && a.Group.key == 4242, "A and B share the group of their id");
                Assert.True(!ReferenceEquals(a.Group, c.Group), "C is in its parent's group");
                a.Value = true;
                Assert.True(a.Value && !b.Value && c.Value, "A selected; B is not; C, in another group, keeps its value");
                b.Value = true;
                Assert.True(!a.Value && b.Value && c.Value, "selecting B deselects A");
                Assert.True(ReferenceEquals(b, ControlGroup.FindSelected(4242)), "the group's selected member by key");
                Assert.True(ReferenceEquals(c, ControlGroup.FindSelected(left.gameObject)), "and by the parent object");
                c.SetGroup((GameObject)null);
                Assert.True(c.Group.key == left.GetHashCode() && c.groupId == left.GetHashCode(), "SetGroup with none joins the group of groupId (the last key joined)");
                c.groupId = 4242;
                c.SetGroup((object)null);
                Assert.True(ReferenceEquals(c.Group, b.Group) && !b.Value && c.Value, "joining a group while selected deselects the others");
                c.SetGroup(right.gameObject);
                Assert.True(c.Group.key == right.GetHashCode(), "SetGroup with a game object keys by its transform");
                c.SetGroup((object)right.gameObject);
                Assert.True(c.Group.key == right.gameObject.GetHashCode() && c.Group.key != right.GetHashCode(), "SetGroup with any object keys by the object's own hash code");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Without the members deselected through the group's interface, selecting the plain
        // button fails on the sprite member (or the other way) and leaves two selected.
        [CorvaTest]
        public static IEnumerator AGroupMixingSpriteAndPlainButtonsKeepsOneSelected()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Mixed").transform;
                ProbeRadio sprite = RadioScene.Radio(scene, "Sprite", parent, kA, 40f, 30f, startSelected: true);
                ProbePlainRadio plain = RadioScene.Plain(scene, "Plain", parent, kB);
                ProbePlainRadio plain2 = RadioScene.Plain(scene, "Plain 2", parent, kC);
                yield return null;
                Assert.True(ReferenceEquals(sprite.Group, plain.Group) && ReferenceEquals(plain.Group, plain2.Group), "one group by parent");
                plain.Value = true;
                Assert.True(!sprite.Value && plain.Value && !plain2.Value, "the plain button selected deselects the sprite button");
                Assert.Equal((int)RadioButtonState.UNSELECTED, sprite.RadioState, "and the sprite button shows unselected");
                sprite.Value = true;
                Assert.True(sprite.Value && !plain.Value && !plain2.Value, "the sprite button selected deselects the plain ones");
                Assert.Equal((int)RadioButtonState.UNSELECTED, plain.RadioState, "the plain one shows unselected");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Without leaving the group when destroyed, the next selection reaches the destroyed
        // button and fails on its missing object.
        [CorvaTest]
        public static IEnumerator ADestroyedSelectedButtonLeavesItsGroup()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Group").transform;
                ProbeRadio a = RadioScene.Radio(scene, "A", parent, kA, 40f, 30f, startSelected: true);
                ProbeRadio b = RadioScene.Radio(scene, "B", parent, kB, 40f, 30f);
                ProbePlainRadio p = RadioScene.Plain(scene, "P", parent, kC);
                yield return null;
                ControlGroup group = a.Group;
                Assert.Equal(3, group.members.Count, "three members");
                CorvaEngine.Object.Destroy(a.gameObject);
                yield return null;
                Assert.Equal(2, group.members.Count, "the destroyed sprite button left its group");
                b.Value = true;
                Assert.True(b.Value, "another selected without an error");
                Assert.True(ReferenceEquals(b, ControlGroup.FindSelected(parent.gameObject)), "and it is the group's selected member");
                CorvaEngine.Object.Destroy(p.gameObject);
                yield return null;
                Assert.Equal(1, group.members.Count, "the destroyed plain button left its group");
                b.Delete();
                Assert.Equal(0, group.members.Count, "a deleted sprite leaves its group");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The copy joins its source's group (with the fault it only took the reference and was
        // never deselected).
        [CorvaTest]
        public static IEnumerator ACopyWithTheReleaseFlagIsDeselectedWithTheGroup()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Group").transform, other = scene.stage.Made("Elsewhere").transform;
                ProbeRadio a = RadioScene.Radio(scene, "A", parent, kA, 40f, 30f, startSelected: true);
                ProbeRadio b = RadioScene.Radio(scene, "B", parent, kB, 40f, 30f);
                ProbeRadio copy = RadioScene.Radio(scene, "Copy", other, kC, 40f, 30f);
                ProbePlainRadio pa = RadioScene.Plain(scene, "PA", parent, new Vector2(100f, 250f));
                ProbePlainRadio pcopy = RadioScene.Plain(scene, "PCopy", other, new Vector2(200f, 250f));
                yield return null;
                copy.CopyFrom(a, ControlCopyParts.ReleaseFlag);
                Assert.True(ReferenceEquals(copy.Group, a.Group) && a.Group.members.Contains(copy), "the copy is a member of the source's group");
                copy.Value = true;
                Assert.True(!a.Value && !b.Value, "selecting the copy deselects the others");
                b.Value = true;
                Assert.True(!copy.Value, "and selecting another deselects the copy");
                pcopy.CopyFrom(pa, ControlCopyParts.ReleaseFlag);
                Assert.True(ReferenceEquals(pcopy.Group, a.Group), "the plain copy joins too");
                pcopy.Value = true;
                Assert.True(!b.Value && !copy.Value && !pa.Value, "the plain copy selected deselects every other member");
                a.Value = true;
                Assert.True(!pcopy.Value, "and is deselected by another");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AValueSetWhileInactiveNotifiesAtOnceAndShowsAtEnable()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Group").transform;
                ProbeRadio a = RadioScene.Radio(scene, "A", parent, kA, 40f, 30f);
                ProbePlainRadio p = RadioScene.Plain(scene, "P", scene.stage.Made("Other").transform, kB);
                int changes = 0, plainChanges = 0;
                a.AddChangeListener(c => ++changes);
                p.AddChangeListener(c => ++plainChanges);
                yield return null;
                yield return null;
                Assert.Equal(RadioScene.kUnselectedCell, ButtonScene.ColourAt(kA), "drawn unselected");
                a.gameObject.SetActive(false);
                a.Value = true;
                Assert.True(a.Value && a.Pending, "the value changed and the look waits");
                Assert.Equal(1, changes, "the listeners heard it at once");
                Assert.Equal(1, a.currentAnimation.listIndex, "still playing the unselected animation");
                a.gameObject.SetActive(true);
                Assert.Equal(0, a.currentAnimation.listIndex, "enabled: the selected animation");
                Assert.True(!a.Pending && changes == 1, "with no second notification");
                yield return null;
                Assert.Equal(RadioScene.kSelectedCell, ButtonScene.ColourAt(kA), "drawn selected");

                QuibTransition shown = p.Current;
                p.gameObject.SetActive(false);
                p.Value = true;
                Assert.True(p.Value && plainChanges == 1, "the plain button's value and its notification");
                Assert.True(ReferenceEquals(shown, p.Current), "no transition started while inactive");
                p.gameObject.SetActive(true);
                Assert.True(p.Current != null && p.Current.name == UIControlNames.kFromUnselected, "enabled: into selected from unselected");
                Assert.Equal(1, plainChanges, "one notification");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator DisablingASelectedButtonKeepsItsValue()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Group").transform;
                ProbePlainRadio p = RadioScene.Plain(scene, "P", parent, kB, startSelected: true);
                ProbeRadio a = RadioScene.Radio(scene, "A", scene.stage.Made("Other").transform, kA, 40f, 30f, startSelected: true);
                yield return null;
                yield return null;
                p.ControlEnabled = false;
                Assert.Equal((int)RadioButtonState.DISABLED, p.RadioState, "the plain button shows disabled");
                Assert.True(p.Value, "and keeps its value");
                Assert.True(p.Current != null && p.Current.name == UIControlNames.kFromSelected, "through its transition from selected");
                p.ControlEnabled = true;
                Assert.Equal((int)RadioButtonState.SELECTED, p.RadioState, "enabled again: selected");
                Assert.True(p.Current != null && p.Current.name == UIControlNames.kFromDisabled, "through its transition from disabled");

                a.ControlEnabled = false;
                yield return null;
                Assert.Equal(RadioScene.kDisabledCell, ButtonScene.ColourAt(kA), "the sprite button drawn disabled");
                Assert.True(a.Value && a.Current != null && a.Current.name == UIControlNames.kFromSelected, "keeping its value, from selected");
                a.ControlEnabled = true;
                yield return null;
                Assert.Equal(RadioScene.kSelectedCell, ButtonScene.ColourAt(kA), "drawn selected again");
                Assert.True(a.Current != null && a.Current.name == UIControlNames.kFromDisabled, "from disabled");
                a.StartStateTransition(0, 0);
                Assert.True(a.Current == null, "equal states leave no current transition");
                Assert.Throws<IndexOutOfRangeException>(() => a.GetStateLabel(3), "GetStateLabel 3");
                Assert.Throws<IndexOutOfRangeException>(() => p.GetStateLabel(-1), "GetStateLabel -1");
                Assert.True(a.GetTransitions(3) == null && p.GetTransitions(3) == null, "no transitions beyond the states");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Every load destroys the scene's radio groups: with the members left in their groups (or
        // the groups kept), the registry would grow by a group each time.
        [CorvaTest]
        public static IEnumerator TheRegistryDoesNotGrowAcrossSceneLoads()
        {
            int level = Native.WriteTestLevel("RadioNextLevel");
            Assert.True(level > 0, "a level was written");
            int before = ControlGroup.RegisteredCount;
            for (int load = 0; load < 100; ++load)
            {
                GameObject parent = new GameObject("Radio group " + load);
                for (int i = 0; i < 3; ++i)
                {
                    UIPlainRadioButton b = UIPlainRadioButton.Create("Plain " + i, new Vector3(i * 50f, 0f, 0f));
                    b.transform.parent = parent.transform;
                    b.startSelected = i == 0;
                }
                UIRadioButton s = UIRadioButton.Create("Sprite", new Vector3(200f, 0f, 0f));
                s.transform.parent = parent.transform;
                yield return null;
                Assert.Equal(before + 1, ControlGroup.RegisteredCount, "load " + load + ": the scene's group is registered");
                Application.LoadLevel(level);
                yield return null;
            }
            yield return null;
            Assert.Equal(before, ControlGroup.RegisteredCount, "after 100 loads the registry is back where it was");
        }

        [CorvaTest]
        public static IEnumerator TheGroupStartsUpOnce()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                Transform parent = scene.stage.Made("Tabs").transform;
                ProbePlainRadio a = RadioScene.Plain(scene, "A", parent, kA);
                ProbePlainRadio b = RadioScene.Plain(scene, "B", parent, kB);
                ProbePlainRadio c = RadioScene.Plain(scene, "C", parent, kC);
                yield return null;
                ControlGroup group = a.Group;
                group.defaultMember = b;
                group.copyOnStart = true;
                group.hideOthers = true;
                group.StartUp(a);
                Assert.True(group.startDone && ReferenceEquals(group.selectedMember, b), "the default member is the selected one");
                Assert.True(group.selectedMembers.Count == 1 && ReferenceEquals(group.selectedMembers[0], b), "and the first of the selected");
                Assert.True(group.copiedOnStart, "the copy asked for at start is marked done");
                Assert.True(a.gameObject.activeSelf && c.gameObject.activeSelf, "the others are hidden a frame later, not at once");
                yield return null;
                yield return null;
                Assert.True(!a.gameObject.activeSelf && b.gameObject.activeSelf && !c.gameObject.activeSelf, "all but the default are deactivated");
                c.gameObject.SetActive(true);
                group.defaultMember = a;
                group.StartUp(a);
                yield return null;
                yield return null;
                Assert.True(ReferenceEquals(group.selectedMember, b) && group.selectedMembers.Count == 1 && c.gameObject.activeSelf, "a second start-up does nothing");
                GroupStartRoutine routine = new GroupStartRoutine(group);
                Assert.Throws<NotSupportedException>(() => routine.Reset(), "the routine cannot be reset");
                Assert.True(!routine.MoveNext(), "a routine of a group that has started ends at once");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
