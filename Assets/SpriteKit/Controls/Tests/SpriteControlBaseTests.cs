// The sprite control base through the push button: the text child made from the UI manager's
// fallback font (the sprite text tests' fixture font), hiding and the saved box, the box fitted
// to the sprite and grown to a wider text, a collider of the object's own left alone, the drag
// defaults at Start, the container link with the layers and the text, the state tables' index
// errors, labels, transitions chosen by the state left, and bad scene data.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class SpriteControlBaseTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);

        static ButtonScene WithFont(PointerInputMode mode)
        {
            ButtonScene scene = new ButtonScene(mode);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            return scene;
        }

        static int Children(Component c) { return c.transform.childCount; }

        static void BoxIs(BoxCollider box, Vector3 centre, Vector3 size, string what)
        {
            SpriteHarness.Near(centre, box.center, 1e-3, what + ": centre");
            SpriteHarness.Near(size, box.size, 1e-3, what + ": size");
        }

        [CorvaTest]
        public static IEnumerator TheTextChildIsMadeOnceForTextThatIsNotEmpty()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Labelled", kCentre, 60f, 30f);
                yield return null;
                button.Text = "";
                Assert.True(button.textSprite == null && Children(button) == 0, "empty text makes no child");
                button.Text = "AB";
                Assert.Equal(1, Children(button), "one child for a text");
                SpriteText made = button.textSprite;
                Assert.True(made != null && made.transform.parent == button.transform, "the child is the text sprite");
                Assert.Equal(UIControlNames.kTextChildName, made.gameObject.name, "named as the kit names it");
                Assert.True(ReferenceEquals(made.owner, button), "owned by the button");
                Assert.Near(-0.1, made.offsetZ, 1e-6, "the depth offset");
                Assert.Equal(SpriteText.Anchor.MIDDLE_CENTER, made.anchor, "anchored by labelAnchor 4");
                Assert.Equal(SpriteText.Alignment.CENTER, made.alignment, "aligned by labelAlignment 1");
                Assert.True(made.pixelPerfect, "pixel-perfect");
                Assert.True(made.renderCamera == scene.camera, "drawn for the button's camera");
                Assert.True(made.font != null, "with the manager's fallback font");
                Assert.Equal("AB", button.Text, "the text as the text sprite keeps it");
                button.Text = "BA";
                Assert.Equal(1, Children(button), "still one child");
                Assert.Equal("BA", made.text, "the same text sprite shows the new text");
                // Characters the font lacks are filtered by the text: the control keeps what it shows.
                button.Text = "AcB";
                Assert.Equal("AB", button.Text, "the text as the text sprite reports it back");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator WithoutAManagerOrItsFontNoTextChildIsMade()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Bare", kCentre, 60f, 30f);
                yield return null;
                CapturedLog.Clear();
                button.Text = "AB";
                Assert.True(button.textSprite == null && Children(button) == 0, "no child without the manager's font");
                Assert.Equal("AB", button.text, "the text is kept");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NoFallbackFont("Bare")), "one warning naming the button");
                CorvaEngine.Object.DestroyImmediate(scene.scene.manager.gameObject);
                Assert.False(UIManager.Exists, "no manager now");
                CapturedLog.Clear();
                button.Text = "BA";
                Assert.True(button.textSprite == null, "no child without a manager");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NoManagerForText("Bare")), "one warning naming the button");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator HidingKeepsTheBoxSizeAndShowingFitsItAgain()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Hidden", kCentre, 60f, 30f);
                yield return null;
                BoxCollider box = button.collider as BoxCollider;
                Assert.True(box != null && box.isTrigger, "Start added a trigger box");
                BoxIs(box, Vector3.zero, new Vector3(60f, 30f, 0f), "fitted to the sprite");
                button.Hide(true);
                BoxIs(box, Vector3.zero, Vector3.zero, "hidden");
                button.SetSize(80f, 20f);
                BoxIs(box, Vector3.zero, Vector3.zero, "a hidden button's box is not fitted");
                button.Hide(false);
                BoxIs(box, Vector3.zero, new Vector3(80f, 20f, 0f), "shown: fitted again");
                BoxIs(box, Vector3.zero, new Vector3(80f, 20f, 0f), "a resized sprite refits its box");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheBoxGrowsToATextWiderThanTheSprite()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Wide", kCentre, 60f, 30f);
                yield return null;
                BoxCollider box = button.collider as BoxCollider;
                button.Text = "WWWWW";
                SpriteText text = button.textSprite;
                Vector3 tl = text.TopLeft, br = text.BottomRight;
                float textWidth = br.x - tl.x;
                Assert.Near(TextFixture.Width("WWWWW"), textWidth, 2.0, "the text is about as wide as its advances");
                Assert.True(textWidth > 60f && tl.y - br.y < 30f, "wider than the sprite, lower than it");
                // The text child sits at the button's origin, unrotated and unscaled.
                BoxIs(box, new Vector3((tl.x + br.x) / 2f, 0f, 0f), new Vector3(textWidth, 30f, 0f), "x as far as the text goes, y the sprite's");
                button.ColliderIncludesText = false;
                BoxIs(box, Vector3.zero, new Vector3(60f, 30f, 0f), "the sprite's alone");
                button.ColliderIncludesText = true;
                button.Text = "";
                Assert.Equal(text.TopLeft.x, text.BottomRight.x, "an empty text has no width");
                BoxIs(box, Vector3.zero, new Vector3(60f, 30f, 0f), "a text of no width is passed over");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AColliderOfTheObjectsOwnIsLeftAlone()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                GameObject holder = scene.stage.Made("Own box");
                holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
                BoxCollider own = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
                own.size = new Vector3(5f, 6f, 7f);
                own.isTrigger = false;
                UIPushButton button = holder.AddComponent(typeof(UIPushButton)) as UIPushButton;
                button.Setup(60f, 30f, scene.material);
                yield return null;
                button.Text = "WWWWW";
                button.FitColliderToSprite();
                button.AddAutoCollider();
                Assert.True(button.collider == own, "the same collider");
                BoxIs(own, Vector3.zero, new Vector3(5f, 6f, 7f), "unchanged by text, fit and added collider");
                // Hidden, even this box has no size; shown, it gets the size it had back, not one
                // saved by hiding it again while hidden.
                button.Hide(true);
                BoxIs(own, Vector3.zero, Vector3.zero, "hidden");
                own.size = new Vector3(1f, 2f, 3f);
                button.Hide(true);
                button.Hide(false);
                BoxIs(own, Vector3.zero, new Vector3(5f, 6f, 7f), "shown: the size saved by the first hiding");
                Assert.False(own.isTrigger, "not made a trigger");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator UnsetDragSettingsTakeTheManagersAtStart()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                scene.scene.manager.controlDragOffset = 2.5f;
                UIPushButton unset = scene.Button("Unset", kCentre, 20f, 20f);
                UIPushButton zero = scene.Button("Zero", kCentre + new Vector2(40f, 0f), 20f, 20f);
                zero.dragLift = 0f;
                zero.dragReturnEasing = 3;
                zero.dragReturnDuration = 0.25f;
                UIPushButton bad = scene.Button("Bad", kCentre + new Vector2(80f, 0f), 20f, 20f);
                bad.dragReturnEasing = 99;
                bad.dragReturnDuration = float.NaN;
                UIPushButton negative = scene.Button("Negative", kCentre + new Vector2(120f, 0f), 20f, 20f);
                negative.dragReturnEasing = -7;
                negative.dragReturnDuration = -3f;
                negative.dragLift = -4f;
                yield return null;
                Assert.Near(2.5, unset.DragLift, 1e-6, "NaN lift: the manager's offset");
                Assert.Equal(22, unset.DragReturnEasing, "-1 easing: 22");
                Assert.Near(1.0, unset.DragReturnDuration, 1e-6, "-1 duration: 1 s");
                Assert.Near(0.0, zero.DragLift, 1e-6, "an explicit 0 stays");
                Assert.Equal(3, zero.DragReturnEasing, "a set easing stays");
                Assert.Near(0.25, zero.DragReturnDuration, 1e-6, "a set duration stays");
                Assert.Equal(22, bad.DragReturnEasing, "an easing beyond the kinds: 22");
                Assert.Near(1.0, bad.DragReturnDuration, 1e-6, "a NaN duration: 1 s");
                Assert.Equal(22, negative.DragReturnEasing, "a negative easing: 22");
                Assert.Near(1.0, negative.DragReturnDuration, 1e-6, "a negative duration: 1 s");
                Assert.Near(-4.0, negative.DragLift, 1e-6, "a negative lift is an offset like any other");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator TheContainerTakesTheLayersAndThenTheText()
        {
            ButtonScene scene = WithFont(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Member", kCentre, 60f, 30f);
                PlainStateSprite one = scene.Layer("Layer 1", kCentre, 10f, new[] { UIControlNames.kNormal }, new[] { 4 });
                PlainStateSprite two = scene.Layer("Layer 2", kCentre, 10f, new[] { UIControlNames.kOver }, new[] { 5 });
                button.layers = new SpriteRoot[] { one, null, two };
                RecordingContainer first = scene.stage.Made("First").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                RecordingContainer second = scene.stage.Made("Second").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                UIPushButton plain = scene.Button("Plain", kCentre + new Vector2(0f, 60f), 20f, 20f);
                yield return null;
                RecordingControl.Log.Clear();
                plain.Container = first;
                ControlsScene.Expect("", "a control without text or layers only stores the container");
                Assert.True(ReferenceEquals(plain.Container, first), "stored");
                button.Text = "AB";
                button.Container = first;
                ControlsScene.Expect("First add Layer 1, First add Layer 2, First add " + UIControlNames.kTextChildName, "layers first, the text last");
                button.Container = second;
                ControlsScene.Expect("First remove Layer 1, First remove Layer 2, First remove " + UIControlNames.kTextChildName +
                                     ", Second add Layer 1, Second add Layer 2, Second add " + UIControlNames.kTextChildName, "moved to the second");
                button.Container = second;
                ControlsScene.Expect("Second remove Layer 1, Second remove Layer 2, Second remove " + UIControlNames.kTextChildName +
                                     ", Second add Layer 1, Second add Layer 2, Second add " + UIControlNames.kTextChildName, "the same container again");
                button.Container = null;
                ControlsScene.Expect("Second remove Layer 1, Second remove Layer 2, Second remove " + UIControlNames.kTextChildName, "left");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AControlTakesTheNearestContainerAboveIt()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                RecordingContainer outer = scene.stage.Made("Outer").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                RecordingContainer inner = scene.stage.Made("Inner").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                inner.transform.parent = outer.transform;
                GameObject between = scene.stage.Made("Between");
                between.transform.parent = inner.transform;
                UIPushButton button = scene.Button("Nested", kCentre, 20f, 20f);
                button.transform.parent = between.transform;
                yield return null;
                Assert.False(button.AcceptContainer(outer), "a container beyond another is refused");
                Assert.True(button.Container == null, "and the link is unchanged");
                Assert.True(button.AcceptContainer(inner), "the nearest is taken");
                Assert.True(ReferenceEquals(button.Container, inner), "and linked");
                Assert.False(outer.GetComponent(typeof(UIPushButton)) != null, "nothing else changed");
                UIPushButton apart = scene.Button("Apart", kCentre, 20f, 20f);
                Assert.False(apart.AcceptContainer(inner), "a container that is no ancestor is refused");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator WhatAControlDoesNotUseGoesToItsContainer()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Passing", kCentre, 20f, 20f);
                RecordingContainer holder = scene.stage.Made("Holder").AddComponent(typeof(RecordingContainer)) as RecordingContainer;
                yield return null;
                POINTER_INFO p = default(POINTER_INFO);
                p.pointerEvent = PointerEvent.Down;
                button.HandlePointer(ref p);
                Assert.False(p.fromChildControl, "without a container the pointer is untouched");
                Assert.False(button.WantsFocus, "a control does not want the keyboard");
                button.Container = holder;
                RecordingControl.Log.Clear();
                button.ReceivePointer(p);
                ControlsScene.Expect("Holder Down", "the button passes what it handled on");
                Assert.Equal(PushButtonState.ACTIVE, (PushButtonState)button.ControlState, "after handling it");
                button.ControlEnabled = false;
                p.pointerEvent = PointerEvent.Click;
                button.ReceivePointer(p);
                Assert.True(RecordingControl.Records.Count == 1 && RecordingControl.Records[0].fromChildControl, "marked as from a child");
                ControlsScene.Expect("Holder Click", "a disabled button only passes it on");
                Assert.Equal(PushButtonState.DISABLED, (PushButtonState)button.ControlState, "unchanged by it");
            }
            finally
            {
                scene.Discard();
            }
        }

        // A new lift during a drag moves the control at once, along the pointer's ray.
        [CorvaTest]
        public static IEnumerator ANewLiftTakesEffectDuringADrag()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton button = scene.Button("Dragged", kCentre, 40f, 40f);
                button.draggable = true;
                button.dragLift = 0f;
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kCentre, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseMove, kCentre + new Vector2(20f, 0f), true);
                yield return null;
                Assert.True(button.DragActive, "dragging once the press is no tap");
                Assert.Near(0.0, button.transform.position.z, 1e-4, "on its plane with no lift");
                button.DragLift = 5f;
                Assert.Near(-5.0, button.transform.position.z, 1e-3, "lifted towards the camera at once");
                Assert.Near(kCentre.x, button.transform.position.x, 0.6, "held where the pointer took it");
                button.DragActive = false;
                ButtonScene.Mouse(ButtonScene.kMouseUp, kCentre + new Vector2(20f, 0f), false);
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
