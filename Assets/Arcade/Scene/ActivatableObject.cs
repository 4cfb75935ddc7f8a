// The base of every object of the arcade scene the player can select: what the scene controller
// reads when it selects it, and the activation flag with its three operations.
using CorvaEngine;

public class ActivatableObject : MonoBehaviour
{
    public string leaderboardKey = string.Empty;
    public AudioClip activationSound;
    public bool isActive;
    public bool skipCameraMove;
    public float cameraMoveTime = 0.75f;
    public bool showsHighScore = true;

    // Silent while the player's own music plays.
    public virtual void PlayActivationSound()
    {
        if (activationSound == null)
            return;
        if (MediaPlayerBinding.IsiPodMusicPlaying() || MediaPlayerBinding.IsPlaying())
            return;
        SceneSound.PlayAtCamera(activationSound);
    }

    // A second touch action of the object; most objects have none.
    public virtual void AlternateAction()
    {
    }

    public virtual void Deactivate()
    {
        isActive = false;
    }

    public virtual void Activate()
    {
        isActive = true;
    }
}
