// Pins this object to another one's position, and to its facing when asked.
using CorvaEngine;

public class FollowTransform : MonoBehaviour
{
    public Transform target;
    public Transform thisTransform;
    public bool faceForward;

    public virtual void FollowStep()
    {
        if (target == null || thisTransform == null)
            return;
        thisTransform.position = target.position;
        if (faceForward)
            thisTransform.forward = target.forward;
    }

    public virtual void Start()
    {
        thisTransform = transform;
    }

    // After the target has moved this frame.
    void LateUpdate()
    {
        FollowStep();
    }
}
