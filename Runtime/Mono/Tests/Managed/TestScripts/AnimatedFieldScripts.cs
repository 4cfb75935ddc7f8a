// A script whose fields animation binds: a float, a bool (a byte shown as a boolean), a plain byte
// and an int, which bindings must leave alone.
using CorvaEngine;

public class AnimatedFields : MonoBehaviour
{
    public float speed = 1.5f;
    public bool flag;
    public byte level = 7;
    public int count = 3;
    // Filler allocations that keep the nursery busy, so that the next collection moves this instance.
    public static object[] filler;

    public float ReadSpeed() { return speed; }
    public bool ReadFlag() { return flag; }
    // How often animation said it wrote this script's fields.
    public int applied;
    void OnDidApplyAnimationProperties() { ++applied; }
    public int ReadApplied() { return applied; }
}
