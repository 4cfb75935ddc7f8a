// Transform calls by name with float arrays, or the exception's type and message.
using System;

namespace CorvaEngine
{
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
                case "worldToLocalMatrix": return ProbeMatrices.ToArray(t.worldToLocalMatrix);
                case "localToWorldMatrix": return ProbeMatrices.ToArray(t.localToWorldMatrix);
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
