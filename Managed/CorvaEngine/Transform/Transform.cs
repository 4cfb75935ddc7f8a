// An object's position, rotation and scale in its hierarchy. Vectors and rotations go to the
// internal calls by reference; getters hand a local for the call to fill.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Transform : Component
    {
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_position(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_position(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localPosition(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localPosition(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localEulerAngles(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localEulerAngles(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_rotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_rotation(ref Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localRotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localRotation(ref Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localScale(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localScale(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_lossyScale(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_worldToLocalMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localToWorldMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_RotateAroundInternal(Transform self, ref Vector3 axis, float angle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_RotateAround(Transform self, ref Vector3 axis, float angle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_RotateAroundLocal(Transform self, ref Vector3 axis, float angle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_LookAt(Transform self, ref Vector3 worldPosition, ref Vector3 worldUp);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TransformDirection(Transform self, ref Vector3 direction, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_InverseTransformDirection(Transform self, ref Vector3 direction, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TransformPoint(Transform self, ref Vector3 position, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_InverseTransformPoint(Transform self, ref Vector3 position, out Vector3 value);

        public Vector3 position { get { Vector3 v; INTERNAL_get_position(out v); return v; } set { INTERNAL_set_position(ref value); } }
        public Vector3 localPosition { get { Vector3 v; INTERNAL_get_localPosition(out v); return v; } set { INTERNAL_set_localPosition(ref value); } }
        public Vector3 localEulerAngles { get { Vector3 v; INTERNAL_get_localEulerAngles(out v); return v; } set { INTERNAL_set_localEulerAngles(ref value); } }
        public Quaternion rotation { get { Quaternion v; INTERNAL_get_rotation(out v); return v; } set { INTERNAL_set_rotation(ref value); } }
        public Quaternion localRotation { get { Quaternion v; INTERNAL_get_localRotation(out v); return v; } set { INTERNAL_set_localRotation(ref value); } }
        public Vector3 localScale { get { Vector3 v; INTERNAL_get_localScale(out v); return v; } set { INTERNAL_set_localScale(ref value); } }
        public Vector3 lossyScale { get { Vector3 v; INTERNAL_get_lossyScale(out v); return v; } }
        public Matrix4x4 worldToLocalMatrix { get { Matrix4x4 v; INTERNAL_get_worldToLocalMatrix(out v); return v; } }
        public Matrix4x4 localToWorldMatrix { get { Matrix4x4 v; INTERNAL_get_localToWorldMatrix(out v); return v; } }

        public extern Transform parent { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Transform root { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int childCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool hasChanged { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetChildCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform GetChild(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DetachChildren();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetAsFirstSibling();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetAsLastSibling();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetSiblingIndex(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetSiblingIndex();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform Find(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool IsChildOf(Transform parent);

        public void RotateAroundInternal(Vector3 axis, float angle) { INTERNAL_CALL_RotateAroundInternal(this, ref axis, angle); }
        public void RotateAround(Vector3 axis, float angle) { INTERNAL_CALL_RotateAround(this, ref axis, angle); }
        public void RotateAroundLocal(Vector3 axis, float angle) { INTERNAL_CALL_RotateAroundLocal(this, ref axis, angle); }
        public void LookAt(Vector3 target, Vector3 up) { INTERNAL_CALL_LookAt(this, ref target, ref up); }
        public Vector3 TransformDirection(Vector3 d) { Vector3 r; INTERNAL_CALL_TransformDirection(this, ref d, out r); return r; }
        public Vector3 InverseTransformDirection(Vector3 d) { Vector3 r; INTERNAL_CALL_InverseTransformDirection(this, ref d, out r); return r; }
        public Vector3 TransformPoint(Vector3 p) { Vector3 r; INTERNAL_CALL_TransformPoint(this, ref p, out r); return r; }
        public Vector3 InverseTransformPoint(Vector3 p) { Vector3 r; INTERNAL_CALL_InverseTransformPoint(this, ref p, out r); return r; }
    }
}
