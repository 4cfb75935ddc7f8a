// Screen anchors under an orthographic and a perspective camera looking along +z, with positions
// worked out here from the camera's own parameters (position, 60-degree view or half height,
// pixel size): every relation pair, the defaults, depth kept, chains and their loops, a missing
// camera, and the edit watch refusing a loop.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.ScreenAnchorTests
{
    // Records the objects in the order their anchors placed them.
    public class PlacementRecorder : MonoBehaviour
    {
        public static readonly List<string> order = new List<string>();
        public void OnScreenAnchorPlaced(ScreenAnchor anchor) { order.Add(name); }
    }

    // The camera's mapping between world and screen, from its parameters.
    sealed class View
    {
        readonly Vector3 m_Position;
        readonly double m_HalfHeight;   // at unit distance (perspective) or in all (orthographic)
        readonly bool m_Orthographic;
        public readonly double width, height;

        public View(Camera camera, Vector3 position, float orthographicSize)
        {
            m_Position = position;
            m_Orthographic = orthographicSize > 0;
            m_HalfHeight = m_Orthographic ? orthographicSize : Math.Tan(Math.PI / 6);
            width = camera.pixelWidth;
            height = camera.pixelHeight;
        }

        double Half(double depth) { return m_Orthographic ? m_HalfHeight : m_HalfHeight * depth; }

        public Vector3 ToWorld(double sx, double sy, double depth)
        {
            double aspect = width / height;
            return new Vector3((float)(m_Position.x + (2 * sx / width - 1) * Half(depth) * aspect),
                               (float)(m_Position.y + (2 * sy / height - 1) * Half(depth)), (float)(m_Position.z + depth));
        }

        public double ScreenX(Vector3 world)
        {
            double depth = world.z - m_Position.z, aspect = width / height;
            return width / 2 * (1 + (world.x - m_Position.x) / (Half(depth) * aspect));
        }

        public double ScreenY(Vector3 world)
        {
            double depth = world.z - m_Position.z;
            return height / 2 * (1 + (world.y - m_Position.y) / Half(depth));
        }
    }

    public static class ScreenAnchorTests
    {
        static readonly Vector3 kCameraAt = new Vector3(1, 2, -10);

        static ScreenAnchor Anchor(Stage stage, string name, Vector3 position)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = position;
            ScreenAnchor anchor = holder.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
            Assert.True(anchor != null && anchor.started, "the anchor started at wake-up");
            return anchor;
        }

        static void EveryRelationPair(float orthographicSize)
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Anchor camera", kCameraAt, orthographicSize);
                View view = new View(camera, kCameraAt, orthographicSize);
                Vector3 start = new Vector3(3, -4, 5), other = new Vector3(-2, 1, 8);
                GameObject target = stage.Made("Relative to");
                target.transform.position = other;
                ScreenAnchor anchor = Anchor(stage, "Anchored", start);
                anchor.relativeTo = target.transform;
                anchor.screenPosition = new Vector3(12, -30, 7);
                anchor.worldOffset = new Vector3(0.5f, 0.25f, -1);
                for (int h = 0; h <= 4; ++h)
                    for (int v = 0; v <= 4; ++v)
                    {
                        anchor.transform.position = start;
                        anchor.relation.horizontal = (ScreenAnchor.ANCHOR_HORIZONTAL)h;
                        anchor.relation.vertical = (ScreenAnchor.ANCHOR_VERTICAL)v;
                        anchor.UseCamera(camera);
                        double[] xs = { view.ScreenX(start), 12, view.width + 12, view.width / 2 + 12, view.ScreenX(other) + 12 };
                        double[] ys = { view.ScreenY(start), view.height - 30, -30, view.height / 2 - 30, view.ScreenY(other) - 30 };
                        Vector3 expected = view.ToWorld(xs[h], ys[v], 7) + anchor.worldOffset;
                        SpriteHarness.Near(expected, anchor.transform.position, 2e-3, "horizontal " + h + ", vertical " + v);
                    }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void EveryRelationPairUnderAnOrthographicCamera() { EveryRelationPair(6); }

        [CorvaTest]
        public static void EveryRelationPairUnderAPerspectiveCamera() { EveryRelationPair(0); }

        [CorvaTest]
        public static void AFreshAnchorSitsOneUnitInFrontAtTheTopLeft()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                View view = new View(camera, kCameraAt, 0);
                ScreenAnchor anchor = Anchor(stage, "Fresh", new Vector3(7, 7, 7));
                anchor.UseCamera(camera);
                SpriteHarness.Near(view.ToWorld(0, view.height, 1), anchor.transform.position, 1e-4, "top left, one unit in front");
                Assert.Near(kCameraAt.z + 1, anchor.transform.position.z, 1e-5, "one unit in front");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ObjectWithoutATargetKeepsTheScreenCoordinateAndRightEdgeOffsetsStayInside()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                View view = new View(camera, kCameraAt, 0);
                Vector3 start = new Vector3(3, 1, 4);
                ScreenAnchor anchor = Anchor(stage, "Edges", start);
                anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.OBJECT;
                anchor.screenPosition = new Vector3(-20, 0, 5);
                anchor.UseCamera(camera);
                Assert.Near(view.ScreenX(start), view.ScreenX(anchor.transform.position), 1e-2, "OBJECT without relativeTo: the same screen x");
                anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_RIGHT;
                anchor.Refresh();
                Assert.Near(view.width - 20, view.ScreenX(anchor.transform.position), 1e-2, "20 pixels inside the right edge");
                Assert.Near(view.width - 20, camera.WorldToScreenPoint(anchor.transform.position).x, 1e-2, "as the camera sees it");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void KeepingTheDepthMovesOnlyAcrossTheScreen()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                View view = new View(camera, kCameraAt, 0);
                ScreenAnchor anchor = Anchor(stage, "Depth kept", new Vector3(3, 1, 5));
                anchor.keepCurrentDepth = true;
                anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_CENTER;
                anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_BOTTOM;
                anchor.screenPosition = new Vector3(40, 60, 1);
                anchor.UseCamera(camera);
                Assert.Equal(5f, anchor.transform.position.z, "the world z is kept");
                Assert.Near(15, anchor.screenPosition.z, 1e-4, "the depth became the distance from the camera's plane");
                SpriteHarness.Near(view.ToWorld(view.width / 2 + 40, 60, 15), anchor.transform.position, 1e-3, "placed across the screen");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void AScreenPositionFromTheObjectsOwnPlaceLeavesItThere()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                ScreenAnchor anchor = Anchor(stage, "Round trip", Vector3.zero);
                anchor.UseCamera(camera);
                for (int h = 1; h <= 3; ++h)
                    for (int v = 1; v <= 3; ++v)
                    {
                        anchor.relation.horizontal = (ScreenAnchor.ANCHOR_HORIZONTAL)h;
                        anchor.relation.vertical = (ScreenAnchor.ANCHOR_VERTICAL)v;
                        Vector3 place = new Vector3(h - 2.5f, v * 0.75f, 6 + h);
                        anchor.transform.position = place;
                        anchor.SetScreenPositionFromWorld(place);
                        anchor.PlaceNow();
                        SpriteHarness.Near(place, anchor.transform.position, 1e-3, "relation " + h + ", " + v);
                    }
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void InAChainTheLastAnchorRefreshesFirst()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                ScreenAnchor[] chain = { Anchor(stage, "First", Vector3.zero), Anchor(stage, "Second", Vector3.one), Anchor(stage, "Third", Vector3.zero) };
                foreach (ScreenAnchor anchor in chain)
                {
                    anchor.gameObject.AddComponent(typeof(PlacementRecorder));
                    anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.OBJECT;
                    anchor.UseCamera(camera);
                }
                chain[0].relativeTo = chain[1].transform;
                chain[1].relativeTo = chain[2].transform;
                PlacementRecorder.order.Clear();
                chain[0].Refresh();
                Assert.Equal("Third Second First", string.Join(" ", PlacementRecorder.order.ToArray()), "placement order");
            }
            finally { stage.Discard(); }
        }

        // A loop through relativeTo that reaches run time (only the edit watch refuses one) stops at
        // the anchor already being refreshed, with one error naming both objects.
        [CorvaTest]
        public static void ALoopOfAnchorsStopsWithOneError()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                ScreenAnchor a = Anchor(stage, "Loop A", Vector3.zero), b = Anchor(stage, "Loop B", Vector3.zero);
                foreach (ScreenAnchor anchor in new[] { a, b })
                {
                    anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.OBJECT;
                    anchor.UseCamera(camera);
                }
                a.relativeTo = b.transform;
                b.relativeTo = a.transform;
                CapturedLog.Clear();
                a.Refresh();
                int naming = 0;
                foreach (string entry in CapturedLog.Entries())
                    if (entry.Contains("\"Loop A\"") && entry.Contains("\"Loop B\""))
                        ++naming;
                Assert.Equal(1, naming, "one error naming both");
                Assert.True(a.IsChainAcyclic() == false, "the chain is a loop");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void WithoutACameraEachPlacementLogsAndTheObjectStays()
        {
            Stage stage = new Stage();
            try
            {
                Assert.True(Camera.main == null, "no main camera in this test");
                ScreenAnchor anchor = Anchor(stage, "Camera-less", new Vector3(1, 2, 3));
                CapturedLog.Clear();
                anchor.PlaceNow();
                Assert.Equal(1, CapturedLog.CountContaining("\"Camera-less\""), "one error for the placement");
                anchor.SetScreenPosition(5, 5, 5);
                Assert.Equal(2, CapturedLog.CountContaining("\"Camera-less\""), "one more for the next");
                Assert.Equal(new Vector3(1, 2, 3), anchor.transform.position, "the object stays");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void ADisabledAnchorIgnoresCamerasAndStartTakesTheSpritesCamera()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                ScreenAnchor anchor = Anchor(stage, "Disabled", new Vector3(1, 2, 3));
                anchor.enabled = false;
                anchor.UseCamera(camera);
                Assert.True(anchor.viewCamera == null, "ignored while disabled");
                Assert.Equal(new Vector3(1, 2, 3), anchor.transform.position, "not placed");

                PixelRegionSprite sprite = stage.Sprite("Sprite first", Vector3.zero);
                sprite.renderCamera = camera;
                ScreenAnchor after = sprite.gameObject.AddComponent(typeof(ScreenAnchor)) as ScreenAnchor;
                Assert.True(after.viewCamera == camera, "the anchor's start takes the sprite's camera");
                Assert.True(after.relation != null && after.relation.owner == after, "and makes its own relation");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheEditWatchRefusesALoop()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Camera", kCameraAt, 0);
                ScreenAnchor a = Anchor(stage, "Watched A", Vector3.zero), b = Anchor(stage, "Watched B", Vector3.zero);
                a.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.OBJECT;
                b.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.OBJECT;
                a.UseCamera(camera);
                b.UseCamera(camera);
                a.relativeTo = b.transform;
                b.relativeTo = a.transform;
                SpriteKitPlayMode.IsPlaying = false;
                CapturedLog.Clear();
                a.WatchForEdits();
                Assert.True(a.relativeTo == null, "the reference that closes the loop is cleared");
                Assert.Equal(1, CapturedLog.CountContaining("\"Watched A\""), "one error naming the anchor");
                b.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_TOP;
                b.WatchForEdits();
                Assert.True(b.relativeTo == null, "no axis relative to an object: no reference");
            }
            finally { stage.Discard(); }
        }
    }
}
