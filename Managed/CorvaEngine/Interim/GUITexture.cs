// Interim: the type component accessors answer for a GUI texture element.
namespace CorvaEngine
{
    public class GUITexture : GUIElement
    {
    }
}
