// Keeps the local rotation about one axis inside limits taken from the start rotation: a turn past
// either limit snaps to the nearer one.
using CorvaEngine;

public class RotationConstraint : MonoBehaviour
{
    public Transform thisTransform;
    public ConstraintAxis axis;
    public float min;
    public float max;
    public Vector3 rotateAround;
    public Quaternion minQuaternion;
    public Quaternion maxQuaternion;
    public float range;

    public virtual void ConstrainStep()
    {
        if (thisTransform == null)
            return;
        int index = AxisIndex();
        Vector3 angles = thisTransform.localRotation.eulerAngles;
        Quaternion turned = Quaternion.AngleAxis(angles[index], rotateAround);
        float fromMin = Quaternion.Angle(turned, minQuaternion);
        float fromMax = Quaternion.Angle(turned, maxQuaternion);
        if (fromMin > range || fromMax > range)
        {
            angles[index] = (fromMin <= fromMax ? minQuaternion : maxQuaternion).eulerAngles[index];
            thisTransform.localEulerAngles = angles;
        }
    }

    public virtual void Start()
    {
        thisTransform = transform;
        int index = AxisIndex();
        rotateAround = Vector3.zero;
        rotateAround[index] = 1f;
        Quaternion start = thisTransform.localRotation;
        minQuaternion = start * Quaternion.AngleAxis(min, rotateAround);
        maxQuaternion = start * Quaternion.AngleAxis(max, rotateAround);
        range = max - min;
    }

    // After whatever turned the object this frame.
    void LateUpdate()
    {
        ConstrainStep();
    }

    // A scene value outside the three names the nearest axis.
    int AxisIndex()
    {
        int index = (int)axis;
        return index < 0 ? 0 : index > 2 ? 2 : index;
    }
}
