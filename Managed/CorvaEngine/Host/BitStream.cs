// A network serialization stream; the method cache matches it in script signatures.
// Nothing reads its contents yet.
namespace CorvaEngine
{
    public sealed class BitStream
    {
    }
}
