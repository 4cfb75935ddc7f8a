// Two scale factors a scene object carries for the scripts that read them.
using CorvaEngine;

public class TwoScales : MonoBehaviour
{
    public float firstScale = 1.0f;
    public float secondScale = 1.0f;
}
