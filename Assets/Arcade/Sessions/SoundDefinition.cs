// A sound to register with an explicit kind: a resource path or download address (empty for a
// sound without a clip) and the kind it plays with.
public class SoundDefinition
{
    public string path;
    public int kind;

    public SoundDefinition(string path, int kind)
    {
        this.path = path;
        this.kind = kind;
    }
}
