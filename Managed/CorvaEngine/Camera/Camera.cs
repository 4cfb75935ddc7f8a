// The camera component: its planes, sizes, masks, rectangles, matrices and the conversions between
// world, viewport and screen. Value results come back through a zeroed temporary that is copied to
// the caller, so a native side that writes nothing hands back zeros rather than stale stack.
// A null receiver raises the runtime's null-reference exception before any native code runs (the
// instance calls are virtual calls); a destroyed one raises it from the native side.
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

        // The older names of the clip planes.
        public float near { get { return nearClipPlane; } set { nearClipPlane = value; } }
        public float far { get { return farClipPlane; } set { farClipPlane = value; } }

        public void SetOrthographic(bool value) { orthographic = value; }

        public extern int cullingMask { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int eventMask { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern RenderTexture targetTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int clearFlags { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Floats: a viewport that is a fraction of the target need not cover whole pixels.
        public extern float pixelWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float pixelHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public Rect pixelRect
        {
            get
            {
                Rect value = default(Rect);
                INTERNAL_get_pixelRect(out value);
                return value;
            }
        }

        public Matrix4x4 worldToCameraMatrix
        {
            get
            {
                Matrix4x4 value = default(Matrix4x4);
                INTERNAL_get_worldToCameraMatrix(out value);
                return value;
            }
        }

        public Matrix4x4 projectionMatrix
        {
            get
            {
                Matrix4x4 value = default(Matrix4x4);
                INTERNAL_get_projectionMatrix(out value);
                return value;
            }
            set { INTERNAL_set_projectionMatrix(ref value); }
        }

        public void ResetWorldToCameraMatrix() { INTERNAL_CALL_ResetWorldToCameraMatrix(this); }
        public void ResetProjectionMatrix() { INTERNAL_CALL_ResetProjectionMatrix(this); }
        public void ResetAspect() { INTERNAL_CALL_ResetAspect(this); }

        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            Vector3 value = default(Vector3);
            INTERNAL_CALL_WorldToScreenPoint(this, ref position, out value);
            return value;
        }

        public Vector3 ViewportToWorldPoint(Vector3 position)
        {
            Vector3 value = default(Vector3);
            INTERNAL_CALL_ViewportToWorldPoint(this, ref position, out value);
            return value;
        }

        public Vector3 ScreenToWorldPoint(Vector3 position)
        {
            Vector3 value = default(Vector3);
            INTERNAL_CALL_ScreenToWorldPoint(this, ref position, out value);
            return value;
        }

        public Ray ScreenPointToRay(Vector3 position)
        {
            Ray value = default(Ray);
            INTERNAL_CALL_ScreenPointToRay(this, ref position, out value);
            return value;
        }

        public static extern Camera main { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static Camera mainCamera { get { return main; } }
        public static extern int allCamerasCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // On-screen cameras first; an array shorter than allCamerasCount raises.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetAllCameras(Camera[] cameras);

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_pixelRect(out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_worldToCameraMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_projectionMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_projectionMatrix(ref Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetWorldToCameraMatrix(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetProjectionMatrix(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ResetAspect(Camera self);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ViewportToWorldPoint(Camera self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ScreenToWorldPoint(Camera self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position, out Ray value);
    }
}
