// How a control asking for its ID takes part in keyboard focus.
namespace CorvaEngine
{
    public enum FocusType
    {
        // Cannot hold the focus, but takes a pending control name.
        NameOnly = 0,
        Keyboard = 1,
        // Takes neither.
        Passive = 2,
    }
}
