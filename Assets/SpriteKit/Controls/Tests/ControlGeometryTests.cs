// What the sprite control base hands on to its layers and its text: clipping (ignored while the
// control ignores it), truncation (the layers only), hiding; and what a control does when it is
// disabled with releaseOnDisable set while a pointer holds it, and its factories.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class ControlGeometryTests
    {
        static readonly Vector2 kCentre = new Vector2(200f, 150f);

        [CorvaTest]
        public static IEnumerator ClippingTruncationAndHidingReachTheLayersAndTheText()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            try
            {
                UIPushButton button = scene.Button("Clipped", kCentre, 60f, 30f);
                PlainStateSprite layer = scene.Layer("Layer", kCentre, 20f, new[] { UIControlNames.kNormal, UIControlNames.kOver }, new[] { 4, 5 });
                button.layers = new SpriteRoot[] { layer };
                yield return null;
                button.Text = "AB";
                Rect3D half = new Rect3D(new Rect(kCentre.x - 100f, kCentre.y - 100f, 100f, 200f));
                button.SetClippingRect(half);
                Assert.True(button.Clipped && layer.Clipped && button.textSprite.Clipped, "the rectangle reaches the layer and the text");
                button.Unclip();
                Assert.False(button.Clipped || layer.Clipped || button.textSprite.Clipped, "and so does unclipping");
                button.Clipped = true;
                Assert.True(layer.Clipped && button.textSprite.Clipped, "the clipped flag too");
                button.Unclip();
                button.TruncateLeft(0.5f);
                Assert.True(layer.truncated, "truncation reaches the layer");
                Assert.Near(0.5, layer.truncTopLeft.x, 1e-6, "by the same fraction");
                button.Untruncate();
                Assert.False(layer.truncated, "and its end");
                button.Hide(true);
                Assert.True(layer.IsHidden() && button.textSprite.IsHidden, "hiding hides the layer and the text");
                button.Hide(false);
                Assert.False(layer.IsHidden() || button.textSprite.IsHidden, "and shows them");
                button.ignoreClipping = true;
                button.SetClippingRect(half);
                button.Clipped = true;
                Assert.False(button.Clipped || layer.Clipped || button.textSprite.Clipped, "a control that ignores clipping passes nothing on");
                Vector2 outer = button.GetOuterTopLeft(), far = button.GetOuterBottomRight();
                Assert.True(outer.x <= -30f + 1e-3 && outer.y >= 15f - 1e-3 && far.x >= 30f - 1e-3 && far.y <= -15f + 1e-3,
                            "the outer edges hold the sprite: " + outer + " " + far);
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ADisabledControlThatLetsGoIsNoLongerAPointersTarget()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIPushButton keeps = UIPushButton.Create("Keeps", new Vector3(kCentre.x, kCentre.y, 0f));
                scene.stage.Keep(keeps.gameObject);
                UIPushButton lets = UIPushButton.Create("Lets go", new Vector3(kCentre.x + 100f, kCentre.y, 0f), Quaternion.Euler(0f, 0f, 90f));
                scene.stage.Keep(lets.gameObject);
                Assert.True(keeps.gameObject.name == "Keeps" && lets.transform.position.x == kCentre.x + 100f, "made where asked");
                Assert.Near(90.0, lets.transform.rotation.eulerAngles.z, 1e-3, "turned as asked");
                foreach (UIPushButton b in new[] { keeps, lets })
                    b.Setup(40f, 40f, scene.material);
                lets.releaseOnDisable = true;
                yield return null;
                POINTER_INFO record;
                foreach (UIPushButton b in new[] { keeps, lets })
                {
                    ButtonScene.Mouse(ButtonScene.kMouseDown, new Vector2(b.transform.position.x, b.transform.position.y), true);
                    yield return null;
                    Assert.True(scene.scene.manager.FindPointerFor(b, out record), b.name + " is the pressing mouse's target");
                    b.enabled = false;
                    bool held = scene.scene.manager.FindPointerFor(b, out record);
                    Assert.Equal(b == keeps, held, b.name + ": still the target after disabling");
                    ButtonScene.Mouse(ButtonScene.kMouseUp, new Vector2(b.transform.position.x, b.transform.position.y), false);
                    yield return null;
                    b.enabled = true;
                }
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
