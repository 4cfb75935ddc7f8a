// Rolls a physics ball with the device's tilt and turns it to match the ground it has covered, so
// that it looks as if it rolls without slipping.
using CorvaEngine;

public class TiltRollBall : MonoBehaviour
{
    public Vector3 force = Vector3.zero;
    public float forceMultiplier;
    public float circumference;
    public Vector3 previousPosition;

    public virtual void RollStep()
    {
        if (!(circumference > 0f))
            return;
        Vector3 at = transform.position;
        Vector3 moved = at - previousPosition;
        transform.Rotate(new Vector3(moved.z, 0f, -moved.x) / circumference * 360f, Space.World);
        previousPosition = at;
    }

    public virtual void PushStep()
    {
        Rigidbody body = GetComponent<Rigidbody>();
        if (body == null)
            return;
        Vector3 tilt = Input.acceleration;
        force.x = -tilt.y;
        force.z = tilt.x;
        body.AddForce(force * forceMultiplier * Time.deltaTime);
    }

    public virtual void Start()
    {
        Collider shape = GetComponent<Collider>();
        if (shape != null)
            circumference = 2f * (float)System.Math.PI * shape.bounds.extents.x;
        previousPosition = transform.position;
    }

    // With the physics step.
    void FixedUpdate()
    {
        PushStep();
    }

    // After the physics has moved the ball this frame.
    void LateUpdate()
    {
        RollStep();
    }
}
