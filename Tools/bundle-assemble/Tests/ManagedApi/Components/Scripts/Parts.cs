// The scripts ComponentTour puts on the objects it builds.
using CorvaEngine;

public class Marker : MonoBehaviour
{
    void Hear(object value) { Debug.Log("Components.Message: " + gameObject.name + " heard " + value); }
}

public class Needed : MonoBehaviour { }

[RequiresComponents(typeof(Needed))]
public class Requirer : MonoBehaviour { }
