// The transform's internal calls under their registered names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial struct Vector3
    {
        public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
    }

    public partial struct Quaternion
    {
        public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }
    }

    public partial class Transform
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

    // Each member runs one transform call and answers its floats, or the exception's type and message.
    public static class TransformProbe
    {
        static float[] V(Vector3 v) { return new float[] { v.x, v.y, v.z }; }
        static float[] Q(Quaternion q) { return new float[] { q.x, q.y, q.z, q.w }; }
        static Vector3 V(float[] a) { return new Vector3(a[0], a[1], a[2]); }
        static Quaternion Q(float[] a) { return new Quaternion(a[0], a[1], a[2], a[3]); }

        public static float[] Get(Transform t, string what, float[] a)
        {
            switch (what)
            {
                case "position": return V(t.position);
                case "localPosition": return V(t.localPosition);
                case "localEulerAngles": return V(t.localEulerAngles);
                case "rotation": return Q(t.rotation);
                case "localRotation": return Q(t.localRotation);
                case "localScale": return V(t.localScale);
                case "lossyScale": return V(t.lossyScale);
                case "worldToLocalMatrix": return t.worldToLocalMatrix.ToArray();
                case "localToWorldMatrix": return t.localToWorldMatrix.ToArray();
                case "TransformDirection": return V(t.TransformDirection(V(a)));
                case "InverseTransformDirection": return V(t.InverseTransformDirection(V(a)));
                case "TransformPoint": return V(t.TransformPoint(V(a)));
                case "InverseTransformPoint": return V(t.InverseTransformPoint(V(a)));
            }
            throw new ArgumentException(what);
        }

        public static void Set(Transform t, string what, float[] a)
        {
            switch (what)
            {
                case "position": t.position = V(a); return;
                case "localPosition": t.localPosition = V(a); return;
                case "localEulerAngles": t.localEulerAngles = V(a); return;
                case "rotation": t.rotation = Q(a); return;
                case "localRotation": t.localRotation = Q(a); return;
                case "localScale": t.localScale = V(a); return;
                case "RotateAround": t.RotateAround(V(a), a[3]); return;
                case "RotateAroundInternal": t.RotateAroundInternal(V(a), a[3]); return;
                case "RotateAroundLocal": t.RotateAroundLocal(V(a), a[3]); return;
                case "LookAt": t.LookAt(V(a), new Vector3(a[3], a[4], a[5])); return;
            }
            throw new ArgumentException(what);
        }

        public static string Catch(Transform t, string what, Transform other, int index)
        {
            try
            {
                switch (what)
                {
                    case "GetChild": return "id " + t.GetChild(index).GetInstanceID();
                    case "IsChildOf": return t.IsChildOf(other) ? "true" : "false";
                    case "position": return t.position.x.ToString();
                    case "childCount": return t.childCount.ToString();
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static Transform Parent(Transform t) { return t.parent; }
        public static void SetParent(Transform t, Transform parent) { t.parent = parent; }
        public static Transform Root(Transform t) { return t.root; }
        public static int[] Counts(Transform t) { return new int[] { t.childCount, t.GetChildCount(), t.GetSiblingIndex() }; }
        public static void Detach(Transform t) { t.DetachChildren(); }
        public static void Sibling(Transform t, int index)
        {
            if (index == -100) t.SetAsFirstSibling();
            else if (index == -200) t.SetAsLastSibling();
            else t.SetSiblingIndex(index);
        }
        public static Transform Find(Transform t, string path) { return t.Find(path); }
        public static bool Changed(Transform t, int set)
        {
            if (set >= 0) t.hasChanged = set != 0;
            return t.hasChanged;
        }
    }
}
