// The material colour properties a colour tween may write; each member's name is the property's
// name in the shaders. The project's shaders name their main colour _Color.
public enum ColorProperty
{
    _Color = 0,
    _TintColor = 1,
    _SpecColor = 2,
    _Emission = 3,
}
