// The Camera internal calls under their registered names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct Ray
    {
        public Vector3 origin;
        public Vector3 direction;
    }

    public partial class Camera : Behaviour
    {
        public extern float nearClipPlane { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float farClipPlane { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float orthographicSize { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool orthographic { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int cullingMask { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int eventMask { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int pixelWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int pixelHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern RenderTexture targetTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int clearFlags { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern Camera main { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int allCamerasCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetAllCameras(Camera[] cameras);

        public Rect pixelRect { get { Rect r; INTERNAL_get_pixelRect(out r); return r; } }
        public Matrix4x4 worldToCameraMatrix { get { Matrix4x4 m; INTERNAL_get_worldToCameraMatrix(out m); return m; } }
        public Matrix4x4 projectionMatrix
        {
            get { Matrix4x4 m; INTERNAL_get_projectionMatrix(out m); return m; }
            set { INTERNAL_set_projectionMatrix(ref value); }
        }
        public void ResetWorldToCameraMatrix() { INTERNAL_CALL_ResetWorldToCameraMatrix(this); }
        public void ResetProjectionMatrix() { INTERNAL_CALL_ResetProjectionMatrix(this); }
        public void ResetAspect() { INTERNAL_CALL_ResetAspect(this); }
        public Vector3 WorldToScreenPoint(Vector3 p) { Vector3 r; INTERNAL_CALL_WorldToScreenPoint(this, ref p, out r); return r; }
        public Vector3 ViewportToWorldPoint(Vector3 p) { Vector3 r; INTERNAL_CALL_ViewportToWorldPoint(this, ref p, out r); return r; }
        public Vector3 ScreenToWorldPoint(Vector3 p) { Vector3 r; INTERNAL_CALL_ScreenToWorldPoint(this, ref p, out r); return r; }
        public Ray ScreenPointToRay(Vector3 p) { Ray r; INTERNAL_CALL_ScreenPointToRay(this, ref p, out r); return r; }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_pixelRect(out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_worldToCameraMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_projectionMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_projectionMatrix(ref Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetWorldToCameraMatrix(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetProjectionMatrix(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetAspect(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 p, out Vector3 r);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ViewportToWorldPoint(Camera self, ref Vector3 p, out Vector3 r);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ScreenToWorldPoint(Camera self, ref Vector3 p, out Vector3 r);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 p, out Ray r);
    }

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
                case "worldToCameraMatrix": return c.worldToCameraMatrix.ToArray();
                case "projectionMatrix": return c.projectionMatrix.ToArray();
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
                    c.projectionMatrix = Matrix4x4.FromArray(a);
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

        // The instance IDs GetAllCameras fills into an array of the given length, or the exception.
        public static string All(int length)
        {
            try
            {
                Camera[] cameras = new Camera[length];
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
