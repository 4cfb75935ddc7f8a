// An object's position, rotation and scale in its hierarchy. Stored state, conversions and the
// hierarchy are internal calls on the native transform; the Euler-angle properties, the direction
// axes and the relative moves and turns are worked here from those calls, reading and writing the
// properties in the order given below, since each read is a call that sees the writes before it.
// Vectors and rotations go to the internal calls by reference; getters hand a local to fill.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Transform : Component, IEnumerable
    {
        // Angles are degrees here; the native turns about an axis take radians.
        const float kDegreesToRadians = 0.017453292f;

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

        // The world position.
        public Vector3 position
        {
            get { Vector3 v = new Vector3(); INTERNAL_get_position(out v); return v; }
            set { INTERNAL_set_position(ref value); }
        }

        public Vector3 localPosition
        {
            get { Vector3 v = new Vector3(); INTERNAL_get_localPosition(out v); return v; }
            set { INTERNAL_set_localPosition(ref value); }
        }

        public Vector3 eulerAngles
        {
            get { return rotation.eulerAngles; }
            set { rotation = Quaternion.Euler(value); }
        }

        public Vector3 localEulerAngles
        {
            get { Vector3 v = new Vector3(); INTERNAL_get_localEulerAngles(out v); return v; }
            set { INTERNAL_set_localEulerAngles(ref value); }
        }

        // The object's own x axis in the world; setting it turns the shortest way from the world's x.
        public Vector3 right
        {
            get { return rotation * Vector3.right; }
            set { rotation = Quaternion.FromToRotation(Vector3.right, value); }
        }

        public Vector3 up
        {
            get { return rotation * Vector3.up; }
            set { rotation = Quaternion.FromToRotation(Vector3.up, value); }
        }

        public Vector3 forward
        {
            get { return rotation * Vector3.forward; }
            set { rotation = Quaternion.LookRotation(value, Vector3.up); }
        }

        // The world rotation.
        public Quaternion rotation
        {
            get { Quaternion q = new Quaternion(); INTERNAL_get_rotation(out q); return q; }
            set { INTERNAL_set_rotation(ref value); }
        }

        public Quaternion localRotation
        {
            get { Quaternion q = new Quaternion(); INTERNAL_get_localRotation(out q); return q; }
            set { INTERNAL_set_localRotation(ref value); }
        }

        public Vector3 localScale
        {
            get { Vector3 v = new Vector3(); INTERNAL_get_localScale(out v); return v; }
            set { INTERNAL_set_localScale(ref value); }
        }

        // Setting the parent keeps the world position, rotation and scale.
        public extern Transform parent { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Matrix4x4 worldToLocalMatrix { get { Matrix4x4 m = new Matrix4x4(); INTERNAL_get_worldToLocalMatrix(out m); return m; } }
        public Matrix4x4 localToWorldMatrix { get { Matrix4x4 m = new Matrix4x4(); INTERNAL_get_localToWorldMatrix(out m); return m; } }

        public extern Transform root { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int childCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public Vector3 lossyScale { get { Vector3 v = new Vector3(); INTERNAL_get_lossyScale(out v); return v; } }

        public extern bool hasChanged { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        // Along the object's own axes.
        public void Translate(Vector3 translation) { Translate(translation, Space.Self); }

        // World adds the translation as it is; every other value, Self included, goes along the
        // object's own axes.
        public void Translate(Vector3 translation, Space relativeTo)
        {
            if (relativeTo == Space.World)
                position = position + translation;
            else
                position = position + TransformDirection(translation);
        }

        public void Translate(float x, float y, float z) { Translate(x, y, z, Space.Self); }
        public void Translate(float x, float y, float z, Space relativeTo) { Translate(new Vector3(x, y, z), relativeTo); }

        // Along the axes of another transform; a null or destroyed one leaves the world's.
        public void Translate(Vector3 translation, Transform relativeTo)
        {
            if (relativeTo != null)
                position = position + relativeTo.TransformDirection(translation);
            else
                position = position + translation;
        }

        public void Translate(float x, float y, float z, Transform relativeTo) { Translate(new Vector3(x, y, z), relativeTo); }

        public void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space.Self); }

        // Self turns after the local rotation; every other value, World included, turns the world
        // rotation r about the world axes, as r (r⁻¹ q r) = q r, each r its own read of the rotation.
        public void Rotate(Vector3 eulerAngles, Space relativeTo)
        {
            Quaternion q = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            if (relativeTo == Space.Self)
            {
                localRotation = localRotation * q;
                return;
            }
            Quaternion r0 = rotation;
            Quaternion r1 = rotation;
            Quaternion r2 = rotation;
            Quaternion t = Quaternion.Inverse(r1) * q;
            Quaternion u = t * r2;
            rotation = r0 * u;
        }

        public void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(xAngle, yAngle, zAngle, Space.Self); }
        public void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo) { Rotate(new Vector3(xAngle, yAngle, zAngle), relativeTo); }

        // Turns the orientation about a world axis through the object's own position, which stays.
        // The angle is in radians.
        public void RotateAroundInternal(Vector3 axis, float angle) { INTERNAL_CALL_RotateAroundInternal(this, ref axis, angle); }

        public void Rotate(Vector3 axis, float angle) { Rotate(axis, angle, Space.Self); }

        // The angle is in degrees; Self takes the axis as one of the object's own, every other value
        // as a world axis.
        public void Rotate(Vector3 axis, float angle, Space relativeTo)
        {
            if (relativeTo == Space.Self)
                RotateAroundInternal(TransformDirection(axis), angle * kDegreesToRadians);
            else
                RotateAroundInternal(axis, angle * kDegreesToRadians);
        }

        // Orbits the point about the world axis by the angle in degrees: the position is moved
        // first, then the orientation turned.
        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Vector3 p = position;
            Quaternion q = Quaternion.AngleAxis(angle, axis);
            Vector3 d = p - point;
            d = q * d;
            position = point + d;
            RotateAroundInternal(axis, angle * kDegreesToRadians);
        }

        public void LookAt(Transform target) { LookAt(target, Vector3.up); }

        // A null or destroyed target changes nothing.
        public void LookAt(Transform target, Vector3 worldUp)
        {
            if (target != null)
                LookAt(target.position, worldUp);
        }

        // A point at the object's own position leaves the rotation as it is.
        public void LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp); }

        public void LookAt(Vector3 worldPosition)
        {
            Vector3 worldUp = Vector3.up;
            INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp);
        }

        // A local direction in world space: rotation only.
        public Vector3 TransformDirection(Vector3 direction) { Vector3 r = new Vector3(); INTERNAL_CALL_TransformDirection(this, ref direction, out r); return r; }
        public Vector3 TransformDirection(float x, float y, float z) { return TransformDirection(new Vector3(x, y, z)); }
        public Vector3 InverseTransformDirection(Vector3 direction) { Vector3 r = new Vector3(); INTERNAL_CALL_InverseTransformDirection(this, ref direction, out r); return r; }
        public Vector3 InverseTransformDirection(float x, float y, float z) { return InverseTransformDirection(new Vector3(x, y, z)); }
        public Vector3 TransformPoint(Vector3 position) { Vector3 r = new Vector3(); INTERNAL_CALL_TransformPoint(this, ref position, out r); return r; }
        public Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(new Vector3(x, y, z)); }
        public Vector3 InverseTransformPoint(Vector3 position) { Vector3 r = new Vector3(); INTERNAL_CALL_InverseTransformPoint(this, ref position, out r); return r; }
        public Vector3 InverseTransformPoint(float x, float y, float z) { return InverseTransformPoint(new Vector3(x, y, z)); }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DetachChildren();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetAsFirstSibling();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetAsLastSibling();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetSiblingIndex(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetSiblingIndex();

        // The descendant at a slash-separated path relative to this transform, or null.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform Find(string name);
        public Transform FindChild(string name) { return Find(name); }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool IsChildOf(Transform parent);

        // An index below 0 or not below the child count raises "Transform child out of bounds".
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform GetChild(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetChildCount();

        // The angle is in radians, passed on unconverted.
        public void RotateAround(Vector3 axis, float angle) { INTERNAL_CALL_RotateAround(this, ref axis, angle); }
        public void RotateAroundLocal(Vector3 axis, float angle) { INTERNAL_CALL_RotateAroundLocal(this, ref axis, angle); }

        // The direct children, in sibling order.
        public IEnumerator GetEnumerator() { return new ChildEnumerator(this); }

        // Reads the child count at each step, so children added or removed while enumerating are
        // seen; Current outside the children raises as GetChild does.
        sealed class ChildEnumerator : IEnumerator
        {
            Transform outer;
            int currentIndex;

            internal ChildEnumerator(Transform outer)
            {
                currentIndex = -1;
                this.outer = outer;
            }

            public object Current { get { return outer.GetChild(currentIndex); } }

            public bool MoveNext()
            {
                int childCount = outer.childCount;
                return ++currentIndex < childCount;
            }

            public void Reset() { currentIndex = -1; }
        }
    }
}
