// A marker the scene places under the camera object; the camera controller removes them all when
// the tour moves on.
using CorvaEngine;

public class CameraMarker : MonoBehaviour
{
}
