// The tag of the entry a row of an icon list was made from.
using CorvaEngine;

public class IconRowTag : MonoBehaviour
{
    public int tag;
}
