// What a paddle and the puck of the table game share: the piece's place, the place before its last
// move, and its home, taken where the piece stands when it starts. A move to the same point twice
// makes the previous position the new one, so a jump is no travel.
using CorvaEngine;

public class TablePiece : MonoBehaviour
{
    public Vector3 previousPosition;
    public Vector3 homePosition;

    protected virtual void Start()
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

    // Both moves to one point: a jump there with no travel.
    public void PlaceAt(Vector3 point)
    {
        SetPosition(point);
        SetPosition(point);
    }

    public Vector3 GetPreviousPosition() { return previousPosition; }
    public void SetPreviousPosition(Vector3 point) { previousPosition = point; }
    public Vector3 GetHomePosition() { return homePosition; }
    public void SetHomePosition(Vector3 point) { homePosition = point; }

    // The distance of the last move.
    public float Travel()
    {
        return (transform.position - previousPosition).magnitude;
    }
}
