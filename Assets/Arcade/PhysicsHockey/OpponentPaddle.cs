// The opponent's paddle of the physics air-hockey table: slides across the table towards the puck's
// sideways position at a constant speed and stops within its capsule's radius; it strikes the puck
// only by being in its way. Stepped with the physics, where it moves its body.
using CorvaEngine;

public class OpponentPaddle : MonoBehaviour
{
    public Transform target;
    public CapsuleCollider capsule;
    public float speed = 1.0f;

    void Start()
    {
        capsule = GetComponent<CapsuleCollider>();
        Transform parent = transform.parent;
        if (parent == null)
            return;
        for (int i = 0; i < parent.childCount && target == null; ++i)
        {
            AirHockeyPuck puck = parent.GetChild(i).GetComponent<AirHockeyPuck>();
            if (puck != null)
                target = puck.transform;
        }
    }

    void FixedUpdate()
    {
        Follow(Time.deltaTime);
    }

    public void Follow(float dt)
    {
        if (target == null)
            return;
        Transform parent = transform.parent;
        Vector3 own = transform.localPosition;
        Vector3 local = new Vector3(LocalOf(target, parent).x, own.y, own.z);
        Vector3 goal = parent != null ? parent.TransformPoint(local) : local;
        Vector3 position = transform.position;
        Vector3 delta = goal - position;
        float radius = capsule != null ? capsule.radius : 0f;
        if (delta.sqrMagnitude < radius * radius)
            return;
        Vector3 to = position + delta.normalized * speed * dt;
        Rigidbody body = GetComponent<Rigidbody>();
        if (body != null)
            body.MovePosition(to);
        else
            transform.position = to;
    }

    // The target's position in the paddle's parent space (the world without a parent).
    static Vector3 LocalOf(Transform target, Transform parent)
    {
        return parent != null ? parent.InverseTransformPoint(target.position) : target.position;
    }

    public void SetHidden(bool hidden)
    {
        Renderer shown = GetComponent<Renderer>();
        if (shown != null)
            shown.enabled = !hidden;
    }
}
