// Camera calls by name with float arrays, or the exception's type and message.
using System;

namespace CorvaEngine
{
    // Each member runs one camera call and answers its floats, or the exception's type and message.
    public static class CameraProbe
    {
        static float[] V(Vector3 v) { return new float[] { v.x, v.y, v.z }; }
        static Vector3 V(float[] a) { return new Vector3(a[0], a[1], a[2]); }

        public static float[] Get(Camera c, string what, float[] a)
        {
            switch (what)
            {
                case "nearClipPlane": return new float[] { c.nearClipPlane };
                case "farClipPlane": return new float[] { c.farClipPlane };
                case "orthographicSize": return new float[] { c.orthographicSize };
                case "cullingMask": return new float[] { c.cullingMask };
                case "eventMask": return new float[] { c.eventMask };
                case "pixelRect": { Rect r = c.pixelRect; return new float[] { r.x, r.y, r.width, r.height }; }
                case "pixelWidth": return new float[] { c.pixelWidth };
                case "pixelHeight": return new float[] { c.pixelHeight };
                case "clearFlags": return new float[] { c.clearFlags };
                case "worldToCameraMatrix": return ProbeMatrices.ToArray(c.worldToCameraMatrix);
                case "projectionMatrix": return ProbeMatrices.ToArray(c.projectionMatrix);
                case "WorldToScreenPoint": return V(c.WorldToScreenPoint(V(a)));
                case "ViewportToWorldPoint": return V(c.ViewportToWorldPoint(V(a)));
                case "ScreenToWorldPoint": return V(c.ScreenToWorldPoint(V(a)));
                case "ScreenPointToRay":
                {
                    Ray r = c.ScreenPointToRay(V(a));
                    return new float[] { r.origin.x, r.origin.y, r.origin.z, r.direction.x, r.direction.y, r.direction.z };
                }
                case "allCamerasCount": return new float[] { Camera.allCamerasCount };
            }
            throw new ArgumentException(what);
        }

        public static void Set(Camera c, string what, float[] a)
        {
            switch (what)
            {
                case "nearClipPlane": c.nearClipPlane = a[0]; return;
                case "farClipPlane": c.farClipPlane = a[0]; return;
                case "orthographicSize": c.orthographicSize = a[0]; return;
                case "orthographic": c.orthographic = a[0] != 0; return;
                case "projectionMatrix":
                {
                    c.projectionMatrix = ProbeMatrices.FromArray(a);
                    return;
                }
                case "ResetProjectionMatrix": c.ResetProjectionMatrix(); return;
                case "ResetWorldToCameraMatrix": c.ResetWorldToCameraMatrix(); return;
                case "ResetAspect": c.ResetAspect(); return;
            }
            throw new ArgumentException(what);
        }

        public static Camera Main() { return Camera.main; }
        public static RenderTexture Target(Camera c) { return c.targetTexture; }

        // The instance IDs GetAllCameras fills into an array of the given length (a negative length
        // passes null), or the exception.
        public static string All(int length)
        {
            try
            {
                Camera[] cameras = length < 0 ? null : new Camera[length];
                int count = Camera.GetAllCameras(cameras);
                string text = count.ToString();
                for (int i = 0; i < count; ++i)
                    text += " " + cameras[i].GetInstanceID();
                return text;
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
