// Swaps two named scene objects when its scene starts: the first goes, the second shows, when both
// are there.
using CorvaEngine;

public class SceneObjectToggle : MonoBehaviour
{
    public const string FirstName = "ToggleFirst";
    public const string SecondName = "ToggleSecond";

    public GameObject first;
    public GameObject second;
    bool m_Found;

    public bool found
    {
        get { return m_Found; }
    }

    void Start()
    {
        first = GameObject.Find(FirstName);
        second = GameObject.Find(SecondName);
        m_Found = first != null && second != null;
        if (!m_Found)
            return;
        first.SetActive(false);
        second.SetActive(true);
    }
}
