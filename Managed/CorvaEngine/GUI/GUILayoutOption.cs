// One constraint on a layout cell: its kind and its value, a boxed float for sizes and a boxed int
// for stretch weights and spacing.
namespace CorvaEngine
{
    public sealed class GUILayoutOption
    {
        internal GUILayoutOptionKind kind;
        internal object value;

        internal GUILayoutOption(GUILayoutOptionKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
