// Interim: a layout option of the automatic layout, which holds what it was given until that
// layout lands and reads it.
namespace CorvaEngine
{
    public sealed class GUILayoutOption
    {
        internal enum Type { fixedWidth = 0 }

        internal Type type;
        internal object value;

        internal GUILayoutOption(Type type, object value)
        {
            this.type = type;
            this.value = value;
        }
    }
}
