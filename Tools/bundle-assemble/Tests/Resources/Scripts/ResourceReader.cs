// Loads what the bundle lists as resources and logs what it found: a text asset's byte count and
// sum, each numbered clip's sample count, rate and channels, the named clip's, and a missing path.
using CorvaEngine;

public class ResourceReader : MonoBehaviour
{
    void Start()
    {
        TextAsset blob = (TextAsset)Resources.Load("Roms/Test/Blob", typeof(TextAsset));
        Debug.Log("ResourceReader: blob " + Describe(blob));
        Debug.Log("ResourceReader: upper-case blob " + Describe((TextAsset)Resources.Load("ROMS/TEST/BLOB", typeof(TextAsset))));
        for (int n = 3; n <= 6; ++n)
            Debug.Log("ResourceReader: clip " + n + " " + Describe((AudioClip)Resources.Load("Sounds/Test/" + n, typeof(AudioClip))));
        // A run whose files are numbered from an offset: index 0 is file 4.
        for (int i = 0; i <= 1; ++i)
            Debug.Log("ResourceReader: offset clip " + i + " " + Describe((AudioClip)Resources.Load("Sounds/Offset/2-" + i, typeof(AudioClip))));
        Debug.Log("ResourceReader: named clip " + Describe((AudioClip)Resources.Load("Sounds/Named", typeof(AudioClip))));
        Debug.Log("ResourceReader: blob as a clip " + Describe((AudioClip)Resources.Load("Roms/Test/Blob", typeof(AudioClip))));
    }

    static string Describe(TextAsset asset)
    {
        if (asset == null)
            return "missing";
        byte[] bytes = asset.bytes;
        long sum = 0;
        foreach (byte b in bytes)
            sum += b;
        return bytes.Length + " bytes, sum " + sum;
    }

    static string Describe(AudioClip clip)
    {
        if (clip == null)
            return "missing";
        return clip.name + " " + clip.samples + " samples at " + clip.frequency + " Hz, " + clip.channels + " channel(s)";
    }
}
