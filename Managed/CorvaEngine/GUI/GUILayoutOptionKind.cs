// What a layout option constrains; 8 to 12 are accepted and change nothing.
namespace CorvaEngine
{
    internal enum GUILayoutOptionKind
    {
        FixedWidth = 0,
        FixedHeight = 1,
        MinWidth = 2,
        MaxWidth = 3,
        MinHeight = 4,
        MaxHeight = 5,
        StretchWidth = 6,
        StretchHeight = 7,
        Spacing = 13,
    }
}
