// Copying settings between controls, a table per base over the mask's bits and the kinds of
// source: a plain sprite, another sprite control, a plain control, a cycling toggle. Each row
// says what must change and what must stay; listener lists stay values after a copy, and a copy
// of the state never shares the other's current transition.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests.Drawn;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class CopyTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);

        static ButtonScene WithFont()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            return scene;
        }

        // The settings a row may or may not change, set apart on target and source.
        static void Distinguish(UIPushButton target, UIPushButton source, RecordingContainer sourceContainer)
        {
            target.userData = "target data";
            source.userData = "source data";
            source.draggable = true;
            source.dragLift = 7f;
            source.dragReturnEasing = 5;
            source.dragReturnDuration = 0.5f;
            source.releaseOnDisable = true;
            source.Container = sourceContainer;
            source.invokeMethod = "Clicked";
            source.invokeDelay = 0.25f;
            source.repeatWhileHeld = true;
        }

        [CorvaTest]
        public static IEnumerator TheSpriteBaseCopiesWhatTheMaskNames()
        {
            ButtonScene scene = WithFont();
            try
            {
                RecordingContainer holder = scene.stage.Made("Holder").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                // (parts, what must have come over, as a check of target and source)
                var rows = new[] {
                    new { parts = ControlCopyParts.Payload, name = "Payload",
                          check = (Action<UIPushButton, UIPushButton>)((t, s) => { Assert.Equal("source data", (string)t.userData, "Payload: the data"); Assert.False(t.draggable, "Payload: no drag settings"); }) },
                    new { parts = ControlCopyParts.DragSettings, name = "DragSettings",
                          check = (Action<UIPushButton, UIPushButton>)((t, s) => {
                              Assert.True(t.draggable && t.dragLift == 7f && t.dragReturnEasing == 5 && t.dragReturnDuration == 0.5f, "DragSettings: all four");
                              Assert.Equal("target data", (string)t.userData, "DragSettings: not the data"); Assert.False(t.releaseOnDisable, "DragSettings: not the release flag"); }) },
                    new { parts = ControlCopyParts.ReleaseFlag, name = "ReleaseFlag",
                          check = (Action<UIPushButton, UIPushButton>)((t, s) => {
                              Assert.True(t.releaseOnDisable && t.repeatWhileHeld, "ReleaseFlag: the release flag, and the button's repeat flag under it");
                              Assert.False(t.draggable, "ReleaseFlag: no drag settings"); }) },
                    new { parts = ControlCopyParts.Listeners, name = "Listeners",
                          check = (Action<UIPushButton, UIPushButton>)((t, s) => {
                              Assert.True(t.invokeMethod == "Clicked" && t.invokeDelay == 0.25f, "Listeners: the button's invocation under it");
                              Assert.False(t.repeatWhileHeld, "Listeners: not the repeat flag"); }) },
                    new { parts = ControlCopyParts.Status, name = "Status",
                          check = (Action<UIPushButton, UIPushButton>)((t, s) => {
                              Assert.True(ReferenceEquals(t.Container, s.Container), "Status: the container");
                              Assert.Equal(s.ControlState, t.ControlState, "Status: the state");
                              Assert.Equal("target data", (string)t.userData, "Status: not the data"); }) },
                };
                foreach (var row in rows)
                {
                    UIPushButton target = scene.Button("Target " + row.name, kCentre, 60f, 30f);
                    UIPushButton source = scene.Button("Source " + row.name, kCentre + new Vector2(0f, 80f), 40f, 20f);
                    yield return null;
                    Distinguish(target, source, holder);
                    source.SetControlState((int)PushButtonState.OVER);
                    target.CopyFrom(source, row.parts);
                    row.check(target, source);
                    Assert.Near(60.0, target.width, 1e-6, row.name + ": the size stays without Visuals");
                    CorvaEngine.Object.DestroyImmediate(target.gameObject);
                    CorvaEngine.Object.DestroyImmediate(source.gameObject);
                }
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator FromAPlainSpriteOnlyTheSpriteSettingsAndSizeCome()
        {
            ButtonScene scene = WithFont();
            try
            {
                UIPushButton target = scene.Button("Target", kCentre, 60f, 30f);
                PlainStateSprite sprite = scene.Layer("Sprite", kCentre + new Vector2(0f, 80f), 10f, new[] { "x" }, new[] { 4 });
                yield return null;
                sprite.SetSize(33f, 44f);
                sprite.SetColor(new Color(0.5f, 0.25f, 1f, 1f));
                target.userData = "kept";
                target.Text = "AB";
                target.draggable = true;
                int inputs = 0;
                target.AddInputListener((ref POINTER_INFO p) => ++inputs);
                target.CopyFrom(sprite, ControlCopyParts.Everything);
                Assert.Near(33.0, target.width, 1e-5, "the width");
                Assert.Near(44.0, target.height, 1e-5, "the height");
                Assert.Near(0.25, target.color.g, 1e-6, "the colour");
                Assert.Equal("kept", (string)target.userData, "not the data");
                Assert.Equal("AB", target.Text, "not the text");
                Assert.True(target.draggable, "not the drag settings");
                POINTER_INFO pointer = default(POINTER_INFO);
                target.ReceivePointer(pointer);
                Assert.Equal(1, inputs, "not the listeners");
                Assert.Throws<InvalidCastException>(() => target.CopyFrom(sprite, ControlCopyParts.Payload), "a plain sprite without Visuals is no control");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator CopiedListenerListsAreValues()
        {
            ButtonScene scene = WithFont();
            try
            {
                UIPushButton a = scene.Button("A", kCentre, 60f, 30f);
                UIPushButton b = scene.Button("B", kCentre + new Vector2(0f, 80f), 60f, 30f);
                yield return null;
                int first = 0, second = 0, changes = 0;
                a.AddInputListener((ref POINTER_INFO p) => ++first);
                a.AddChangeListener(c => ++changes);
                b.CopyFrom(a, ControlCopyParts.Listeners);
                b.AddInputListener((ref POINTER_INFO p) => ++second);
                POINTER_INFO click = default(POINTER_INFO);
                click.pointerEvent = PointerEvent.Click;
                a.ReceivePointer(click);
                Assert.True(first == 1 && second == 0 && changes == 1, "A calls its own: " + first + " " + second + " " + changes);
                b.ReceivePointer(click);
                Assert.True(first == 2 && second == 1 && changes == 2, "B calls the copied ones and its addition: " + first + " " + second + " " + changes);
                PointerInputDelegate never = (ref POINTER_INFO p) => { };
                a.RemoveInputListener(never);
                a.ReceivePointer(click);
                Assert.Equal(3, first, "removing one never added leaves the list");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheStateIsCopiedButNotTheRunningTransition()
        {
            ButtonScene scene = WithFont();
            try
            {
                ProbeButton source = scene.Button<ProbeButton>("Source", kCentre, 60f, 30f);
                ProbeButton copy = scene.Button<ProbeButton>("Copy", kCentre + new Vector2(0f, 80f), 60f, 30f);
                foreach (ProbeButton b in new[] { source, copy })
                    foreach (StateTransitionSet set in b.transitionSets)
                        foreach (QuibTransition t in set.transitions)
                        {
                            AnimationParams stay = t.AddElement(QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
                            stay.vector = b.transform.localPosition;
                            stay.duration = 1f;
                        }
                yield return null;
                source.SetControlState((int)PushButtonState.OVER);
                QuibTransition running = source.Current;
                Assert.True(running.IsRunning(), "the source's transition runs");
                copy.CopyFrom(source, ControlCopyParts.Status);
                Assert.Equal((int)PushButtonState.OVER, copy.ControlState, "the state came");
                Assert.False(ReferenceEquals(running, copy.Current), "the copy runs its own transition");
                copy.SetControlState((int)PushButtonState.NORMAL);
                Assert.True(running.IsRunning(), "the copy's next change leaves the source's transition running");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator CollidersComeWithVisuals()
        {
            ButtonScene scene = WithFont();
            try
            {
                // The source's box is its object's own (made before the control woke), so that the
                // copy keeps it too instead of fitting it to its sprite when it is shown.
                GameObject boxedHolder = scene.stage.Made("Boxed");
                BoxCollider box = boxedHolder.AddComponent(typeof(BoxCollider)) as BoxCollider;
                box.size = new Vector3(11f, 12f, 13f);
                box.center = new Vector3(1f, 2f, 3f);
                box.isTrigger = true;
                UIPushButton boxed = boxedHolder.AddComponent(typeof(UIPushButton)) as UIPushButton;
                boxed.Setup(60f, 30f, scene.material);
                GameObject bareHolder = scene.stage.Made("Bare");
                UIPushButton bare = bareHolder.AddComponent(typeof(UIPushButton)) as UIPushButton;
                GameObject sourceHolder = scene.stage.Made("Without");
                sourceHolder.SetActive(false);
                UIPushButton without = sourceHolder.AddComponent(typeof(UIPushButton)) as UIPushButton;
                sourceHolder.SetActive(true);
                yield return null;
                CorvaEngine.Object.DestroyImmediate(without.collider);
                CorvaEngine.Object.DestroyImmediate(bare.collider);
                Assert.True(without.collider == null && bare.collider == null, "neither has a collider");
                Assert.Equal(0f, bare.width, "the bare control has no width");
                bare.CopyFrom(without, ControlCopyParts.Visuals);
                Assert.True(bare.collider == null, "a source without collider and a control of no width: none added");
                GameObject other = scene.stage.Made("Other");
                UIPushButton fresh = other.AddComponent(typeof(UIPushButton)) as UIPushButton;
                yield return null;
                CorvaEngine.Object.DestroyImmediate(fresh.collider);
                fresh.CopyFrom(boxed, ControlCopyParts.Visuals);
                BoxCollider got = fresh.collider as BoxCollider;
                Assert.True(got != null && got.isTrigger, "a trigger box like the source's");
                SpriteHarness.Near(new Vector3(11f, 12f, 13f), got.size, 1e-5, "its size");
                SpriteHarness.Near(new Vector3(1f, 2f, 3f), got.center, 1e-5, "its centre");
                Assert.Near(60.0, fresh.width, 1e-5, "and the sprite's size");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheLabelBringsACloneOfTheTextAndItsSettings()
        {
            ButtonScene scene = WithFont();
            try
            {
                UIPushButton source = scene.Button("Source", kCentre, 60f, 30f);
                UIPushButton target = scene.Button("Target", kCentre + new Vector2(0f, 80f), 60f, 30f);
                yield return null;
                source.Text = "AB";
                source.textSprite.transform.localPosition = new Vector3(3f, 4f, 0f);
                source.textDepthOffset = -0.5f;
                source.colliderIncludesText = false;
                target.CopyFrom(source, ControlCopyParts.Label);
                Assert.True(target.textSprite != null && target.textSprite != source.textSprite, "a text child of its own");
                Assert.True(target.textSprite.transform.parent == target.transform, "under the target");
                SpriteHarness.Near(new Vector3(3f, 4f, 0f), target.textSprite.transform.localPosition, 1e-5, "placed as the source's");
                Assert.True(ReferenceEquals(target.textSprite.owner, target), "owned by the target");
                Assert.Equal("AB", target.Text, "the text");
                Assert.Near(-0.5, target.textDepthOffset, 1e-6, "the depth offset");
                Assert.False(target.colliderIncludesText, "the collider flag");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ThePlainBaseCopiesFromPlainControlsOnly()
        {
            ButtonScene scene = WithFont();
            try
            {
                UIPlainPushButton target = scene.stage.Made("Plain target").AddComponent(typeof(UIPlainPushButton)) as UIPlainPushButton;
                UIPlainPushButton source = scene.stage.Made("Plain source").AddComponent(typeof(UIPlainPushButton)) as UIPlainPushButton;
                UIPlainCyclingToggle toggle = scene.stage.Made("Toggle").AddComponent(typeof(UIPlainCyclingToggle)) as UIPlainCyclingToggle;
                UIPlainCyclingToggle other = scene.stage.Made("Other toggle").AddComponent(typeof(UIPlainCyclingToggle)) as UIPlainCyclingToggle;
                UIPushButton sprite = scene.Button("Sprite", kCentre, 60f, 30f);
                RecordingContainer holder = scene.stage.Made("Holder").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                yield return null;
                sprite.userData = "sprite";
                target.CopyFrom(sprite, ControlCopyParts.Everything);
                Assert.True(target.userData == null && target.Container == null, "a sprite control is no source of a plain one");
                source.Text = "AB";
                source.textDepthOffset = -0.7f;
                source.textSprite.offsetZ = -0.7f;
                target.CopyFrom(source, ControlCopyParts.Label);
                Assert.Equal("AB", target.Text, "the text");
                Assert.True(target.textSprite != null && target.textSprite != source.textSprite, "on a clone of the text object");
                Assert.Near(-0.1, target.textDepthOffset, 1e-6, "not the depth offset");
                source.Container = holder;
                source.ControlEnabled = false;
                target.CopyFrom(source, ControlCopyParts.Status);
                Assert.True(ReferenceEquals(target.Container, holder), "Status: the container");
                Assert.False(target.ControlEnabled, "Status: the enabled flag");
                Assert.Throws<InvalidCastException>(() => target.CopyFrom(toggle, ControlCopyParts.TransitionSets), "a toggle's sets only into a toggle");
                toggle.stateNames = new[] { "One", "Two", "Off" };
                toggle.transitionSets = new StateTransitionSet[] {
                    new StateTransitionSet(new[] { new QuibTransition("To One") }), new StateTransitionSet(new[] { new QuibTransition("To Two") }),
                    new StateTransitionSet(new[] { new QuibTransition("To Off") }) };
                toggle.SetToggleState(1);
                other.CopyFrom(toggle, ControlCopyParts.TransitionSets | ControlCopyParts.Status);
                Assert.Equal(3, other.transitionSets.Length, "as many sets as the source's states");
                for (int s = 0; s < 3; ++s)
                {
                    Assert.True(other.transitionSets[s] != toggle.transitionSets[s], "set " + s + " is new");
                    Assert.Equal(toggle.transitionSets[s].transitions[0].name, other.transitionSets[s].transitions[0].name, "set " + s + " copied");
                }
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
