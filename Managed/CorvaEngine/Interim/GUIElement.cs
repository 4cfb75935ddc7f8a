// Interim: the type component accessors answer for a screen-space GUI element.
namespace CorvaEngine
{
    public class GUIElement : Behaviour
    {
    }
}
