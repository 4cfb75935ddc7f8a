// Interim: a camera component, with the calls the render and script tests use.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Camera : Behaviour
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
}
