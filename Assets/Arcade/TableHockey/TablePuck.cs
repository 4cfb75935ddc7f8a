// The table game's puck: a table piece with its velocity, the push gathered for the next step, and
// whether it is shown.
using CorvaEngine;

public class TablePuck : TablePiece
{
    public Vector3 velocity;
    public Vector3 force;

    public Vector3 GetVelocity() { return velocity; }
    public void SetVelocity(Vector3 value) { velocity = value; }
    public Vector3 GetForce() { return force; }
    public void SetForce(Vector3 value) { force = value; }

    public void ResetPuck()
    {
        StopAllCoroutines();
        PlaceAt(homePosition);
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
