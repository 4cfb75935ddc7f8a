// One paddle of the table game: a table piece with a hit lock, off for half a second after each
// strike.
using CorvaEngine;

public class TablePaddle : TablePiece
{
    public bool canHit = true;

    public void ResetPaddle()
    {
        StopAllCoroutines();
        PlaceAt(homePosition);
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
