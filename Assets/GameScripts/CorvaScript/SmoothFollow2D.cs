// Follows a target in x and y with damped smoothing; z stays where the scene put it.
using CorvaEngine;

public class SmoothFollow2D : MonoBehaviour
{
    public Transform target;
    public Transform thisTransform;
    public float smoothTime = 0.3f;
    public Vector2 velocity;

    public virtual void FollowStep()
    {
        if (target == null || thisTransform == null)
            return;
        Vector3 at = thisTransform.position;
        at.x = Mathf.SmoothDamp(at.x, target.position.x, ref velocity.x, smoothTime);
        thisTransform.position = at;
        at.y = Mathf.SmoothDamp(at.y, target.position.y, ref velocity.y, smoothTime);
        thisTransform.position = at;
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
