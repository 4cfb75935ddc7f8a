// The placements of a cabinet prefab's game screen, in portrait and in landscape.
using CorvaEngine;

public class CabinetPlacementSet : MonoBehaviour
{
    public CabinetPlacement portrait = new CabinetPlacement();
    public CabinetPlacement landscape = new CabinetPlacement();
}
