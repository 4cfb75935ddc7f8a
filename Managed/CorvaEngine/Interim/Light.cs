// Interim: the type component accessors answer for a light.
namespace CorvaEngine
{
    public class Light : Behaviour
    {
    }
}
