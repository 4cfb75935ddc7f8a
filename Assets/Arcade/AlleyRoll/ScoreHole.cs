// A scoring hole of the alley: its points and how hard its pull zone draws a passing ball in.
using CorvaEngine;

public class ScoreHole : MonoBehaviour
{
    public int points;
    public int pull = 15;
}
