// One step of a super-sprite sequence: a state sprite and the name of the animation it plays.
using System;
using CorvaEngine;

[Serializable]
public class SuperSpriteAnimElement
{
    public StateSpriteBase sprite;
    public string animName;
    [NonSerialized] public FrameAnimation anim;

    // The sprite's animations are looked up with its object switched on, as they are built at its
    // wake-up; an object switched on for the lookup is switched off again.
    public void Resolve()
    {
        if (sprite == null)
            return;
        GameObject holder = sprite.gameObject;
        bool activated = false;
        if (!holder.activeInHierarchy)
        {
            holder.SetActive(true);
            activated = true;
        }
        anim = sprite.FindAnimation(animName);
        if (anim == null)
            Debug.LogError("The animation \"" + (animName ?? "(null)") + "\" of the sequence step on the sprite \"" + sprite.name + "\" does not exist; the step is skipped.");
        if (activated)
            holder.SetActive(false);
    }

    public void Play() { sprite.PlayAnim(anim, 0); }

    public void PlayInReverse() { sprite.PlayAnimInReverse(anim); }
}
