// Three numbers kept together.
public class ThreeFloats
{
    public float first;
    public float second;
    public float third;

    public ThreeFloats(float first, float second, float third)
    {
        this.first = first;
        this.second = second;
        this.third = third;
    }
}
