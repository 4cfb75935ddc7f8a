// How a clip or a curve continues past its last key; the values the native curves and clips take.
namespace CorvaEngine
{
    public enum WrapMode
    {
        Once = 1,
        Loop = 2,
        PingPong = 4,
        Default = 0,
        ClampForever = 8,
        Clamp = 1,
    }
}
