// Builds a small hierarchy at its start and logs it depth first through the child enumerator: each
// transform's depth, name, world position and child count. The root is half a turn about y, which
// the rotation (0, 1, 0, 0) gives exactly, and every world position has no zero component, so the
// printed positions have no rounding to argue about.
using CorvaEngine;

public class TransformWalk : MonoBehaviour
{
    void Start()
    {
        Transform root = Make("Base", null, new Vector3(1f, 2f, 3f), Vector3.one);
        root.localRotation = new Quaternion(0f, 1f, 0f, 0f);
        Transform arm = Make("Arm", root, new Vector3(2f, 1f, 4f), new Vector3(2f, 2f, 2f));
        Make("Hand", arm, new Vector3(0.5f, 0.5f, 0.5f), Vector3.one);
        Make("Leg", root, new Vector3(-1f, -1.5f, 1f), Vector3.one);
        Walk(root, 0);
        Debug.Log("Foundation.Walk: found " + root.Find("Arm/Hand").name + " under " + root.Find("Arm/Hand").parent.name);
    }

    // Parenting keeps the new object's world pose, turn included; the local pose is set after it,
    // so that only the root turns.
    static Transform Make(string name, Transform parent, Vector3 localPosition, Vector3 localScale)
    {
        Transform t = new GameObject(name).transform;
        t.parent = parent;
        t.localPosition = localPosition;
        t.localRotation = Quaternion.identity;
        t.localScale = localScale;
        return t;
    }

    static void Walk(Transform t, int depth)
    {
        Debug.Log("Foundation.Walk: " + depth + " " + t.name + " " + t.position + " children " + t.childCount);
        foreach (Transform child in t)
            Walk(child, depth + 1);
    }
}
