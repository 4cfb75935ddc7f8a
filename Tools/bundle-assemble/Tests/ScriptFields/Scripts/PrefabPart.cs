// A component of the prefab: says when it wakes, which only the copies in the scene do.
using CorvaEngine;

public class PrefabPart : MonoBehaviour
{
    public string label = "unset";
    public AudioClip sound;
    public GameObject partner;

    void Awake()
    {
        Debug.Log("PrefabPart awake: " + label + " in " + name);
    }
}
