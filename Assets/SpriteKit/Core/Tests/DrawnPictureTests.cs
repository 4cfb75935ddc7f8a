// Four pixel-region sprites drawn by the GL device and read back. The atlas is a 64 x 64 PNG
// written here: four 16 x 16 cells, each framed by a one-texel border of magenta, everything
// outside the cells magenta too. A cell's texel (i, j) (column i from the left, row j from the top)
// is (base red, base green + 8 i, base blue + 8 j), so a mirrored or shifted cell shows. The target
// is 320 x 480 pixels (the camera's viewport at the bottom-left of the frame) under an orthographic
// camera of one world unit per pixel, centred so that world x and y are pixel coordinates. Each
// sprite sits at a corner through its screen anchor, a few pixels in:
//   top-left:     anchor (11, -5) from the top-left, UPPER_CENTER, mirrored (CCW): x 3..19, y 459..475
//   top-right:    anchor (-4, -6) from the top-right, UPPER_RIGHT, tinted: x 300..316, y 458..474
//   bottom-left:  anchor (5, 7) from the bottom-left, BOTTOM_LEFT, truncated to its left half: x 5..13
//   bottom-right: anchor (-2, 3) from the bottom-right, BOTTOM_RIGHT, clipped to its columns 4..11
// The expected picture is worked out from those rectangles and the cells' texels; the frame must
// equal it within 1 per channel, with the background everywhere else and no magenta anywhere.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.DrawnPictureTests
{
    public static class DrawnPictureTests
    {
        internal const int kAtlas = 64, kCell = 16, kTargetWidth = 320, kTargetHeight = 480;
        static readonly byte[] kBorder = { 255, 0, 255, 255 };
        internal static readonly byte[] kBackground = { 49, 77, 121, 5 };
        // The cells' lower-left texels (column, row from the top) and base colours.
        static readonly int[,] kCells = { { 1, 16 }, { 33, 16 }, { 1, 48 }, { 33, 48 } };
        static readonly byte[,] kBases = { { 200, 10, 20 }, { 20, 40, 200 }, { 60, 100, 10 }, { 240, 0, 90 } };
        static readonly Color kTint = new Color(1f, 0.6f, 0.2f, 1f);

        internal static byte[] CellTexel(int cell, int i, int j)
        {
            return new byte[] { kBases[cell, 0], (byte)(kBases[cell, 1] + 8 * i), (byte)(kBases[cell, 2] + 8 * j), 255 };
        }

        // RGBA rows top first, as a PNG stores them.
        static byte[] AtlasTexels()
        {
            byte[] rgba = new byte[kAtlas * kAtlas * 4];
            for (int p = 0; p < kAtlas * kAtlas; ++p)
                Array.Copy(kBorder, 0, rgba, p * 4, 4);
            for (int cell = 0; cell < 4; ++cell)
                for (int j = 0; j < kCell; ++j)
                    for (int i = 0; i < kCell; ++i)
                    {
                        int column = kCells[cell, 0] + i, row = kCells[cell, 1] - (kCell - 1) + j;
                        Array.Copy(CellTexel(cell, i, j), 0, rgba, (row * kAtlas + column) * 4, 4);
                    }
            return rgba;
        }

        sealed class Placed
        {
            public int cell, left, top;            // top: the pixel row of the sprite's top edge
            public bool mirrored;
            public Color tint = new Color(1, 1, 1, 1);
            public int firstColumn, lastColumn = kCell - 1;   // of the cell, as drawn
        }

        static Placed[] Layout()
        {
            return new[] {
                new Placed { cell = 0, left = 3, top = kTargetHeight - 5, mirrored = true },
                new Placed { cell = 1, left = kTargetWidth - 4 - kCell, top = kTargetHeight - 6, tint = kTint },
                new Placed { cell = 2, left = 5, top = 7 + kCell, lastColumn = kCell / 2 - 1 },
                new Placed { cell = 3, left = kTargetWidth - 2 - kCell, top = 3 + kCell, firstColumn = 4, lastColumn = 11 },
            };
        }

        // What the pixel (x, y) (row y from the bottom) of the target shows.
        static byte[] ExpectedPixel(Placed[] layout, int x, int y)
        {
            foreach (Placed p in layout)
            {
                int column = x - p.left, row = p.top - 1 - y;
                if (column < 0 || column >= kCell || row < 0 || row >= kCell)
                    continue;
                int i = p.mirrored ? kCell - 1 - column : column;
                if (i < p.firstColumn || i > p.lastColumn)
                    continue;
                byte[] texel = CellTexel(p.cell, i, row);
                return new byte[] { Tinted(texel[0], p.tint.r), Tinted(texel[1], p.tint.g), Tinted(texel[2], p.tint.b), 255 };
            }
            return kBackground;
        }

        static byte Tinted(byte value, float tint) { return (byte)Math.Round(value * tint); }

        static PixelRegionSprite Place(Stage stage, Camera camera, Material material, string name, int cell,
                                       ScreenAnchor.ANCHOR_HORIZONTAL horizontal, ScreenAnchor.ANCHOR_VERTICAL vertical,
                                       Vector3 screenPosition, SpriteRoot.QUAD_ANCHOR quadAnchor)
        {
            GameObject holder = stage.Made(name);
            ScreenAnchor anchor = holder.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
            anchor.relation.horizontal = horizontal;
            anchor.relation.vertical = vertical;
            anchor.screenPosition = screenPosition;
            PixelRegionSprite sprite = holder.AddComponent(typeof(PixelRegionSprite)) as PixelRegionSprite;
            sprite.anchor = quadAnchor;
            sprite.pixelPerfect = true;
            sprite.renderCamera = camera;
            sprite.Configure(kCell, kCell, new Vector2(kCells[cell, 0], kCells[cell, 1]), new Vector2(kCell, kCell), material);
            return sprite;
        }

        // The atlas written as a PNG and loaded with LoadImage, on the sprites' shader.
        internal static Material AtlasMaterial(Stage stage)
        {
            byte[] png = Native.EncodeTestPNG(AtlasTexels(), kAtlas, kAtlas);
            Assert.True(png != null, "the atlas PNG was written");
            Texture2D atlas = stage.Keep(new Texture2D(2, 2));
            Assert.True(atlas.LoadImage(png), "LoadImage takes the atlas");
            Assert.Equal(kAtlas, atlas.width, "64 wide");
            atlas.filterMode = SpriteHarness.kPointFilter;
            atlas.wrapMode = SpriteHarness.kClampWrap;
            return stage.Keep(SpriteHarness.SpriteMaterial(atlas));
        }

        // The 320 x 480 viewport at the bottom-left of the frame, one world unit a pixel, world x
        // and y the pixel coordinates.
        internal static Camera TargetCamera(Stage stage)
        {
            GameObject cameraHolder = stage.Made("Sprite camera");
            cameraHolder.transform.position = new Vector3(kTargetWidth / 2f, kTargetHeight / 2f, -10);
            Camera camera = cameraHolder.AddComponent(typeof(Camera)) as Camera;
            float screenWidth = camera.pixelWidth, screenHeight = camera.pixelHeight;
            Native.SetCameraViewport(camera, 0, 0, kTargetWidth / screenWidth, kTargetHeight / screenHeight);
            Assert.Near(kTargetWidth, camera.pixelWidth, 1e-3, "a 320-pixel-wide target");
            Assert.Near(kTargetHeight, camera.pixelHeight, 1e-3, "480 high");
            camera.nearClipPlane = 1;
            camera.farClipPlane = 100;
            camera.orthographic = true;
            camera.orthographicSize = kTargetHeight / 2f;
            camera.ResetAspect();
            return camera;
        }

        // Compares the target with the expected picture: the first differing pixel, or null.
        internal static string Compare(Func<int, int, byte[]> expected)
        {
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            Assert.True(frame != null && width >= kTargetWidth && height >= kTargetHeight, "a frame was read back");
            int wrong = 0;
            string first = null;
            for (int y = 0; y < kTargetHeight; ++y)
                for (int x = 0; x < kTargetWidth; ++x)
                {
                    int at = (y * width + x) * 4;
                    byte[] e = expected(x, y);
                    for (int c = 0; c < 4; ++c)
                        if (Math.Abs(frame[at + c] - e[c]) > 1)
                        {
                            if (first == null)
                                first = "(" + x + ", " + y + ") is " + frame[at] + " " + frame[at + 1] + " " + frame[at + 2] + " " + frame[at + 3] +
                                        ", expected " + e[0] + " " + e[1] + " " + e[2] + " " + e[3];
                            ++wrong;
                            break;
                        }
                }
            return wrong == 0 ? null : wrong + " pixels differ; the first: " + first;
        }

        // Twelve sprites in a grid of 3 x 4, their top-left corners at (20 + 40 c, 460 - 50 r):
        // batched on the left half, their own-mesh twins 160 pixels to the right. Sprite k shows
        // cell k mod 4; a sprite moved down by `drop` rows, or left out, shows so.
        static byte[] TwinPixel(int x, int y, int[] drop, bool[] shown)
        {
            int half = x >= kTargetWidth / 2 ? 1 : 0, local = x - half * (kTargetWidth / 2);
            for (int k = 0; k < 12; ++k)
            {
                if (!shown[k])
                    continue;
                int left = 20 + 40 * (k % 3), top = 460 - 50 * (k / 3) - drop[k];
                int column = local - left, row = top - 1 - y;
                if (column < 0 || column >= kCell || row < 0 || row >= kCell)
                    continue;
                return CellTexel(k % 4, column, row);
            }
            return kBackground;
        }

        internal static PixelRegionSprite Configured(PixelRegionSprite sprite, Camera camera, int k, Material material)
        {
            sprite.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
            sprite.pixelPerfect = true;
            sprite.renderCamera = camera;
            sprite.Configure(kCell, kCell, new Vector2(kCells[k % 4, 0], kCells[k % 4, 1]), new Vector2(kCell, kCell), material);
            return sprite;
        }

        [CorvaTest]
        public static IEnumerator BatchedSpritesDrawLikeTheirOwnMeshTwinsInOneCall()
        {
            Stage stage = new Stage();
            try
            {
                Material material = AtlasMaterial(stage);
                Camera camera = TargetCamera(stage);
                SpriteBatcher batcher = BatcherTests.BatcherTests.Batcher(stage, "Twin batcher", material, 10);
                PixelRegionSprite[] batched = new PixelRegionSprite[12], own = new PixelRegionSprite[12];
                for (int k = 0; k < 12; ++k)
                {
                    Vector3 at = new Vector3(20 + 40 * (k % 3), 460 - 50 * (k / 3), 0);
                    batched[k] = Configured(BatcherTests.BatcherTests.Batched(stage, batcher, "Batched " + k, at, 0), camera, k, material);
                }
                int[] drop = new int[12];
                bool[] shown = new bool[12];
                for (int k = 0; k < 12; ++k)
                    shown[k] = true;
                yield return 1;
                int calls, triangles;
                Native.DeviceDrawCounts(out calls, out triangles);
                Assert.Equal(1, calls, "twelve batched sprites: one draw call");
                Assert.Equal(2 * batcher.SlotCount, triangles, "of two triangles a slot");
                Func<int, int, byte[]> leftOnly = (x, y) => x < kTargetWidth / 2 ? TwinPixel(x, y, drop, shown) : kBackground;
                string differs = Compare(leftOnly);
                Assert.True(differs == null, "the batched half: " + differs);

                for (int k = 0; k < 12; ++k)
                {
                    Vector3 at = new Vector3(180 + 40 * (k % 3), 460 - 50 * (k / 3), 0);
                    own[k] = Configured(stage.Sprite("Own " + k, at), camera, k, material);
                }
                yield return 1;
                differs = Compare((x, y) => TwinPixel(x, y, drop, shown));
                Assert.True(differs == null, "both halves: " + differs);

                // Three sprites moved by their transforms alone: no vertices written.
                foreach (int k in new[] { 1, 5, 9 })
                {
                    drop[k] = 7;
                    batched[k].transform.position += new Vector3(0, -7, 0);
                    own[k].transform.position += new Vector3(0, -7, 0);
                }
                Assert.False(batcher.positionsDirty || batcher.rebuildAll, "moving the sprites' objects writes no vertices");
                yield return 1;
                differs = Compare((x, y) => TwinPixel(x, y, drop, shown));
                Assert.True(differs == null, "moved: " + differs);

                // Hidden, and removed: the background; the removed slot is taken again.
                batched[4].Hide(true);
                own[4].Hide(true);
                int removedSlot = ((BatchedSpriteQuad)batched[7].quad).slotIndex;
                batcher.RemoveSprite(batched[7]);
                own[7].Hide(true);
                shown[4] = shown[7] = false;
                yield return 1;
                differs = Compare((x, y) => TwinPixel(x, y, drop, shown));
                Assert.True(differs == null, "hidden and removed: " + differs);
                PixelRegionSprite again = BatcherTests.BatcherTests.Batched(stage, batcher, "Again", new Vector3(20 + 40, 460 - 100, 0), 0);
                Assert.Equal(removedSlot, ((BatchedSpriteQuad)again.quad).slotIndex, "the removed slot is reused");
                Configured(again, camera, 7, material);
                own[7].Hide(false);
                shown[7] = true;
                yield return 1;
                differs = Compare((x, y) => TwinPixel(x, y, drop, shown));
                Assert.True(differs == null, "the reused slot draws: " + differs);
            }
            finally { stage.Discard(); }
        }

        // The cell the pixel at (x, y) shows: the one whose texel (column, row) it has, or -1.
        static int CellAt(byte[] frame, int width, int x, int y, int column, int row)
        {
            int at = (y * width + x) * 4;
            for (int cell = 0; cell < 4; ++cell)
            {
                byte[] t = CellTexel(cell, column, row);
                if (Math.Abs(frame[at] - t[0]) <= 1 && Math.Abs(frame[at + 1] - t[1]) <= 1 && Math.Abs(frame[at + 2] - t[2]) <= 1)
                    return cell;
            }
            return -1;
        }

        // An animated region sprite playing the atlas's four cells as a looping grid at 10 frames a
        // second, with its own mesh and, beside it, batched: on the fake clock (1/60 s a frame) both
        // show the same cell in every frame, the cells come in turn, and each stays about 6 frames.
        [CorvaTest]
        public static IEnumerator AnAnimatedSpriteShowsItsCellsInTurnOwnMeshAndBatched()
        {
            Stage stage = new Stage();
            try
            {
                Material material = AtlasMaterial(stage);
                Camera camera = TargetCamera(stage);
                SpriteBatcher batcher = BatcherTests.BatcherTests.Batcher(stage, "Animated batcher", material, 2);
                AnimatedRegionSprite[] twins = new AnimatedRegionSprite[2];
                for (int t = 0; t < 2; ++t)
                {
                    GameObject holder = stage.Made(t == 0 ? "Animated own" : "Animated batched");
                    holder.transform.position = new Vector3(100 + 100 * t, 200, 0);
                    holder.SetActive(false);
                    AnimatedRegionSprite sprite = holder.AddComponent(typeof(AnimatedRegionSprite)) as AnimatedRegionSprite;
                    sprite.managed = t == 1;
                    sprite.manager = t == 1 ? batcher : null;
                    // The atlas's cells are 16 texels a side 32 apart, which no one grid spans: the
                    // frames are the four cells' rectangles, (column / 64, (64 - row - 1) / 64) and
                    // 16 / 64 a side, with no grid cells to build.
                    PixelGridAnimation grid = new PixelGridAnimation();
                    grid.name = "cells";
                    grid.framerate = 10;
                    grid.loopCycles = -1;
                    SPRITE_FRAME[] frames = new SPRITE_FRAME[4];
                    for (int c = 0; c < 4; ++c)
                    {
                        frames[c] = new SPRITE_FRAME(0f);
                        frames[c].texRect = new Rect(kCells[c, 0] / (float)kAtlas, (kAtlas - kCells[c, 1] - 1) / (float)kAtlas,
                                                     kCell / (float)kAtlas, kCell / (float)kAtlas);
                    }
                    grid.SetAnim(frames);
                    sprite.frameAnimations = new PixelGridAnimation[] { grid };
                    holder.SetActive(true);
                    sprite.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
                    sprite.pixelPerfect = true;
                    sprite.renderCamera = camera;
                    sprite.Configure(kCell, kCell, new Vector2(kCells[0, 0], kCells[0, 1]), new Vector2(kCell, kCell), material);
                    twins[t] = sprite;
                }
                yield return 1;
                foreach (AnimatedRegionSprite sprite in twins)
                    sprite.PlayAnim(0);
                List<int> cells = new List<int>();
                for (int frame = 0; frame < 32; ++frame)
                {
                    yield return 1;
                    int width, height;
                    byte[] pixels = Native.ReadLastFrame(out width, out height);
                    // The texel (8, 8) of the cell, 8 in from the sprite's top-left corner.
                    int own = CellAt(pixels, width, 100 + 8, 200 - 1 - 8, 8, 8);
                    int batched = CellAt(pixels, width, 200 + 8, 200 - 1 - 8, 8, 8);
                    Assert.True(own >= 0, "frame " + frame + ": the own-mesh sprite shows a cell");
                    Assert.Equal(own, batched, "frame " + frame + ": the batched twin shows the same cell");
                    cells.Add(own);
                }
                // Runs of one cell: every run but the first and the last is 6 frames long.
                List<string> runs = new List<string>();
                int start = 0;
                for (int i = 1; i <= cells.Count; ++i)
                    if (i == cells.Count || cells[i] != cells[start])
                    {
                        runs.Add(cells[start] + "x" + (i - start));
                        if (i < cells.Count)
                            Assert.Equal((cells[start] + 1) % 4, cells[i], "the next cell in turn after " + string.Join(" ", runs.ToArray()));
                        start = i;
                    }
                // A tenth of a second is 6 frames of 1/60 s; the ticker's steps are differences of
                // single-precision clock readings, so a run may end a frame early or late, but the
                // runs keep to 6 on average.
                int middle = 0, runFrames = 0;
                for (int r = 1; r < runs.Count - 1; ++r)
                {
                    int length = int.Parse(runs[r].Split('x')[1]);
                    Assert.True(length >= 5 && length <= 7, "about 6 frames a cell: " + string.Join(" ", runs.ToArray()));
                    ++middle;
                    runFrames += length;
                }
                Assert.True(middle >= 3, "the cells came round: " + string.Join(" ", runs.ToArray()));
                Assert.Near(6, (double)runFrames / middle, 0.5, "6 frames a cell on average: " + string.Join(" ", runs.ToArray()));
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator FourAnchoredSpritesDrawTheirCells()
        {
            Stage stage = new Stage();
            try
            {
                Material material = AtlasMaterial(stage);

                Camera camera = TargetCamera(stage);

                var h = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_LEFT; var hr = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_RIGHT;
                var top = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_TOP; var bottom = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_BOTTOM;
                PixelRegionSprite mirrored = Place(stage, camera, material, "Mirrored", 0, h, top, new Vector3(11, -5, 10), SpriteRoot.QUAD_ANCHOR.UPPER_CENTER);
                mirrored.SetWinding((int)SpriteRoot.VERTEX_WINDING.CCW);
                PixelRegionSprite tinted = Place(stage, camera, material, "Tinted", 1, hr, top, new Vector3(-4, -6, 10), SpriteRoot.QUAD_ANCHOR.UPPER_RIGHT);
                tinted.SetColor(kTint);
                PixelRegionSprite truncated = Place(stage, camera, material, "Truncated", 2, h, bottom, new Vector3(5, 7, 10), SpriteRoot.QUAD_ANCHOR.BOTTOM_LEFT);
                PixelRegionSprite clipped = Place(stage, camera, material, "Clipped", 3, hr, bottom, new Vector3(-2, 3, 10), SpriteRoot.QUAD_ANCHOR.BOTTOM_RIGHT);
                yield return 1;

                // Started: the sprites are pixel-perfect and placed; cut them now.
                Assert.Near(1, clipped.worldUnitsPerPixel, 1e-4, "one world unit per pixel");
                truncated.TruncateRight(0.5f);
                // World x of the clipped sprite's columns 4..11, the whole height and more.
                float left = kTargetWidth - 2 - kCell;
                clipped.SetClippingRect(new Rect3D(new Rect(left + 4, 0, 8, 40)));
                yield return 1;

                int width, height;
                byte[] frame = Native.ReadLastFrame(out width, out height);
                Assert.True(frame != null && width >= kTargetWidth && height >= kTargetHeight, "a frame was read back");
                Placed[] layout = Layout();
                int wrong = 0;
                string first = null;
                for (int y = 0; y < kTargetHeight; ++y)
                    for (int x = 0; x < kTargetWidth; ++x)
                    {
                        int at = (y * width + x) * 4;
                        byte[] expected = ExpectedPixel(layout, x, y);
                        bool border = true;
                        bool same = true;
                        for (int c = 0; c < 4; ++c)
                        {
                            if (Math.Abs(frame[at + c] - expected[c]) > 1)
                                same = false;
                            if (Math.Abs(frame[at + c] - kBorder[c]) > 1)
                                border = false;
                        }
                        if (border)
                            Assert.Fail("a border texel at (" + x + ", " + y + ")");
                        if (!same)
                        {
                            if (first == null)
                                first = "(" + x + ", " + y + ") is " + frame[at] + " " + frame[at + 1] + " " + frame[at + 2] + " " + frame[at + 3] +
                                        ", expected " + expected[0] + " " + expected[1] + " " + expected[2] + " " + expected[3];
                            ++wrong;
                        }
                    }
                Assert.True(wrong == 0, wrong + " pixels differ; the first: " + first);
                int calls, triangles;
                Native.DeviceDrawCounts(out calls, out triangles);
                // The four own meshes share the material: the renderers' dynamic batching draws
                // them in one call of two triangles each.
                Assert.Equal(8, triangles, "two triangles a sprite");
                Assert.Equal(1, calls, "one call for the four");
            }
            finally { stage.Discard(); }
        }
    }
}
