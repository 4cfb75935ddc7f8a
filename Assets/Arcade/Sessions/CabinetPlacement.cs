// Where the session object sits on a cabinet in one orientation: its height and its x and z scale.
using System;

[Serializable]
public class CabinetPlacement
{
    public float positionY;
    public float scaleX = 1f;
    public float scaleZ = 1f;
}
