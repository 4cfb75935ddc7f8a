// Interim: the type component accessors answer for a GUI text element.
namespace CorvaEngine
{
    public class GUIText : GUIElement
    {
    }
}
