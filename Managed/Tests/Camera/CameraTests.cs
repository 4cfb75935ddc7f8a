// Cameras of a running scene under the GL device, on the engine's own camera calls: the pixel
// sizes as floats, the matrices and the conversions against values worked out here from the
// camera's parameters (position, field of view 60 degrees, aspect, clip planes, orthographic
// size), the main camera and the camera list, the frame a camera with a part viewport clears, and
// the exceptions for a null and a destroyed camera.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.CameraTests
{
    public static class CameraTests
    {
        const double kTolerance = 1e-3;

        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        static void Near(double x, double y, double z, Vector3 actual, string what)
        {
            Assert.Near(x, actual.x, kTolerance, what + " x");
            Assert.Near(y, actual.y, kTolerance, what + " y");
            Assert.Near(z, actual.z, kTolerance, what + " z");
        }

        static Camera MakeCamera(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            Camera camera = (Camera)gameObject.AddComponent("Camera");
            Assert.True(camera != null, "the game object has a camera");
            return camera;
        }

        static void Discard(Camera camera)
        {
            CorvaEngine.Object.DestroyImmediate(camera.gameObject);
        }

        // Half of a 321-pixel-wide target is 160.5 pixels: the sizes are not whole pixel counts.
        [CorvaTest]
        public static void TheSizesOfAPartViewportAreFloats()
        {
            Camera camera = MakeCamera("sizes", V(0, 0, 0));
            RenderTexture target = Native.SetCameraTargetTexture(camera, 321, 200);
            Assert.True(target != null && camera.targetTexture == target, "the camera draws into the texture");
            Native.SetCameraViewport(camera, 0, 0, 0.5f, 1);
            Assert.Equal(160.5f, camera.pixelWidth, "pixel width");
            Assert.Equal(200f, camera.pixelHeight, "pixel height");
            Rect rect = camera.pixelRect;
            Assert.Equal("0 0 160.5 200", rect.x + " " + rect.y + " " + rect.width + " " + rect.height, "pixel rect");
            Native.SetCameraViewport(camera, 0.5f, 0.25f, 0.5f, 0.5f);
            rect = camera.pixelRect;
            Assert.Equal("160.5 50 160.5 100", rect.x + " " + rect.y + " " + rect.width + " " + rect.height, "the right half's middle");
            Discard(camera);
        }

        // A camera at (1, 2, 3) looking along +z at the whole 321 x 200 target, near 0.5, far 100.
        [CorvaTest]
        public static IEnumerator PerspectiveMatricesAndConversions()
        {
            Camera camera = MakeCamera("perspective", V(1, 2, 3));
            Native.SetCameraTargetTexture(camera, 321, 200);
            camera.near = 0.5f;
            camera.far = 100;
            Assert.Equal(0.5f, camera.nearClipPlane, "near is the near clip plane");
            Assert.Equal(100f, camera.farClipPlane, "far is the far clip plane");
            camera.ResetAspect();
            yield return 1;

            double aspect = 321.0 / 200.0, n = 0.5, f = 100;
            double focal = 1.0 / Math.Tan(30.0 * Math.PI / 180.0);
            Matrix4x4 view = camera.worldToCameraMatrix;
            float[] expectedView = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -2, 3, 1 };
            for (int i = 0; i < 16; ++i)
                Assert.Near(expectedView[i], view[i], 1e-6, "view element " + i);
            Matrix4x4 projection = camera.projectionMatrix;
            double[] expectedProjection = { focal / aspect, 0, 0, 0, 0, focal, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0 };
            for (int i = 0; i < 16; ++i)
                Assert.Near(expectedProjection[i], projection[i], 1e-5, "projection element " + i);

            // (2, 4, 13) is 10 in front, 1 right and 2 up of the axis.
            double sx = 321 * (1 + focal / aspect * 1 / 10) / 2, sy = 200 * (1 + focal * 2 / 10) / 2;
            Near(sx, sy, 10, camera.WorldToScreenPoint(V(2, 4, 13)), "world to screen");
            Near(2, 4, 13, camera.ScreenToWorldPoint(V((float)sx, (float)sy, 10)), "screen to world");
            Near(1, 2, 13, camera.ViewportToWorldPoint(V(0.5f, 0.5f, 10)), "viewport centre to world");
            Near(1 + 10 * aspect / focal, 2 + 10 / focal, 13, camera.ViewportToWorldPoint(V(1, 1, 10)), "viewport corner to world");

            Ray centre = camera.ScreenPointToRay(V(160.5f, 100, 0));
            Near(1, 2, 3 + n, centre.origin, "the centre ray starts on the near plane");
            Near(0, 0, 1, centre.direction, "the centre ray runs along the view");
            Ray corner = camera.ScreenPointToRay(V(321, 200, 0));
            double cx = aspect / focal, cy = 1 / focal, length = Math.Sqrt(cx * cx + cy * cy + 1);
            Near(cx / length, cy / length, 1 / length, corner.direction, "the corner ray through the frustum's edge");

            // A projection set by the script comes back as set, and goes with the reset.
            Matrix4x4 custom = new Matrix4x4();
            custom.m00 = 2; custom.m11 = 3; custom.m22 = -1; custom.m32 = -1; custom.m23 = -0.25f;
            camera.projectionMatrix = custom;
            Assert.Equal(custom, camera.projectionMatrix, "the script's projection");
            camera.ResetProjectionMatrix();
            Assert.Near(focal, camera.projectionMatrix.m11, 1e-5, "the camera's own projection again");
            camera.ResetWorldToCameraMatrix();
            Assert.Near(3, camera.worldToCameraMatrix.m23, 1e-6, "the view follows the transform");
            Discard(camera);
        }

        // Orthographic size 5 on the 321 x 200 target: 5 up, 5 x aspect across from the axis.
        [CorvaTest]
        public static void OrthographicMatricesAndConversions()
        {
            Camera camera = MakeCamera("orthographic", V(1, 2, 3));
            Native.SetCameraTargetTexture(camera, 321, 200);
            camera.nearClipPlane = 0.5f;
            camera.farClipPlane = 100;
            camera.ResetAspect();
            camera.orthographic = true;
            camera.orthographicSize = 5;
            Assert.Equal(5f, camera.orthographicSize, "size");
            double aspect = 321.0 / 200.0, n = 0.5, f = 100;
            Matrix4x4 projection = camera.projectionMatrix;
            Assert.Near(1 / (5 * aspect), projection.m00, 1e-6, "x scale");
            Assert.Near(1.0 / 5, projection.m11, 1e-6, "y scale");
            Assert.Near(-2 / (f - n), projection.m22, 1e-6, "depth scale");
            Assert.Near(-(f + n) / (f - n), projection.m23, 1e-6, "depth offset");
            Assert.Near(1, projection.m33, 1e-6, "no perspective divide");
            Near(160.5 * (1 + 4 / (5 * aspect)), 100 * (1 - 3.0 / 5), 10, camera.WorldToScreenPoint(V(5, -1, 13)), "world to screen");
            Near(5, -1, 13, camera.ScreenToWorldPoint(V((float)(160.5 * (1 + 4 / (5 * aspect))), 40, 10)), "screen to world");
            Ray ray = camera.ScreenPointToRay(V(0, 0, 0));
            Near(1 - 5 * aspect, 2 - 5, 3 + n, ray.origin, "an orthographic ray starts at the corner of the near plane");
            Near(0, 0, 1, ray.direction, "and runs along the view");
            camera.SetOrthographic(false);
            Assert.Near(1.0 / Math.Tan(30.0 * Math.PI / 180.0), camera.projectionMatrix.m11, 1e-5, "perspective again");
            Discard(camera);
        }

        [CorvaTest]
        public static void TheMainCameraAndTheCameraList()
        {
            Camera first = MakeCamera("first", V(0, 0, 0));
            Camera second = MakeCamera("second", V(0, 0, 0));
            Assert.True(Camera.main == null, "no camera is tagged as the main one");
            second.gameObject.tag = "MainCamera";
            Assert.True(Camera.main == second, "the tagged camera is the main one");
            Assert.True(Camera.mainCamera == second, "mainCamera is main");
            Assert.Equal(2, Camera.allCamerasCount, "both cameras are listed");
            Camera[] cameras = new Camera[3];
            Assert.Equal(2, Camera.GetAllCameras(cameras), "both are filled in");
            Assert.True((cameras[0] == first && cameras[1] == second) || (cameras[0] == second && cameras[1] == first), "the two cameras");
            Assert.Equal(-1, first.eventMask, "every layer's events");
            Assert.Equal(-1, first.cullingMask, "every layer drawn");
            Discard(first);
            Discard(second);
        }

        // The screen is 750 pixels wide: the middle half is 375 wide from 187.5, and only it is
        // cleared to the camera's background (49, 77, 121, 5 as bytes).
        [CorvaTest]
        public static IEnumerator APartViewportClearsItsPartOfTheFrame()
        {
            Camera camera = MakeCamera("frame", V(0, 0, 0));
            Native.SetCameraViewport(camera, 0.25f, 0, 0.5f, 1);
            Assert.Equal(375f, camera.pixelWidth, "pixel width");
            Assert.Equal(187.5f, camera.pixelRect.x, "left edge");
            yield return 2;
            int width, height;
            byte[] pixels = Native.ReadLastFrame(out width, out height);
            Assert.True(pixels != null && width == 750, "a 750-pixel-wide frame");
            int row = height / 2;
            foreach (int column in new int[] { 190, 374, 560 })
            {
                int at = (row * width + column) * 4;
                Assert.Equal("49 77 121 5", pixels[at] + " " + pixels[at + 1] + " " + pixels[at + 2] + " " + pixels[at + 3], "column " + column);
            }
            Discard(camera);
        }

        [CorvaTest]
        public static void NullAndDestroyedCamerasRaiseTheNullReferenceException()
        {
            Camera none = null;
            Assert.Throws<NullReferenceException>(() => { float x = none.nearClipPlane; }, "null near");
            Assert.Throws<NullReferenceException>(() => { float x = none.pixelWidth; }, "null pixel width");
            Assert.Throws<NullReferenceException>(() => none.WorldToScreenPoint(V(0, 0, 1)), "null conversion");

            Camera camera = MakeCamera("destroyed", V(0, 0, 0));
            CorvaEngine.Object.DestroyImmediate(camera);
            Assert.Throws<NullReferenceException>(() => { float x = camera.nearClipPlane; }, "destroyed near");
            Assert.Throws<NullReferenceException>(() => { float x = camera.orthographicSize; }, "destroyed size");
            Assert.Throws<NullReferenceException>(() => { float x = camera.pixelHeight; }, "destroyed pixel height");
            Assert.Throws<NullReferenceException>(() => { Rect r = camera.pixelRect; }, "destroyed pixel rect");
            Assert.Throws<NullReferenceException>(() => { Matrix4x4 m = camera.projectionMatrix; }, "destroyed projection");
            Assert.Throws<NullReferenceException>(() => camera.ResetAspect(), "destroyed reset");
            Assert.Throws<NullReferenceException>(() => camera.ScreenPointToRay(V(0, 0, 0)), "destroyed ray");
        }
    }
}
