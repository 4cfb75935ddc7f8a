// The frame records and the 3-D rectangle: defaults, copies, the cached edge lengths and the
// axis-aligned box of a transformed rectangle, worked out here from the corners.
using System;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.FrameAndRectTests
{
    public static class FrameAndRectTests
    {
        static void IsDefault(SPRITE_FRAME f, string what)
        {
            Assert.Equal(new Rect(1, 1, 1, 1), f.texRect, what + ": the rectangle that marks no rectangle yet");
            Assert.Equal("0.5 0.5 -1 1 1 -1", f.sizeScale.x + " " + f.sizeScale.y + " " + f.topLeftCorner.x + " " + f.topLeftCorner.y +
                         " " + f.bottomRightCorner.x + " " + f.bottomRightCorner.y, what + ": scale and corners");
        }

        [CorvaTest]
        public static void FramesOfAnyArgumentAndHoldersStartAsTheDefaultFrame()
        {
            foreach (float argument in new float[] { 0f, 7f, -3.5f, float.NaN })
                IsDefault(new SPRITE_FRAME(argument), "made with " + argument);
            IsDefault(new SpriteFrameHolder().ToSpriteFrame(), "a new holder");
        }

        [CorvaTest]
        public static void HoldersAndFramesCopyAllFourFields()
        {
            SPRITE_FRAME f = new SPRITE_FRAME(0f);
            f.texRect = new Rect(0.25f, 0.5f, 0.125f, 0.0625f);
            f.sizeScale = new Vector2(2, 3);
            f.topLeftCorner = new Vector2(-4, 5);
            f.bottomRightCorner = new Vector2(6, -7);
            SpriteFrameHolder holder = new SpriteFrameHolder(f);
            SpriteFrameHolder copy = new SpriteFrameHolder(holder);
            foreach (SPRITE_FRAME back in new SPRITE_FRAME[] { holder.ToSpriteFrame(), new SPRITE_FRAME(copy) })
            {
                Assert.Equal(f.texRect, back.texRect, "rectangle");
                Assert.Equal("2 3 -4 5 6 -7", back.sizeScale.x + " " + back.sizeScale.y + " " + back.topLeftCorner.x + " " + back.topLeftCorner.y +
                             " " + back.bottomRightCorner.x + " " + back.bottomRightCorner.y, "scale and corners");
            }
        }

        [CorvaTest]
        public static void ARectangleFromARectHasItsCornersSizesAndRectBack()
        {
            Rect3D r = new Rect3D(new Rect(0, 0, 2, 1));
            SpriteHarness.Near(new Vector3(0, 1, 0), r.topLeft, "top left");
            SpriteHarness.Near(new Vector3(2, 1, 0), r.topRight, "top right");
            SpriteHarness.Near(new Vector3(0, 0, 0), r.bottomLeft, "bottom left");
            SpriteHarness.Near(new Vector3(2, 0, 0), r.bottomRight, "bottom right, derived");
            Assert.Equal(2f, r.Width, "width");
            Assert.Equal(1f, r.Height, "height");
            Assert.Equal(new Rect(0, 0, 2, 1), r.GetRect(), "the rect back");
        }

        // The corners of a parallelogram need not be axis-aligned: the fourth follows the other three.
        [CorvaTest]
        public static void ThreePointsSpanAParallelogram()
        {
            Rect3D r = new Rect3D(new Vector3(1, 4, 2), new Vector3(4, 8, 2), new Vector3(2, 3, 5));
            SpriteHarness.Near(new Vector3(5, 7, 5), r.bottomRight, "b + (c - a)");
            Assert.Near(5, r.Width, 1e-6, "3-4-5 top edge");
            Assert.Near(Math.Sqrt(1 + 1 + 9), r.Height, 1e-6, "left edge");
        }

        [CorvaTest]
        public static void MultFastResetsTheCachedSizes()
        {
            Rect3D r = new Rect3D(new Rect(0, 0, 2, 1));
            Assert.Equal(2f, r.Width, "width read once, cached");
            r.MultFast(Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(3, 3, 3)));
            Assert.Near(6, r.Width, 1e-6, "scaled three times: the cache was reset");
            Assert.Near(3, r.Height, 1e-6, "height likewise");
            SpriteHarness.Near(new Vector3(6, 0, 0), r.bottomRight, "every corner moved");
        }

        // A quarter turn about z takes (x, y) to (-y, x): the corners (0, 1), (2, 1), (0, 0) go to
        // (-1, 0), (-1, 2), (0, 0), whose box is (-1, 0)-(0, 2).
        [CorvaTest]
        public static void TheAxisAlignedBoxOfATurnedRectangle()
        {
            Matrix4x4 turn = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 0, 90), Vector3.one);
            Rect3D box = Rect3D.TransformAxisAligned(new Rect3D(new Rect(0, 0, 2, 1)), turn);
            SpriteHarness.Near(new Vector3(-1, 2, 0), box.topLeft, 1e-5, "top left");
            SpriteHarness.Near(new Vector3(0, 2, 0), box.topRight, 1e-5, "top right");
            SpriteHarness.Near(new Vector3(-1, 0, 0), box.bottomLeft, 1e-5, "bottom left");
            Rect rect = box.GetRect();
            SpriteHarness.Near(new Rect(-1, 0, 1, 2), rect, "the box as a rect");
        }

        // The box takes the depth of the first corner after the transform.
        [CorvaTest]
        public static void TheBoxLiesAtTheDepthOfItsFirstCorner()
        {
            Matrix4x4 move = Matrix4x4.TRS(new Vector3(0, 0, 4), Quaternion.identity, Vector3.one);
            Rect3D box = Rect3D.TransformAxisAligned(new Rect3D(new Vector3(0, 1, 1), new Vector3(2, 1, 9), new Vector3(0, 0, 3)), move);
            Assert.Near(5, box.topLeft.z, 1e-6, "top left z");
            Assert.Near(5, box.bottomLeft.z, 1e-6, "bottom left z");
        }
    }
}
