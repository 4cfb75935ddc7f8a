// One paddle of the table game: where it is and was, where it goes home to, and its hit lock. A
// move by the same point twice makes the previous position the new one, so a jump is no travel.
using CorvaEngine;

public class TablePaddle : MonoBehaviour
{
    public bool canHit = true;
    public Vector3 previousPosition;
    public Vector3 homePosition;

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

    public Vector3 GetPreviousPosition() { return previousPosition; }
    public void SetPreviousPosition(Vector3 point) { previousPosition = point; }
    public Vector3 GetHomePosition() { return homePosition; }
    public void SetHomePosition(Vector3 point) { homePosition = point; }

    // The distance of the last move.
    public float Travel()
    {
        return (transform.position - previousPosition).magnitude;
    }

    public void ResetPaddle()
    {
        StopAllCoroutines();
        SetPosition(homePosition);
        SetPosition(homePosition);
        canHit = true;
        CancelInvoke("EnableHit");
    }

    public void DisableHitFor(float seconds)
    {
        canHit = false;
        Invoke("EnableHit", seconds);
    }

    public void EnableHit()
    {
        canHit = true;
    }
}
