// Where a scroll list's first item sits: at the top of a column or the left of a row (Forward), or
// at the bottom or the right (Reverse).
public enum ScrollDirection
{
    Forward = 0,
    Reverse = 1,
}
