// The pending load of a resource; the host looks the type up by name.
namespace CorvaEngine
{
    public sealed class ResourceRequest : AsyncOperation
    {
    }
}
