// The scene's one-shot sounds: played where the main camera is, unless a test put its recorder in
// the player's place.
using System;
using CorvaEngine;

public static class SceneSound
{
    static Action<AudioClip> s_Player = GameUtils.PlaySoundAtCamera;

    // Null puts the camera player back.
    public static Action<AudioClip> Player
    {
        get { return s_Player; }
        set { s_Player = value ?? GameUtils.PlaySoundAtCamera; }
    }

    public static void PlayAtCamera(AudioClip clip)
    {
        s_Player(clip);
    }
}
