// The edit-time watches of the two bases, whose ApplyChanges the editing tool would reach: a
// changed text field is applied through the text setter, a changed depth offset goes to the text
// sprite, and nothing changed answers as the sprite's own watch does (or false, for a plain
// control).
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class SnapshotTests
    {
        [CorvaTest]
        public static IEnumerator TheWatchesApplyTheTextAndItsDepthOffset()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            scene.scene.manager.fallbackFontDefinition = TextFixture.FontAsset(scene.stage);
            scene.scene.manager.fallbackFontMaterial = TextFixture.AtlasMaterial(scene.stage);
            try
            {
                UIPushButton button = scene.Button("Watched", new Vector2(200f, 150f), 60f, 30f);
                UIPlainPushButton plain = scene.stage.Made("Plain watched").AddComponent(typeof(UIPlainPushButton)) as UIPlainPushButton;
                yield return null;
                button.Text = "AB";
                plain.Text = "AB";
                SpriteControlSnapshot sprite = new SpriteControlSnapshot();
                PlainControlSnapshot watch = new PlainControlSnapshot();
                sprite.Capture(button);
                watch.Capture(plain);
                Assert.False(sprite.ApplyChanges(button), "nothing changed: the sprite's answer");
                Assert.False(watch.ApplyChanges(plain), "nothing changed: false");
                button.text = "BA";
                plain.text = "BA";
                Assert.True(sprite.ApplyChanges(button), "a changed text");
                Assert.True(watch.ApplyChanges(plain), "a changed plain text");
                Assert.Equal("BA", button.textSprite.text, "applied through the text setter");
                Assert.Equal("BA", plain.textSprite.text, "applied to the plain control's text");
                sprite.Capture(button);
                watch.Capture(plain);
                button.textDepthOffset = -0.4f;
                plain.textDepthOffset = -0.6f;
                Assert.True(sprite.ApplyChanges(button), "a changed offset");
                Assert.True(watch.ApplyChanges(plain), "a changed plain offset");
                Assert.Near(-0.4, button.textSprite.offsetZ, 1e-6, "the text sprite takes it");
                Assert.Near(-0.6, plain.textSprite.offsetZ, 1e-6, "the plain text sprite takes it");
                sprite.Capture(button);
                button.width = 70f;
                Assert.True(sprite.ApplyChanges(button), "a sprite setting changed: the sprite's answer");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
