// Left out of the stand-in built with CORVA_TEST_NO_GUISTYLE, to show one missing common class.
namespace CorvaEngine
{
#if !CORVA_TEST_NO_GUISTYLE
    public sealed class GUIStyle {}
#endif
}
