// Sprite text meshes with the fixture's font, one world unit a font pixel: the vertices, texture
// coordinates, colours and triangles of every slot as worked out here from the glyph table and
// the placement rules, for all nine anchors and three alignments, one line and several; the empty
// and the shrinking text; clipping on every side; a character the font lacks; the extents.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.TextMeshTests
{
    public static class TextMeshTests
    {
        internal sealed class Quad
        {
            public Vector3[] v = new Vector3[4];
            public Vector2[] uv = new Vector2[4];
            public bool collapsed;
        }

        internal static Rect UV(TextFixture.Glyph g)
        {
            return new Rect(g.x / 256f, 1f - g.y / 256f - g.h / 256f, g.w / 256f, g.h / 256f);
        }

        static Vector3 AnchorOffset(int anchor, float height, float width, float z)
        {
            int column = anchor % 3, row = anchor / 3;
            return new Vector3(column == 0 ? 0f : column == 1 ? -width / 2f : -width, row == 0 ? 0f : row == 1 ? height / 2f : height, z);
        }

        // Where each slot's quad goes: the block's corner from the anchor, each line's pen from the
        // alignment, the first glyph of a line at its pen (the pen then back by its x offset),
        // later glyphs at pen + advance + kerning + x offset, all raised by their y offsets.
        internal static Quad[] Expected(string display, int anchor, int alignment, float unit, float lineSpan, float characterSize, float z,
                                        out Vector3 topLeft, out Vector3 bottomRight, out float totalWidth)
        {
            string[] lines = display.Split('\n');
            Quad[] quads = new Quad[display.Length];
            int n = lines.Length;
            float[] widths = new float[n];
            float widest = 0f;
            for (int i = 0; i < n; ++i)
            {
                widths[i] = TextFixture.Width(lines[i]) * unit;
                widest = Math.Max(widest, widths[i]);
            }
            totalWidth = widest;
            float height = n == 1 ? TextFixture.kSize * unit : characterSize * n + (lineSpan - characterSize) * (n - 1);
            Vector3 pen = AnchorOffset(anchor, height, widest, z);
            topLeft = pen;
            bottomRight = new Vector3(pen.x + widest, pen.y - height, n == 1 ? 0f : z);
            int d = 0;
            foreach (string line in lines)
            {
                int i = Array.IndexOf(lines, line);
                float shift = alignment == 0 ? 0f : alignment == 1 ? (widest - widths[i]) / 2f : widest - widths[i];
                float x = pen.x + (n == 1 ? 0f : shift);
                TextFixture.Glyph previous = null;
                for (int j = 0; j < line.Length; ++j)
                {
                    TextFixture.Glyph g = TextFixture.Find(line[j]);
                    Quad q = new Quad();
                    quads[d + j] = q;
                    if (j > 0 && previous != null)
                        x += previous.advance * unit;
                    if (g == null)
                    {
                        q.collapsed = true;
                        previous = null;
                        continue;
                    }
                    float left;
                    if (j == 0)
                    {
                        left = x;
                        x -= g.xOffset * unit;
                    }
                    else
                    {
                        x += TextFixture.Kerning(line[j - 1], line[j]) * unit;
                        left = x + g.xOffset * unit;
                    }
                    float top = pen.y - g.yOffset * unit;
                    Rect uv = UV(g);
                    q.v[0] = new Vector3(left, top, z);
                    q.v[1] = new Vector3(left, top - g.h * unit, z);
                    q.v[2] = new Vector3(left + g.w * unit, top - g.h * unit, z);
                    q.v[3] = new Vector3(left + g.w * unit, top, z);
                    q.uv[0] = new Vector2(uv.x, uv.y + uv.height);
                    q.uv[1] = new Vector2(uv.x, uv.y);
                    q.uv[2] = new Vector2(uv.x + uv.width, uv.y);
                    q.uv[3] = new Vector2(uv.x + uv.width, uv.y + uv.height);
                    previous = g;
                }
                d += line.Length;
                if (d < display.Length)
                    quads[d] = new Quad { collapsed = true };
                d += 1;
                pen.y -= lineSpan;
            }
            return quads;
        }

        internal static void SlotsAre(SpriteText text, Quad[] quads, Color colour, string what)
        {
            Mesh mesh = text.mesh;
            Vector3[] vertices = mesh.vertices;
            Vector2[] uvs = mesh.uv;
            Color[] colours = mesh.colors;
            int[] triangles = mesh.triangles;
            Assert.Equal(4 * text.capacity, vertices.Length, what + ": four vertices a slot");
            Assert.Equal(6 * text.capacity, triangles.Length, what + ": six indices a slot");
            for (int k = 0; k < text.capacity; ++k)
            {
                int v = 4 * k;
                int[] order = { v, v + 3, v + 1, v + 3, v + 2, v + 1 };
                for (int t = 0; t < 6; ++t)
                    Assert.Equal(order[t], triangles[6 * k + t], what + ": slot " + k + " triangle entry " + t);
                Quad q = k < quads.Length ? quads[k] : null;
                for (int c = 0; c < 4; ++c)
                {
                    if (q == null || q.collapsed)
                    {
                        SpriteHarness.Near(Vector3.zero, vertices[v + c], what + ": slot " + k + " parked, vertex " + c);
                        continue;
                    }
                    SpriteHarness.Near(q.v[c], vertices[v + c], what + ": slot " + k + " vertex " + c);
                    SpriteHarness.Near(q.uv[c], uvs[v + c], what + ": slot " + k + " uv " + c);
                    // The mesh keeps its colours in bytes.
                    Assert.Near(colour.r, colours[v + c].r, 1.0 / 255, what + ": slot " + k + " colour r");
                    Assert.Near(colour.g, colours[v + c].g, 1.0 / 255, what + ": slot " + k + " colour g");
                    Assert.Near(colour.b, colours[v + c].b, 1.0 / 255, what + ": slot " + k + " colour b");
                    Assert.Near(colour.a, colours[v + c].a, 1.0 / 255, what + ": slot " + k + " colour a");
                }
            }
        }

        [CorvaTest]
        public static void EveryAnchorAndAlignmentOneLineAndSeveral()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Color tint = new Color(0.25f, 0.5f, 1f, 0.75f);
                SpriteText text = scene.Text("Anchored", t => { t.color = tint; t.offsetZ = -0.5f; t.lineSpacing = 1.25f; });
                text.SetText("A");
                Assert.Near(25, text.lineSpan, 1e-5, "line span: 1.25 of the 20-pixel line height");
                string[] texts = { "ABa", "AB\nCab\n\nW.", "bA\n" };
                foreach (string s in texts)
                    for (int anchor = 0; anchor < 9; ++anchor)
                        for (int alignment = 0; alignment < 3; ++alignment)
                        {
                            text.anchor = (SpriteText.Anchor)anchor;
                            text.alignment = (SpriteText.Alignment)alignment;
                            text.SetText(s);
                            string what = "\"" + s.Replace("\n", "\\n") + "\" anchor " + anchor + " alignment " + alignment;
                            Vector3 topLeft, bottomRight;
                            float totalWidth;
                            Quad[] quads = Expected(s, anchor, alignment, 1f, 25f, 16f, -0.5f, out topLeft, out bottomRight, out totalWidth);
                            SlotsAre(text, quads, tint, what);
                            Assert.Near(totalWidth, text.TotalWidth, 1e-5, what + ": total width");
                            SpriteHarness.Near(topLeft, text.TopLeft, what + ": top left");
                            SpriteHarness.Near(bottomRight, text.BottomRight, what + ": bottom right");
                        }
                // A one-line text at anchor 4 is centred and spans +h/2 to -h/2.
                text.anchor = SpriteText.Anchor.MIDDLE_CENTER;
                text.SetText("AB");
                float w = TextFixture.Width("AB");
                SpriteHarness.Near(new Vector3(-w / 2, 8, -0.5f), text.topLeft, "centred, half the 16-pixel height up");
                SpriteHarness.Near(new Vector3(w / 2, -8, 0), text.bottomRight, "and down");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void EmptyShrinkingAndMissingCharacters()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Color tint = new Color(0.5f, 0.5f, 0.5f, 1f);
                SpriteText text = scene.Text("Shrinking", t => { t.color = tint; t.removeUnsupportedCharacters = false; });
                text.SetText("ABCab");
                Assert.Equal(5, text.capacity, "five slots");
                // The first glyph starts at the pen: A's x offset is not applied, and the pen then
                // moves back by it before B (advance 11, kerning -1).
                Vector3[] v = text.mesh.vertices;
                SpriteHarness.Near(new Vector3(0, -2, 0), v[0], "A at the pen, lowered by its y offset");
                SpriteHarness.Near(new Vector3(-1 + 11 - 1 + 0, -2, 0), v[4], "B");

                text.SetText("AB");
                Assert.Equal(5, text.capacity, "a shorter text keeps the arrays");
                Assert.Equal(20, text.mesh.vertices.Length, "and the mesh its vertices");
                Vector3 tl, br;
                float total;
                SlotsAre(text, Expected("AB", 0, 0, 1, text.lineSpan, 16, 0, out tl, out br, out total), tint, "shrunk");

                // A character the font lacks: its slot is collapsed, not left as the last build had it.
                text.SetText("ABC");
                text.SetText("AcC");
                v = text.mesh.vertices;
                for (int c = 4; c < 8; ++c)
                    SpriteHarness.Near(Vector3.zero, v[c], "the slot of c, vertex " + (c - 4));
                SlotsAre(text, Expected("AcC", 0, 0, 1, text.lineSpan, 16, 0, out tl, out br, out total), tint, "with c");
                SpriteHarness.Near(new Vector3(-1 + 11 + 2, -4, 0), v[8], "C: c adds no advance");

                text.SetText("");
                Assert.Equal("", text.displayText, "empty");
                foreach (Vector3 p in text.mesh.vertices)
                    SpriteHarness.Near(Vector3.zero, p, "every vertex at the origin");
                foreach (Color c in text.mesh.colors)
                    Assert.True(Math.Abs(c.r - tint.r) < 1.0 / 255 && Math.Abs(c.b - tint.b) < 1.0 / 255 && c.a == tint.a, "in the base colour");
                SpriteHarness.Near(Vector3.zero, text.topLeft, "no extent");
                SpriteHarness.Near(Vector3.zero, text.bottomRight, "either way");
            }
            finally { scene.Discard(); }
        }

        static void QuadIs(SpriteText text, int slot, float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1, string what)
        {
            Vector3[] v = text.mesh.vertices;
            Vector2[] uv = text.mesh.uv;
            int k = 4 * slot;
            SpriteHarness.Near(new Vector3(x0, y0, 0), v[k], what + ": upper left");
            SpriteHarness.Near(new Vector3(x0, y1, 0), v[k + 1], what + ": lower left");
            SpriteHarness.Near(new Vector3(x1, y1, 0), v[k + 2], what + ": lower right");
            SpriteHarness.Near(new Vector3(x1, y0, 0), v[k + 3], what + ": upper right");
            SpriteHarness.Near(new Vector2(u0, v0), uv[k], what + ": upper left uv");
            SpriteHarness.Near(new Vector2(u0, v1), uv[k + 1], what + ": lower left uv");
            SpriteHarness.Near(new Vector2(u1, v1), uv[k + 2], what + ": lower right uv");
            SpriteHarness.Near(new Vector2(u1, v0), uv[k + 3], what + ": upper right uv");
        }

        static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

        [CorvaTest]
        public static void ClippingCutsEverySideInProportion()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Clipped", null);
                text.SetText("AB");
                // A: x 0..10, y -2..-14; B: x 9..18, y -2..-14.
                Rect a = UV(TextFixture.Find('A')), b = UV(TextFixture.Find('B'));
                float aL = a.x, aR = a.x + a.width, aT = a.y + a.height, aB = a.y;
                float bL = b.x, bR = b.x + b.width, bT = b.y + b.height, bB = b.y;

                text.SetClippingRect(new Rect3D(new Rect(5, -100, 100, 200)));
                QuadIs(text, 0, 5, 10, -2, -14, Lerp(aL, aR, 0.5f), aR, aT, aB, "left edge through A");
                QuadIs(text, 1, 9, 18, -2, -14, bL, bR, bT, bB, "B inside");
                SpriteHarness.Near(new Vector3(5, 0, 0), text.topLeft, "the extents are held to the rectangle");
                SpriteHarness.Near(new Vector3(0, 0, 0), text.unclippedTopLeft, "the unclipped ones are not");

                text.SetClippingRect(new Rect3D(new Rect(12, -100, 100, 200)));
                QuadIs(text, 0, 10, 10, -2, -14, aL, aR, aT, aB, "A wholly left: onto its right edge");
                QuadIs(text, 1, 12, 18, -2, -14, Lerp(bL, bR, 3f / 9f), bR, bT, bB, "left edge through B");

                text.SetClippingRect(new Rect3D(new Rect(-100, -100, 105, 200)));
                QuadIs(text, 0, 0, 5, -2, -14, aL, Lerp(aL, aR, 0.5f), aT, aB, "right edge through A");
                QuadIs(text, 1, 9, 9, -2, -14, bL, bR, bT, bB, "B wholly right: onto its left edge");
                SpriteHarness.Near(new Vector3(5, -16, 0), text.bottomRight, "the right extent held");

                text.SetClippingRect(new Rect3D(new Rect(-100, -100, 200, 95)));
                QuadIs(text, 0, 0, 10, -5, -14, aL, aR, Lerp(aT, aB, 3f / 12f), aB, "top edge through A");
                text.SetClippingRect(new Rect3D(new Rect(-100, -10, 200, 200)));
                QuadIs(text, 0, 0, 10, -2, -10, aL, aR, aT, Lerp(aT, aB, 8f / 12f), "bottom edge through A");
                text.SetClippingRect(new Rect3D(new Rect(-100, -100, 200, 80)));
                QuadIs(text, 0, 0, 10, -14, -14, aL, aR, aT, aB, "wholly above: onto its bottom edge");
                text.SetClippingRect(new Rect3D(new Rect(-100, 0, 200, 80)));
                QuadIs(text, 0, 0, 10, -2, -2, aL, aR, aT, aB, "wholly below: onto its top edge");

                // A glyph larger than the rectangle both ways is cut on all four sides.
                text.SetText("W");
                Rect w = UV(TextFixture.Find('W'));
                float wL = w.x, wR = w.x + w.width, wT = w.y + w.height, wB = w.y;
                text.SetClippingRect(new Rect3D(new Rect(5, -10, 10, 5)));
                // W: x 0..20, y -1..-15.
                QuadIs(text, 0, 5, 15, -5, -10, Lerp(wL, wR, 0.25f), Lerp(wL, wR, 0.75f), Lerp(wT, wB, 4f / 14f), Lerp(wT, wB, 9f / 14f), "W cut on every side");
                SpriteHarness.Near(new Vector3(5, -5, 0), text.topLeft, "top left held to the rectangle");
                SpriteHarness.Near(new Vector3(15, -10, 0), text.bottomRight, "bottom right too");

                text.Unclip();
                QuadIs(text, 0, 0, 20, -1, -15, wL, wR, wT, wB, "unclipped");
                text.ignoreClipping = true;
                text.SetClippingRect(new Rect3D(new Rect(5, -10, 10, 5)));
                Assert.False(text.Clipped, "ignored");
                QuadIs(text, 0, 0, 20, -1, -15, wL, wR, wT, wB, "still whole");
                text.ignoreClipping = false;
                text.Clipped = true;
                QuadIs(text, 0, 5, 15, -5, -10, Lerp(wL, wR, 0.25f), Lerp(wL, wR, 0.75f), Lerp(wT, wB, 4f / 14f), Lerp(wT, wB, 9f / 14f), "Clipped on: the stored rectangle");
                text.ignoreClipping = true;
                text.Unclip();
                text.Clipped = false;
                Assert.True(text.Clipped, "neither Unclip nor Clipped changes an ignoring text");
            }
            finally { scene.Discard(); }
        }

        // Counts what the text tells its owning control after each build.
        public class CountingSpriteControl : SpriteControlBase
        {
            public StateSpriteAnim[] states = new StateSpriteAnim[0];
            public int fits, edges;
            public override StateSpriteAnim[] States { get { return states; } set { states = value; } }
            public override void FitColliderToSprite() { ++fits; }
            public override void ComputeOuterEdges() { ++edges; }
        }

        public class CountingPlainControl : PlainControlBase
        {
            public int fits;
            public override void FitColliderToSprite() { ++fits; }
        }

        [CorvaTest]
        public static void TheOwnerIsToldOncePerBuild()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Owned", null);
                text.SetText("started");
                GameObject holder = scene.stage.Made("Control");
                CountingSpriteControl control = holder.AddComponent(typeof(CountingSpriteControl)) as CountingSpriteControl;
                text.Parent = control;
                text.SetText("AB");
                Assert.Equal(1, control.fits, "one collider fit");
                Assert.Equal(1, control.edges, "one edge recomputation");
                text.SetClippingRect(new Rect3D(new Rect(0, -10, 5, 5)));
                Assert.Equal(2, control.fits, "a second build, a second fit");
                Assert.Equal(2, control.edges, "and a second edge pass");
                control.colliderIncludesText = false;
                text.SetText("B");
                Assert.Equal(2, control.fits, "no fit when the collider leaves the text out");
                Assert.Equal(3, control.edges, "the edges still");

                CountingPlainControl plain = scene.stage.Made("Plain control").AddComponent(typeof(CountingPlainControl)) as CountingPlainControl;
                text.Parent = plain;
                text.SetText("A");
                Assert.Equal(1, plain.fits, "the plain control: one fit");
                plain.colliderIncludesText = false;
                text.SetText("AB");
                Assert.Equal(1, plain.fits, "none when its collider leaves the text out");
                Assert.Equal(3, control.edges, "the former owner hears nothing");
            }
            finally { scene.Discard(); }
        }
    }
}
