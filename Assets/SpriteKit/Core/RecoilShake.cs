// The recoil shakes: a decaying elastic kick per axis around the rest value.
using CorvaEngine;

public abstract class RecoilShake : MagnitudeShake
{
    public Vector3 current;
    public float progress;

    protected override Vector3 Shake(float t)
    {
        progress = t;
        current.x = rest.x + RecoilOffset(magnitude.x, t);
        current.y = rest.y + RecoilOffset(magnitude.y, t);
        current.z = rest.z + RecoilOffset(magnitude.z, t);
        return current;
    }
}
