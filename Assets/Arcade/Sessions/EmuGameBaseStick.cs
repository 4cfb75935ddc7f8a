// The on-screen stick's four directions, as the sessions with a four-way stick read it: no dead
// zone; within 0.2 of each other both axes count, otherwise the larger one alone.
using CorvaEngine;

public partial class EmuGameBase
{
    const float kStickDiagonalBand = 0.2f;

    // -1, 0 or 1 for each axis (a value that is not a number counts as 0).
    public static void StickDirections(Vector2 position, out int horizontal, out int vertical)
    {
        float ax = Mathf.Abs(position.x), ay = Mathf.Abs(position.y);
        bool both = Mathf.Abs(ax - ay) < kStickDiagonalBand;
        bool horizontalWins = ax > ay;
        horizontal = both || horizontalWins ? Direction(position.x) : 0;
        vertical = both || !horizontalWins ? Direction(position.y) : 0;
    }

    static int Direction(float value)
    {
        return value < 0f ? -1 : value > 0f ? 1 : 0;
    }
}
