// Whether a message by name must find a receiver; the engine hands it on and reports nothing
// either way.
namespace CorvaEngine
{
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
