// The description of one tween: lowercase text keys to values of any type. Adding a key that is
// already present throws, so a table built from a caller's list never silently drops a value.
using System.Collections;

public class TweenArgTable : Hashtable
{
    public TweenArgTable()
    {
    }

    public TweenArgTable(int capacity) : base(capacity)
    {
    }
}
