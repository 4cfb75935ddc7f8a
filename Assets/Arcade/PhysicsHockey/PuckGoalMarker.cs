// Marks a goal collider of the physics air-hockey table with the side whose goal it is: -1 the
// player's, 1 the opponent's; any other value ends the rally without costing a life.
using CorvaEngine;

public class PuckGoalMarker : MonoBehaviour
{
    public const int PlayerSide = -1;
    public const int OpponentSide = 1;

    public int side;
}
