// On a stop's view point: which orbit limits apply to that view (1 to 7).
using CorvaEngine;

public class ViewKindMarker : MonoBehaviour
{
    public int markerKind;
}
