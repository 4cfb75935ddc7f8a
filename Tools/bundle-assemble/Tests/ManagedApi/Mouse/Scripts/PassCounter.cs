// Counts the player loop's passes: the mouse dispatch runs before the pass's updates, so during
// pass p it reads p - 1.
using CorvaEngine;

public class PassCounter : MonoBehaviour
{
    public static int updates;

    void Update() { ++updates; }
}
