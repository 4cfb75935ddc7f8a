// A tilt button for the Skyrax game's controls: a tilt presses only to the side that the ship's
// facing asks for (with or against it, by sameSense), and the game's sound 0, which lets the game's
// own forward input go, moves the button to released without telling the control.
using CorvaEngine;

public class SkyraxTiltButton : TiltButton
{
    public Skyrax game;
    public bool sameSense = true;

    protected override void Start()
    {
        base.Start();
        game = CorvaEngine.Object.FindObjectOfType(typeof(Skyrax)) as Skyrax;
    }

    public void OnEnable()
    {
        Skyrax.SoundZeroPlayed += OnControlsReleased;
    }

    public void OnDisable()
    {
        Skyrax.SoundZeroPlayed -= OnControlsReleased;
    }

    protected override void Update()
    {
        if (game == null)
            return;
        base.Update();
    }

    public void OnControlsReleased()
    {
        pressed = false;
    }

    protected override bool MayPress(float average)
    {
        return PressesToward(average, game != null && game.IsFacingRight(), sameSense);
    }

    // With the flag when sameSense: the positive side while it is set, the negative while it is not;
    // the other way round without sameSense.
    public static bool PressesToward(float average, bool flag, bool sameSense)
    {
        bool withFlag = (average > 0f && flag) || (average < 0f && !flag);
        return sameSense ? withFlag : (average > 0f && !flag) || (average < 0f && flag);
    }
}
