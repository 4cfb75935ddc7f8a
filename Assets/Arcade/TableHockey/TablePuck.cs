// The table game's puck: its position with the previous one, its velocity, the push gathered for
// the next step, its serve point, and whether it is shown.
using CorvaEngine;

public class TablePuck : MonoBehaviour
{
    public Vector3 homePosition;
    public Vector3 previousPosition;
    public Vector3 velocity;
    public Vector3 force;

    void Start()
    {
        homePosition = transform.position;
    }

    public Vector3 GetPosition()
    {
        return transform.position;
    }

    public void SetPosition(Vector3 point)
    {
        previousPosition = transform.position;
        transform.position = point;
    }

    public Vector3 GetVelocity() { return velocity; }
    public void SetVelocity(Vector3 value) { velocity = value; }
    public Vector3 GetForce() { return force; }
    public void SetForce(Vector3 value) { force = value; }
    public Vector3 GetHomePosition() { return homePosition; }
    public void SetHomePosition(Vector3 point) { homePosition = point; }
    public Vector3 GetPreviousPosition() { return previousPosition; }

    public void ResetPuck()
    {
        StopAllCoroutines();
        SetPosition(homePosition);
        SetPosition(homePosition);
        velocity = Vector3.zero;
        force = Vector3.zero;
    }

    // The puck's object and its children, inactive while hidden.
    public void SetHidden(bool hidden)
    {
        gameObject.SetActiveRecursively(!hidden);
    }

    public bool IsHidden()
    {
        return !gameObject.activeSelf;
    }
}
