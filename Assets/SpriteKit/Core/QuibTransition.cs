// The least of a transition that the animations need before transitions come: the record's owner,
// whose OnAnimationEnded each animation started from a record calls when it finishes, and the
// flag the record's editing panel sets.
public class QuibTransition
{
    public bool modified;

    public void OnAnimationEnded(QuibAnimation animation) { }
}
