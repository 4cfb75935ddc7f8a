// Marks an object for the scripts that find it by its type alone.
using CorvaEngine;

public class ViewMarker : MonoBehaviour
{
}
