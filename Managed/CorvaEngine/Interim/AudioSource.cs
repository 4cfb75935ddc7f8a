// Interim: the type component accessors answer for an audio source.
namespace CorvaEngine
{
    public class AudioSource : Behaviour
    {
    }
}
