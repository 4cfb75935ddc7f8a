// Engine objects as a script sees them.
namespace CorvaEngine
{
    public static class ScriptView
    {
        public static bool IsNull(Object o) { return o == null; }
    }
}
