// Who sent a network message and when; the method cache matches it in script signatures.
// Nothing reads its contents yet.
namespace CorvaEngine
{
    public struct NetworkMessageInfo
    {
    }
}
