// Keeps a fast rigidbody from passing through a thin collider between two physics steps: a step
// longer than the body's smallest half-extent is cast along, and a body that went through a surface
// is put back just before it.
using CorvaEngine;

public class TunnelGuard : MonoBehaviour
{
    public int layerMask;
    public float skinWidth = 0.1f;
    public Rigidbody body;
    public float minExtent;
    public float partialExtent;
    public float sqrMinExtent;
    public Vector3 previousPosition;

    void Start()
    {
        body = GetComponent<Rigidbody>();
        Collider own = GetComponent<Collider>();
        if (body == null || own == null)
            return;
        previousPosition = body.position;
        Vector3 extents = own.bounds.extents;
        minExtent = Mathf.Min(Mathf.Min(extents.x, extents.y), extents.z);
        partialExtent = minExtent * (1f - skinWidth);
        sqrMinExtent = minExtent * minExtent;
    }

    void FixedUpdate()
    {
        if (body == null)
            return;
        Vector3 movement = body.position - previousPosition;
        if (movement.sqrMagnitude > sqrMinExtent)
        {
            float distance = movement.magnitude;
            RaycastHit hit;
            if (Physics.Raycast(previousPosition, movement, out hit, distance, layerMask))
                body.position = hit.point - (movement / distance) * partialExtent;
        }
        previousPosition = body.position;
    }
}
