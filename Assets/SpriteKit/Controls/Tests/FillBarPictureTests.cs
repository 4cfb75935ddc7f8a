// The fill bar drawn under the one-unit-a-pixel camera: the filled part from the left and the
// empty part to its right at pixel columns worked out here, values clamped and NaN refused, no
// empty part on request, pointer input that changes nothing, and a batched bar whose empty part
// joins its batcher's mesh.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitControlsTests.Drawn
{
    public static class FillBarPictureTests
    {
        // The bar: 100 x 20 centred at (200, 150), so x 150 to 250; filled cell 0, empty cell 1.
        static readonly Vector2 kCentre = new Vector2(200f, 150f);
        const float kWidth = 100f, kHeight = 20f, kLeft = 150f;
        public const int kFilledCell = 0, kEmptyCell = 1;

        public static void Animate(ButtonScene scene, StateSpriteAnim[] anims, int[] cells)
        {
            for (int i = 0; i < cells.Length; ++i)
                anims[i] = ButtonScene.Anim(anims[i].name, scene.cells[cells[i]]);
        }

        static UIFillBar Bar(ButtonScene scene, string name, SpriteBatcher batcher)
        {
            GameObject holder = scene.stage.Made(name);
            holder.transform.position = new Vector3(kCentre.x, kCentre.y, 0f);
            holder.SetActive(false);
            UIFillBar bar = holder.AddComponent(typeof(UIFillBar)) as UIFillBar;
            Animate(scene, bar.stateAnims, new[] { kFilledCell, kEmptyCell });
            bar.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            bar.renderCamera = scene.camera;
            if (batcher != null)
            {
                bar.managed = true;
                bar.manager = batcher;
                bar.drawLayer = 3;
            }
            holder.SetActive(true);
            bar.Setup(kWidth, kHeight, scene.material);
            return bar;
        }

        public static SpriteBatcher Batcher(ButtonScene scene)
        {
            GameObject holder = scene.stage.Made("Batcher");
            SkinnedMeshRenderer renderer = holder.AddComponent(typeof(SkinnedMeshRenderer)) as SkinnedMeshRenderer;
            renderer.sharedMaterial = scene.material;
            holder.SetActive(false);
            SpriteBatcher batcher = holder.AddComponent(typeof(SpriteBatcher)) as SpriteBatcher;
            holder.SetActive(true);
            return batcher;
        }

        // The drawn cell of each pixel column a few pixels either side of where the fill ends,
        // and at the bar's two ends.
        public static void ExpectFill(float left, float width, float fraction, int filled, int empty, float y, string at)
        {
            float edge = left + width * fraction;
            float[] xs = { left + 2f, edge - 3f, edge + 3f, left + width - 2f };
            foreach (float x in xs)
            {
                if (x < left || x > left + width)
                    continue;
                int expected = x < edge ? filled : empty;
                Vector2 p = new Vector2(x, y);
                Assert.Equal(expected, ButtonScene.ColourAt(p), at + ": the cell at x " + x + " (" + ButtonScene.Describe(p) + ")");
            }
        }

        [CorvaTest]
        public static IEnumerator TheFillEndsWhereTheValueSays()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIFillBar bar = Bar(scene, "Bar", null);
                bar.Value = 0.25f;
                yield return null;
                yield return null;
                Assert.True(bar.emptyPart != null && bar.emptyPart.transform.parent == bar.transform, "the empty part is a child of the bar");
                Assert.Equal("Bar" + UIControlNames.kEmptyPartSuffix, bar.emptyPart.gameObject.name, "named after the bar");
                ExpectFill(kLeft, kWidth, 0.25f, kFilledCell, kEmptyCell, kCentre.y, "at 0.25");
                bar.Value = 1.5f;
                Assert.Equal(1f, bar.Value, "1.5 stores 1");
                yield return null;
                ExpectFill(kLeft, kWidth, 1f, kFilledCell, kEmptyCell, kCentre.y, "at 1");
                bar.Value = -0.2f;
                Assert.Equal(0f, bar.Value, "-0.2 stores 0");
                yield return null;
                ExpectFill(kLeft, kWidth, 0f, kFilledCell, kEmptyCell, kCentre.y, "at 0");
                bar.Value = 0.6f;
                CapturedLog.Clear();
                bar.Value = float.NaN;
                bar.Value = float.NaN;
                Assert.Equal(0.6f, bar.Value, "NaN changes nothing");
                Assert.Equal(1, CapturedLog.CountContaining(UIControlNames.NaNValue("Bar")), "logged once, naming the bar");
                yield return null;
                ExpectFill(kLeft, kWidth, 0.6f, kFilledCell, kEmptyCell, kCentre.y, "at 0.6 after NaN");
                bar.Value = float.PositiveInfinity;
                Assert.Equal(1f, bar.Value, "+infinity clamps to 1");
                bar.Value = float.NegativeInfinity;
                Assert.Equal(0f, bar.Value, "-infinity clamps to 0");

                // A click on the bar changes nothing.
                bar.Value = 0.5f;
                ButtonScene.Mouse(ButtonScene.kMouseDown, new Vector2(160f, kCentre.y), true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, new Vector2(160f, kCentre.y), false);
                yield return null;
                Assert.Equal(0.5f, bar.Value, "pointer input changes nothing");
                ExpectFill(kLeft, kWidth, 0.5f, kFilledCell, kEmptyCell, kCentre.y, "after a click");
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator WithoutAnEmptyPartOnlyTheBarIsClipped()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                UIFillBar bar = Bar(scene, "Bare", null);
                bar.noEmptyPart = true;
                bar.Value = 0.25f;
                yield return null;
                yield return null;
                Assert.True(bar.emptyPart == null && bar.transform.childCount == 0, "no child object made");
                ExpectFill(kLeft, kWidth, 0.25f, kFilledCell, -1, kCentre.y, "at 0.25 the rest shows the background");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator ABatchedBarsEmptyPartDrawsInTheBatchersMesh()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.MouseOnly);
            try
            {
                SpriteBatcher batcher = Batcher(scene);
                UIFillBar bar = Bar(scene, "Batched", batcher);
                bar.Value = 0.25f;
                yield return null;
                yield return null;
                PlainStateSprite part = bar.emptyPart;
                Assert.True(part != null && part.managed && ReferenceEquals(part.manager, batcher), "the empty part is batched in the bar's batcher");
                Assert.True(part.quad is BatchedSpriteQuad && batcher.HasSprite(part) && batcher.HasSprite(bar), "both have slots there");
                Assert.Equal(3, part.drawLayer, "at the bar's draw layer (bar " + bar.drawLayer + ", quad " + ((BatchedSpriteQuad)part.quad).drawLayer + ")");
                Assert.True(part.GetComponent(typeof(MeshRenderer)) == null && bar.GetComponent(typeof(MeshRenderer)) == null, "neither draws a mesh of its own");
                ExpectFill(kLeft, kWidth, 0.25f, kFilledCell, kEmptyCell, kCentre.y, "batched at 0.25");
                bar.Value = 0.75f;
                yield return null;
                ExpectFill(kLeft, kWidth, 0.75f, kFilledCell, kEmptyCell, kCentre.y, "batched at 0.75");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
