// Fades a material's main colour.
using CorvaEngine;

public class MaterialColorAnimation : EasedColorAnimation
{
    public Material subject;

    public MaterialColorAnimation() { type = ANIM_TYPE.MATERIAL_COLOR; }

    public static MaterialColorAnimation Do(Material subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        MaterialColorAnimation a = (MaterialColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.MATERIAL_COLOR);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static MaterialColorAnimation Do(Material subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        MaterialColorAnimation a = (MaterialColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.MATERIAL_COLOR);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public void Start(Material material, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(material, mode, begin, destination, interpolator, duration, delay, started, completed);
    }

    public void Start(Material material, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(material, mode, material.color, destination, interpolator, duration, delay, started, completed);
    }

    public void Restart()
    {
        if (subject != null)
            RestartColor();
    }

    public override object GetSubject() { return subject; }
    protected override bool SubjectExists { get { return subject != null; } }
    protected override Color ReadColor() { return subject.color; }
    protected override void WriteColor(Color value) { subject.color = value; }
    protected override void Bind(object component) { subject = (Material)component; }
    protected override object FindSubject(GameObject gameObject)
    {
        Renderer renderer = gameObject.renderer;
        if (renderer == null)
            return null;
        Material material = renderer.material;
        return material != null ? material : null;
    }
}
