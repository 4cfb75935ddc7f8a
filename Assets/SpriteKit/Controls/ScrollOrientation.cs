// The axis a scroll list lays its items along: a row (local x) or a column (local y).
public enum ScrollOrientation
{
    Horizontal = 0,
    Vertical = 1,
}
