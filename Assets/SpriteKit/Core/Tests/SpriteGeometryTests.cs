// The sprite root's geometry as its own mesh holds it: corners for every anchor, plane and
// winding, truncation and clipping of each edge (a world rectangle through a turned, scaled
// sprite) with texture coordinates and clip factors, bleed, sizes from an orthographic and a
// perspective camera, and Copy. Expected values come from the tables and formulas of the
// sprite's geometry worked out here, never from the sprite's own results.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.SpriteGeometryTests
{
    public static class SpriteGeometryTests
    {
        static Vector3[] MeshVertices(SpriteRoot sprite)
        {
            Vector3[] vertices = sprite.GetVertices();
            Assert.True(vertices != null && vertices.Length == 4, "the sprite's mesh has four vertices");
            return vertices;
        }

        static Vector2[] MeshUVs(SpriteRoot sprite)
        {
            Vector2[] uvs = ((SpriteQuadMesh)sprite.quad).Mesh.uv;
            Assert.True(uvs != null && uvs.Length == 4, "the sprite's mesh has four texture coordinates");
            return uvs;
        }

        // The four vertices of the quad with these corners (relative to the offset) in a plane,
        // in the order top-left, bottom-left, bottom-right, top-right.
        static Vector3[] Expected(int plane, Vector3 o, float tx, float ty, float bx, float by)
        {
            switch (plane)
            {
                case 0:
                    return new[] { new Vector3(o.x + tx, o.y + ty, o.z), new Vector3(o.x + tx, o.y + by, o.z),
                                   new Vector3(o.x + bx, o.y + by, o.z), new Vector3(o.x + bx, o.y + ty, o.z) };
                case 1:
                    return new[] { new Vector3(o.x + tx, o.y, o.z + ty), new Vector3(o.x + tx, o.y, o.z + by),
                                   new Vector3(o.x + bx, o.y, o.z + by), new Vector3(o.x + bx, o.y, o.z + ty) };
                default:
                    return new[] { new Vector3(o.x, o.y + ty, o.z + tx), new Vector3(o.x, o.y + by, o.z + tx),
                                   new Vector3(o.x, o.y + by, o.z + bx), new Vector3(o.x, o.y + ty, o.z + bx) };
            }
        }

        static void ExpectVertices(Vector3[] expected, SpriteRoot sprite, string what)
        {
            Vector3[] actual = MeshVertices(sprite);
            for (int i = 0; i < 4; ++i)
                SpriteHarness.Near(expected[i], actual[i], 1e-5, what + ", vertex " + i);
        }

        static void ExpectUVs(Rect r, SpriteRoot sprite, string what)
        {
            Vector2[] uvs = MeshUVs(sprite);
            Vector2[] expected = { new Vector2(r.x, r.y + r.height), new Vector2(r.x, r.y),
                                   new Vector2(r.x + r.width, r.y), new Vector2(r.x + r.width, r.y + r.height) };
            for (int i = 0; i < 4; ++i)
                SpriteHarness.Near(expected[i], uvs[i], what + ", texture coordinate " + i);
        }

        // Corners as fractions of width and height for anchors 0-8, then the default frame's
        // (size x 0.5 x (-1, 1) and (1, -1)).
        static readonly float[,] kAnchorCorners = {
            { 0, 0, 1, -1 }, { -0.5f, 0, 0.5f, -1 }, { -1, 0, 0, -1 },
            { 0, 0.5f, 1, -0.5f }, { -0.5f, 0.5f, 0.5f, -0.5f }, { -1, 0.5f, 0, -0.5f },
            { 0, 1, 1, 0 }, { -0.5f, 1, 0.5f, 0 }, { -1, 1, 0, 0 },
            { -0.5f, 0.5f, 0.5f, -0.5f },
        };

        [CorvaTest]
        public static void VerticesForEveryAnchorPlaneAndWinding()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Corners", Vector3.zero);
                Vector3 o = new Vector3(0.5f, -0.25f, 0.75f);
                sprite.offset = o;
                const float W = 4, H = 2;
                for (int anchor = 0; anchor <= 9; ++anchor)
                    for (int plane = 0; plane <= 2; ++plane)
                        for (int winding = 0; winding <= 1; ++winding)
                        {
                            sprite.anchor = (SpriteRoot.QUAD_ANCHOR)anchor;
                            sprite.plane = (SpriteRoot.QUAD_PLANE)plane;
                            sprite.winding = (SpriteRoot.VERTEX_WINDING)winding;
                            sprite.SetSize(W, H);
                            float tx = kAnchorCorners[anchor, 0] * W, ty = kAnchorCorners[anchor, 1] * H;
                            float bx = kAnchorCorners[anchor, 2] * W, by = kAnchorCorners[anchor, 3] * H;
                            SpriteHarness.Near(new Vector3(tx + o.x, ty + o.y, o.z), sprite.unclippedTopLeft, "unclipped top left");
                            if (winding == 0)
                            {
                                tx = -tx;
                                bx = -bx;
                            }
                            ExpectVertices(Expected(plane, o, tx, ty, bx, by), sprite,
                                           "anchor " + anchor + ", plane " + plane + ", winding " + winding);
                        }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheDefaultFrameAndABottomRightAnchor()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Default frame", Vector3.zero);
                sprite.SetSize(2, 1);
                SpriteHarness.Near(new Vector3(-1, 0.5f, 0), sprite.topLeft, "default frame top left");
                SpriteHarness.Near(new Vector3(1, -0.5f, 0), sprite.bottomRight, "default frame bottom right");
                sprite.SetAnchor((int)SpriteRoot.QUAD_ANCHOR.BOTTOM_RIGHT);
                sprite.SetSize(4, 2);
                SpriteHarness.Near(new Vector3(-4, 2, 0), sprite.topLeft, "bottom right anchor, top left");
                SpriteHarness.Near(new Vector3(0, 0, 0), sprite.bottomRight, "bottom right anchor, bottom right");
                sprite.winding = SpriteRoot.VERTEX_WINDING.CCW;
                sprite.SetSize(4, 2);
                Assert.Equal("4 0", sprite.topLeft.x + " " + sprite.bottomRight.x, "CCW mirrors x");
            }
            finally { stage.Discard(); }
        }

        // A frame of its own: scale (0.25, 1), corners (-2, 0.5) and (2, -0.5) on a 4 x 2 quad give
        // (4 x 0.25 x -2, 2 x 1 x 0.5) = (-2, 1) and (2, -1).
        [CorvaTest]
        public static void AFramesScaleAndCornersPlaceTheQuad()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Frame corners", Vector3.zero);
                SPRITE_FRAME f = new SPRITE_FRAME(0f);
                f.texRect = new Rect(0, 0, 0.5f, 0.5f);
                f.sizeScale = new Vector2(0.25f, 1);
                f.topLeftCorner = new Vector2(-2, 0.5f);
                f.bottomRightCorner = new Vector2(2, -0.5f);
                sprite.SetFrame(f);
                sprite.SetSize(4, 2);
                ExpectVertices(Expected(0, Vector3.zero, -2, 1, 2, -1), sprite, "the frame's corners");
            }
            finally { stage.Discard(); }
        }

        // Out-of-range settings from a scene: the corners stay as they were and no plane is built.
        [CorvaTest]
        public static void AnchorsAndPlanesOutOfRangeChangeNothing()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Out of range", Vector3.zero);
                sprite.SetSize(2, 1);
                Vector3[] before = MeshVertices(sprite);
                sprite.anchor = (SpriteRoot.QUAD_ANCHOR)10;
                sprite.SetSize(6, 3);
                ExpectVertices(before, sprite, "anchor 10 keeps the corners");
                sprite.anchor = (SpriteRoot.QUAD_ANCHOR)(-1);
                sprite.SetSize(6, 3);
                ExpectVertices(before, sprite, "anchor -1 keeps the corners");
                sprite.anchor = SpriteRoot.QUAD_ANCHOR.FROM_FRAME;
                sprite.plane = (SpriteRoot.QUAD_PLANE)3;
                sprite.SetSize(8, 4);
                ExpectVertices(before, sprite, "plane 3 builds nothing");
                Assert.Equal(8f, sprite.width, "the size is stored all the same");
                sprite.plane = SpriteRoot.QUAD_PLANE.XY;
                sprite.winding = (SpriteRoot.VERTEX_WINDING)7;
                sprite.SetSize(2, 1);
                ExpectVertices(before, sprite, "winding 7 is not the mirrored one");
            }
            finally { stage.Discard(); }
        }

        // The frame rectangle (0.2, 0.3, 0.4, 0.5) on a 2 x 1 quad centred on the origin.
        static PixelRegionSprite Framed(Stage stage, string name)
        {
            PixelRegionSprite sprite = stage.Sprite(name, Vector3.zero);
            sprite.SetUVs(new Rect(0.2f, 0.3f, 0.4f, 0.5f));
            sprite.SetSize(2, 1);
            return sprite;
        }

        [CorvaTest]
        public static void TruncatingEachEdge()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Framed(stage, "Truncated");
                sprite.TruncateRight(0.25f);
                Assert.True(sprite.truncated, "truncated");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, -0.5f, -0.5f), sprite, "right: x -1 to -0.5 kept");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.1f, 0.5f), sprite, "right: the left quarter of the texture");
                sprite.TruncateLeft(0.25f);
                ExpectVertices(Expected(0, Vector3.zero, 0.5f, 0.5f, 1, -0.5f), sprite, "left: x 0.5 to 1 kept");
                ExpectUVs(new Rect(0.5f, 0.3f, 0.1f, 0.5f), sprite, "left: the right quarter");
                sprite.Untruncate();
                sprite.TruncateTop(0.4f);
                ExpectVertices(Expected(0, Vector3.zero, -1, -0.1f, 1, -0.5f), sprite, "top: 0.4 of the height from the bottom");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.4f, 0.2f), sprite, "top: the bottom 0.4 of the texture");
                sprite.TruncateBottom(0.4f);
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, 1, 0.1f), sprite, "bottom: 0.4 of the height from the top");
                ExpectUVs(new Rect(0.2f, 0.6f, 0.4f, 0.2f), sprite, "bottom: the top 0.4 of the texture");
                sprite.TruncateBottom(1);
                Assert.False(sprite.truncated, "every factor 1 again: no longer truncated");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.4f, 0.5f), sprite, "the whole frame again");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TruncationFactorsOutsideZeroToOneAreClamped()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Framed(stage, "Clamped");
                sprite.TruncateRight(2f);
                Assert.False(sprite.truncated, "2 is 1: nothing cut");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, 1, -0.5f), sprite, "the whole quad");
                sprite.TruncateRight(-3f);
                Assert.Equal(0f, sprite.truncBottomRight.x, "-3 is 0");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, -1, -0.5f), sprite, "nothing left of the width");
            }
            finally { stage.Discard(); }
        }

        // The sprite at (10, 20, 0), turned a quarter about z and scaled 2: a local point (x, y) is
        // the world point (10 - 2y, 20 + 2x). The world rectangle of a local box [x0, x1] x [y0, y1]
        // is then x from 10 - 2 y1 to 10 - 2 y0 and y from 20 + 2 x0 to 20 + 2 x1.
        static Rect3D WorldRectOfLocalBox(float x0, float y0, float x1, float y1)
        {
            return new Rect3D(new Rect(10 - 2 * y1, 20 + 2 * x0, 2 * (y1 - y0), 2 * (x1 - x0)));
        }

        static PixelRegionSprite Turned(Stage stage, string name)
        {
            PixelRegionSprite sprite = Framed(stage, name);
            sprite.transform.position = new Vector3(10, 20, 0);
            sprite.transform.rotation = Quaternion.Euler(0, 0, 90);
            sprite.transform.localScale = new Vector3(2, 2, 2);
            return sprite;
        }

        static void ExpectFactors(float left, float right, float top, float bottom, SpriteRoot sprite, string what)
        {
            Assert.Near(left, sprite.clipLeft, 1e-5, what + ": clipLeft");
            Assert.Near(right, sprite.clipRight, 1e-5, what + ": clipRight");
            Assert.Near(top, sprite.clipTop, 1e-5, what + ": clipTop");
            Assert.Near(bottom, sprite.clipBottom, 1e-5, what + ": clipBottom");
        }

        // The quad spans x -1..1, y -0.5..0.5 and shows u 0.2..0.6, v 0.3..0.8.
        [CorvaTest]
        public static void ClippingEachEdgeAgainstAWorldRectangle()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Turned(stage, "Clipped");
                sprite.SetClippingRect(WorldRectOfLocalBox(0, -5, 5, 5));
                Assert.True(sprite.clipped, "left: clipped");
                SpriteHarness.Near(new Rect(0, -5, 5, 10), sprite.localClipRect, "the local box");
                ExpectFactors(0.5f, 1, 1, 1, sprite, "left");
                ExpectVertices(Expected(0, Vector3.zero, 0, 0.5f, 1, -0.5f), sprite, "left: the left corner moves to 0");
                ExpectUVs(new Rect(0.4f, 0.3f, 0.2f, 0.5f), sprite, "left: the right half of the texture");

                sprite.SetClippingRect(WorldRectOfLocalBox(-5, -5, 0.5f, 5));
                ExpectFactors(1, 0.75f, 1, 1, sprite, "right");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, 0.5f, -0.5f), sprite, "right: to 0.5");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.3f, 0.5f), sprite, "right: three quarters from the left");

                sprite.SetClippingRect(WorldRectOfLocalBox(-5, -5, 5, 0.25f));
                ExpectFactors(1, 1, 0.75f, 1, sprite, "top");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.25f, 1, -0.5f), sprite, "top: down to 0.25");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.4f, 0.375f), sprite, "top: three quarters from the bottom");

                sprite.SetClippingRect(WorldRectOfLocalBox(-5, -0.25f, 5, 5));
                ExpectFactors(1, 1, 1, 0.75f, sprite, "bottom");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, 1, -0.25f), sprite, "bottom: up to -0.25");
                ExpectUVs(new Rect(0.2f, 0.425f, 0.4f, 0.375f), sprite, "bottom: three quarters from the top");

                sprite.SetClippingRect(WorldRectOfLocalBox(2, -5, 5, 5));
                ExpectVertices(Expected(0, Vector3.zero, 2, 0.5f, 2, -0.5f), sprite, "wholly to the right: both x corners on its left edge");
                Assert.True(sprite.clipLeft <= 0f, "nothing left visible");

                sprite.SetClippingRect(WorldRectOfLocalBox(-5, -5, 5, 5));
                ExpectFactors(1, 1, 1, 1, sprite, "covering");
                Assert.False(sprite.clipped, "a covering rectangle turns clipping off");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.4f, 0.5f), sprite, "covering: the whole frame");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ClippedOnAndOffAndIgnored()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Turned(stage, "Switched");
                sprite.SetClippingRect(WorldRectOfLocalBox(0, -5, 5, 5));
                sprite.Clipped = true;
                Assert.True(sprite.Clipped, "set on while clipped: still clipped");
                ExpectFactors(0.5f, 1, 1, 1, sprite, "still cut");
                sprite.Clipped = false;
                Assert.False(sprite.clipped, "off");
                ExpectFactors(1, 1, 1, 1, sprite, "the factors reset");
                ExpectVertices(Expected(0, Vector3.zero, -1, 0.5f, 1, -0.5f), sprite, "the whole quad again");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.4f, 0.5f), sprite, "the whole frame again");
                sprite.ignoreClipping = true;
                sprite.SetClippingRect(WorldRectOfLocalBox(0, -5, 5, 5));
                Assert.False(sprite.clipped, "ignored");
            }
            finally { stage.Discard(); }
        }

        // A mirrored sprite clipped by the local box x 0..5 draws only inside it: its vertices lie
        // at x 1 and 0, and the texture there runs from u 0.2 at x 1 to 0.4 at x 0, the part the
        // mirrored sprite shows at those places.
        [CorvaTest]
        public static void AMirroredSpriteIsClippedWhereItIsDrawn()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Turned(stage, "Mirrored");
                sprite.winding = SpriteRoot.VERTEX_WINDING.CCW;
                sprite.SetSize(2, 1);
                sprite.SetClippingRect(WorldRectOfLocalBox(0, -5, 5, 5));
                ExpectVertices(Expected(0, Vector3.zero, 1, 0.5f, 0, -0.5f), sprite, "inside the rectangle");
                ExpectUVs(new Rect(0.2f, 0.3f, 0.2f, 0.5f), sprite, "the texture drawn there");
            }
            finally { stage.Discard(); }
        }

        // 2 x 1 texels on a 100 x 50 texture: (0.02, 0.02) in texture units on every edge.
        [CorvaTest]
        public static void BleedMovesEveryEdgeInByOneBleedAlsoWhenClippedOrTruncated()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = Turned(stage, "Bleed");
                sprite.SetTexturePixelSize(100, 50);
                sprite.uvRect = sprite.frame.texRect;
                sprite.SetBleed(2, 1);
                SpriteHarness.Near(new Vector2(0.02f, 0.02f), sprite.bleedUV, "bleed in texture units");
                SpriteHarness.Near(new Vector2(-0.04f, -0.04f), sprite.bleedUVSize, "its size change");
                Rect inset = new Rect(0.22f, 0.32f, 0.36f, 0.46f);
                ExpectUVs(inset, sprite, "the frame moved in by the bleed");
                sprite.SetClippingRect(WorldRectOfLocalBox(-5, -5, 5, 5));
                ExpectUVs(inset, sprite, "a rectangle that cuts nothing shows the same texture");
                sprite.SetClippingRect(WorldRectOfLocalBox(0, -5, 5, 5));
                // The inset rectangle u 0.22..0.58, cut to its right half.
                ExpectUVs(new Rect(0.4f, 0.32f, 0.18f, 0.46f), sprite, "clipped, inside the inset");
                sprite.Unclip();
                sprite.TruncateRight(0.5f);
                // From the inset left edge to half the frame less one bleed.
                ExpectUVs(new Rect(0.22f, 0.32f, 0.16f, 0.46f), sprite, "truncated");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void SizesWithoutAQuadTexturesAndConversions()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Sizes", Vector3.zero);
                sprite.SetTexturePixelSize(256, 256);
                SpriteHarness.Near(new Vector2(0, 255f / 256f), sprite.PixelCoordToUVCoord(0, 0), "texel rows count from the top");
                SpriteHarness.Near(new Vector2(0.25f, 0.5f), sprite.PixelSpaceToUVSpace(64, 128), "sizes");
                sprite.SetUVs(new Rect(0, 0, 0.5f, 0.5f));
                sprite.SetSize(128, 64);
                SpriteHarness.Near(new Vector2(256, 128), sprite.sizePerUV, "size per texture unit");
                sprite.SetTexturePixelSize(512, 256);
                SpriteHarness.Near(new Vector2(512, 128), sprite.sizePerUV, "a texel keeps its size: x doubles");

                // A texel of a texture 0 wide has no size; after it the old dimension is 0, and the
                // factor stays as it is.
                sprite.SetTexturePixelSize(0, 256);
                SpriteHarness.Near(Vector2.zero, sprite.PixelCoordToUVCoord(3, 4), "a texture 0 wide converts to zero");
                SpriteHarness.Near(Vector2.zero, sprite.PixelSpaceToUVSpace(3, 4), "sizes too");
                SpriteHarness.Near(new Vector2(0, 128), sprite.sizePerUV, "scaled to a width of 0");
                sprite.SetTexturePixelSize(256, 256);
                SpriteHarness.Near(new Vector2(0, 128), sprite.sizePerUV, "unchanged after a zero dimension");

                sprite.Managed = true;
                Assert.True(sprite.quad == null, "a managed sprite has no own quad");
                sprite.SetSize(3, 3);
                Assert.Equal(128f, sprite.width, "SetSize without a quad stores nothing");
            }
            finally { stage.Discard(); }
        }

        // A frame 0.5 x 0.25 of a 512-texel texture: width = world units per pixel x 0.5 x 512.
        static IEnumerator PixelPerfectUnder(Camera camera, double unitsPerPixel, Stage stage)
        {
            PixelRegionSprite sprite = stage.Sprite("Pixel perfect", Vector3.zero);
            sprite.renderCamera = camera;
            sprite.SetTexturePixelSize(512, 512);
            sprite.SetUVs(new Rect(0, 0, 0.5f, 0.25f));
            sprite.pixelPerfect = true;
            yield return 1;
            Assert.True(sprite.started, "started");
            Assert.Near(unitsPerPixel, sprite.worldUnitsPerPixel, unitsPerPixel * 1e-4, "world units per pixel");
            Assert.Near(unitsPerPixel * 256, sprite.width, unitsPerPixel * 256 * 1e-4, "width");
            Assert.Near(unitsPerPixel * 128, sprite.height, unitsPerPixel * 128 * 1e-4, "height");
            Vector3[] v = MeshVertices(sprite);
            Assert.Near(unitsPerPixel * 256, v[2].x - v[0].x, unitsPerPixel * 256 * 1e-4, "the mesh is that wide");
            Vector2 screen = sprite.GetScreenSize();
            Assert.Near(256, screen.x, 0.05, "256 pixels on the screen");
            Assert.Near(128, screen.y, 0.05, "128 pixels high");
        }

        [CorvaTest]
        public static IEnumerator PixelPerfectUnderAnOrthographicCamera()
        {
            Stage stage = new Stage();
            try
            {
                // Half height = half the pixel height: one world unit per pixel.
                Camera probe = stage.Camera("Probe", new Vector3(0, 0, -10), 0f);
                float pixelHeight = probe.pixelHeight;
                Camera camera = stage.Camera("Orthographic", new Vector3(0, 0, -10), pixelHeight / 2);
                IEnumerator run = PixelPerfectUnder(camera, 1.0, stage);
                while (run.MoveNext())
                    yield return run.Current;
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator PixelPerfectUnderAPerspectiveCamera()
        {
            Stage stage = new Stage();
            try
            {
                // 10 in front with a 60-degree view: the pixel height covers 2 x 10 x tan 30 units.
                Camera camera = stage.Camera("Perspective", new Vector3(0, 0, -10), 0f);
                double unitsPerPixel = 2 * 10 * Math.Tan(Math.PI / 6) / camera.pixelHeight;
                IEnumerator run = PixelPerfectUnder(camera, unitsPerPixel, stage);
                while (run.MoveNext())
                    yield return run.Current;
            }
            finally { stage.Discard(); }
        }

        // The base copy takes the listed settings; the pixel-region sprite then takes the region,
        // computes its rectangle on its own texture, insets it by the source's bleed and, with
        // neither automatic size on, takes the source's size.
        [CorvaTest]
        public static void CopyTakesTheListedSettingsAndTheRegion()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite source = Framed(stage, "Source");
                PixelRegionSprite copy = stage.Sprite("Copy", Vector3.zero);
                copy.SetTexturePixelSize(256, 256);
                source.regionCorner = new Vector2(0, 255);
                source.regionSize = new Vector2(64, 32);
                source.plane = SpriteRoot.QUAD_PLANE.XZ;
                source.winding = SpriteRoot.VERTEX_WINDING.CCW;
                source.offset = new Vector3(1, 2, 3);
                source.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
                source.bleedPixels = new Vector2(1, 2);
                source.ignoreClipping = true;
                source.frameScale = new Vector2(2, 3);
                source.frameTopLeft = new Vector2(-4, 5);
                source.frameBottomRight = new Vector2(6, -7);
                source.width = 8;
                source.height = 9;
                source.drawLayer = 4;
                source.SetColor(new Color(0.2f, 0.4f, 0.6f, 0.8f));
                source.persistent = true;
                source.hideAtStart = true;
                source.TruncateLeft(0.5f);
                copy.Copy(source);
                Assert.Equal("XZ CCW (1.0, 2.0, 3.0) UPPER_LEFT", copy.plane + " " + copy.winding + " " + copy.offset + " " + copy.anchor, "plane, winding, offset, anchor");
                Assert.Equal(new Vector2(1, 2), copy.bleedPixels, "bleed");
                Assert.True(copy.ignoreClipping, "ignoring clipping");
                // Copied, then taken again from the copy's own frame when the bleed rewrites the
                // texture coordinates.
                Assert.Equal("0.5 0.5 -1 1 1 -1", copy.frameScale.x + " " + copy.frameScale.y + " " + copy.frameTopLeft.x + " " + copy.frameTopLeft.y +
                             " " + copy.frameBottomRight.x + " " + copy.frameBottomRight.y, "the frame's scale and corners");
                Assert.Equal("8 9 4", copy.width + " " + copy.height + " " + copy.drawLayer, "size and draw layer");
                Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 0.8f), copy.color, "colour");
                Color[] colors = ((SpriteQuadMesh)copy.quad).Mesh.colors;
                Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 0.8f), colors[3], "the colour reached the mesh");
                Assert.False(copy.persistent || copy.hideAtStart || copy.truncated, "persistence, hiding and truncation are not copied");
                Assert.Equal(new Vector2(64, 32), copy.regionSize, "the region");
                // (0, 255) and 64 x 32 on 256 x 256 is (0, 0, 0.25, 0.125), inset by 1 and 2 texels.
                SpriteHarness.Near(new Rect(1f / 256, 2f / 256, 0.25f - 2f / 256, 0.125f - 4f / 256), copy.uvRect, "the region's rectangle with the bleed");
                ExpectUVs(copy.uvRect, copy, "on the mesh");
                // UPPER_LEFT 8 x 9 mirrored: corners (0, 0) and (-8, -9), in the XZ plane about (1, 2, 3).
                ExpectVertices(Expected(1, new Vector3(1, 2, 3), 0, 0, -8, -9), copy, "the source's size, built");

                source.autoResize = true;
                source.pixelPerfect = true;
                copy.Copy(source);
                Assert.True(copy.autoResize && copy.pixelPerfect, "the automatic sizes are copied");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheCentrePointAndTheVertexCorners()
        {
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite sprite = stage.Sprite("Centre", Vector3.zero);
                sprite.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_LEFT;
                sprite.offset = new Vector3(1, 1, 2);
                sprite.SetSize(4, 2);
                SpriteHarness.Near(new Vector3(3, 0, 2), sprite.GetCenterPoint(), "halfway between the first and third vertex");
                SpriteHarness.Near(new Vector3(1, 1, 2), sprite.GetVertexTopLeft(), "first vertex");
                SpriteHarness.Near(new Vector3(5, -1, 2), sprite.GetVertexBottomRight(), "third vertex");
            }
            finally { stage.Discard(); }
        }
    }
}
