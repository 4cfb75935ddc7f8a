// How a scroll list places its items across its axis: centred, against the window's top (a row)
// or left (a column), or against its bottom or right.
public enum ItemAlignment
{
    Center = 0,
    TopOrLeft = 1,
    BottomOrRight = 2,
}
