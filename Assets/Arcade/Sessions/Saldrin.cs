// The session of the four-way Z80 game of the Saldrin board. The touch pad's up and down step once
// per press while left and right repeat for as long as they are held (two coroutines of the session,
// started and stopped by name, set their bit before every machine frame); the action button is held;
// the pad's buttons are tinted white or yellow, half transparent in landscape; every coin also
// presses start; and a game byte returning to 0 ends the game, whose six-digit score is reported.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Saldrin : EmuGameBase
{
    [DllImport("__Internal")] static extern int Saldrin_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Saldrin_Dispose();
    [DllImport("__Internal")] static extern int Saldrin_InitProgram(byte[] data, int length);
    [DllImport("__Internal")] static extern int Saldrin_InitTiles(byte[] data, int length);
    [DllImport("__Internal")] static extern int Saldrin_InitSprites(byte[] data, int length);
    [DllImport("__Internal")] static extern void Saldrin_SkipStartup();
    [DllImport("__Internal")] static extern void Saldrin_RunForOneFrame();
    [DllImport("__Internal")] static extern void Saldrin_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Saldrin_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Saldrin_AddCoin(int player);
    [DllImport("__Internal")] static extern void Saldrin_PressStart(int player);
    [DllImport("__Internal")] static extern void Saldrin_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Saldrin_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Saldrin_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Saldrin_ReadMemBlock(byte[] output, int address, int length);

    const int kScreenSize = 512;
    // The picture's 480 rows end at the centre of the texture's row 479.
    public const float VisibleRows = 0.9365234375f;
    public const int GameByteAddress = 0xE4A7;
    public const int ScoreAddress = 0xE3F5;
    const int kScoreDigits = 6;
    const float kStickThreshold = 0.5f;

    public const int RightBit = 0x100;
    public const int LeftBit = 0x200;
    public const int DownBit = 0x400;
    public const int UpBit = 0x800;
    public const int ActionBit = 0x1000;

    // The images in their load order, with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "tiles.bin", "sprites.bin", "program.bin" };
    const string kResourceFolder = "Roms/Saldrin/";
    const string kSoundFileTemplate = "file://{0}/Sounds/{1}.wav";
    const string kSoundResourceTemplate = "Sounds/Saldrin/{0}";
    // Sounds 7-30 and 33-65: 57 in all.
    static readonly int[,] kSoundRanges = { { 7, 30 }, { 33, 65 } };

    // The cabinet layout's children: the action button is the shared first button, then the pad.
    public const string ActionButtonName = "FirstButton";
    public const string UpButtonName = "UpButton";
    public const string DownButtonName = "DownButton";
    public const string LeftButtonName = "LeftButton";
    public const string RightButtonName = "RightButton";
    public const string StickName = "Stick";
    public const string LeftRepeatName = "RepeatLeft";
    public const string RightRepeatName = "RepeatRight";

    public Joystick stick;
    public UIPushButton actionButton;
    public UIPushButton upButton;
    public UIPushButton downButton;
    public UIPushButton leftButton;
    public UIPushButton rightButton;
    public Color releasedColour = new Color(1f, 1f, 1f, 1f);
    public Color pressedColour = new Color(1f, 1f, 0f, 1f);
    public int trackedValue;

    readonly byte[] m_DigitBuffer = new byte[kScoreDigits];
    readonly WaitForEndOfFrame m_EndOfStep = new WaitForEndOfFrame();

    public Saldrin()
    {
        gameKey = "Saldrin";
        machine.pressStart = Saldrin_PressStart;
        machine.addCoin = Saldrin_AddCoin;
        machine.render = Saldrin_Render;
        machine.getPlayedSounds = Saldrin_GetPlayedSounds;
        machine.runForOneFrame = Saldrin_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.getHighScoreTable = Saldrin_GetHighScoreTable;
        machine.setHighScoreTable = Saldrin_SetHighScoreTable;
        machine.readMemBlock = Saldrin_ReadMemBlock;
        machine.dispose = () => Saldrin_Dispose();
    }

    public override void AddCoin()
    {
        base.AddCoin();
        PressStart();
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Saldrin_UpdateControls(0, (uint)controlBits);
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    // Vertical half first, then horizontal; within ±0.5 an axis sets nothing.
    public void ReadStick(Vector2 deflection)
    {
        ReadStickVertical(deflection.y);
        ReadStickHorizontal(deflection.x);
    }

    void ReadStickVertical(float y)
    {
        if (y < -kStickThreshold)
            controlBits |= DownBit;
        else if (y > kStickThreshold)
            controlBits |= UpBit;
    }

    void ReadStickHorizontal(float x)
    {
        if (x < -kStickThreshold)
            controlBits |= LeftBit;
        else if (x > kStickThreshold)
            controlBits |= RightBit;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            controlBits |= UpBit;
        if (c.GetButton(iCadeButton.Down))
            controlBits |= DownBit;
        if (c.GetButton(iCadeButton.Left))
            controlBits |= LeftBit;
        if (c.GetButton(iCadeButton.Right))
            controlBits |= RightBit;
        bool action = c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB) ||
                      c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD) ||
                      c.GetButton(iCadeButton.ButtonE) || c.GetButton(iCadeButton.ButtonF);
        // A press of the drawn action button outlasts a poll with none of the six held.
        HoldFromCabinet(ActionBit, action);
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    // 1 for a press, 0 for its end (up, click, up elsewhere), -1 for events that change nothing.
    static int PressState(PointerEvent e)
    {
        if (e == PointerEvent.Down)
            return 1;
        if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            return 0;
        return -1;
    }

    public void OnActionButton(ref POINTER_INFO pointer)
    {
        int state = PressState(pointer.pointerEvent);
        if (state == 1)
            controlBits |= ActionBit;
        else if (state == 0)
            controlBits &= ~ActionBit;
    }

    void OnStepButton(UIPushButton button, int bit, PointerEvent e)
    {
        int state = PressState(e);
        if (state == 1)
        {
            controlBits |= bit;
            TintButton(button, pressedColour);
        }
        else if (state == 0)
            TintButton(button, releasedColour);
    }

    // The release also takes back the bit the repeat set for the coming machine frame: the repeat
    // ends at the release, not one frame after it.
    void OnRepeatButton(UIPushButton button, string routine, int bit, PointerEvent e)
    {
        int state = PressState(e);
        if (state == 1)
        {
            StartCoroutine(routine);
            TintButton(button, pressedColour);
        }
        else if (state == 0)
        {
            StopCoroutine(routine);
            controlBits &= ~bit;
            TintButton(button, releasedColour);
        }
    }

    public void OnUpButton(ref POINTER_INFO pointer) { OnStepButton(upButton, UpBit, pointer.pointerEvent); }
    public void OnDownButton(ref POINTER_INFO pointer) { OnStepButton(downButton, DownBit, pointer.pointerEvent); }
    public void OnLeftButton(ref POINTER_INFO pointer) { OnRepeatButton(leftButton, LeftRepeatName, LeftBit, pointer.pointerEvent); }
    public void OnRightButton(ref POINTER_INFO pointer) { OnRepeatButton(rightButton, RightRepeatName, RightBit, pointer.pointerEvent); }

    public static void TintButton(UIPushButton button, Color colour)
    {
        if (button == null || button.layers == null)
            return;
        foreach (SpriteRoot layer in button.layers)
        {
            if (layer != null)
                layer.SetColor(colour);
        }
    }

    // The repeats: the bit is set again after every step's pulse clearing, so that every machine
    // frame while the button is held sees it; only the release's stop ends them.
    IEnumerator RepeatLeft()
    {
        while (true)
        {
            controlBits |= LeftBit;
            yield return m_EndOfStep;
        }
    }

    IEnumerator RepeatRight()
    {
        while (true)
        {
            controlBits |= RightBit;
            yield return m_EndOfStep;
        }
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    // The action bit is held; every other bit lasts one machine frame.
    public override void SetupControlMask()
    {
        oneShotControlMask &= ~ActionBit;
    }

    public override void LoadSoundTable()
    {
        List<int> numbers = new List<int>();
        for (int r = 0; r < kSoundRanges.GetLength(0); ++r)
            for (int n = kSoundRanges[r, 0]; n <= kSoundRanges[r, 1]; ++n)
                numbers.Add(n);
        LoadSoundNumbers(numbers,
                         (folder, n) => string.Format(System.Globalization.CultureInfo.InvariantCulture, kSoundFileTemplate, folder, n),
                         n => string.Format(System.Globalization.CultureInfo.InvariantCulture, kSoundResourceTemplate, n));
    }

    // The machine's number is the entry's low byte only (kept as the game has it: numbers above 255
    // do not occur in its table), its kind the action.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFF;
        kind = (entry >> 16) & 0xFFFF;
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Saldrin", kScreenSize, 1f, VisibleRows, false);
    }

    public Texture2D ScreenTexture
    {
        get { return m_ScreenTexture; }
    }

    public override bool InitializeMachine()
    {
        highScoreEntryCount = 10;
        bool ok = Saldrin_Initialize(kScreenSize, kScreenSize) != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        Debug.Log(string.Format("Saldrin machine set-up {0}", ok ? "succeeded" : "failed"));
        Saldrin_SkipStartup();
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        if (which == 0)
            loaded = Saldrin_InitTiles(bytes, bytes.Length);
        else if (which == 1)
            loaded = Saldrin_InitSprites(bytes, bytes.Length);
        else
            loaded = Saldrin_InitProgram(bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Saldrin: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    // The session's own controls are cleared with the shared ones, so that a layout without them
    // leaves nothing of the cabinet before; a repeat running for the old cabinet's button ends.
    public override void SetupCabinetLayout()
    {
        StopCoroutine(LeftRepeatName);
        StopCoroutine(RightRepeatName);
        stick = null;
        actionButton = null;
        upButton = null;
        downButton = null;
        leftButton = null;
        rightButton = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        actionButton = BindButton(ActionButtonName, OnActionButton) as UIPushButton;
        upButton = BindButton(UpButtonName, OnUpButton) as UIPushButton;
        downButton = BindButton(DownButtonName, OnDownButton) as UIPushButton;
        leftButton = BindButton(LeftButtonName, OnLeftButton) as UIPushButton;
        rightButton = BindButton(RightButtonName, OnRightButton) as UIPushButton;
        releasedColour = new Color(1f, 1f, 1f, 1f);
        pressedColour = new Color(1f, 1f, 0f, 1f);
        bool landscape = OrientationManager.currentOrientation == OrientationManager.LandscapeLeft ||
                         OrientationManager.currentOrientation == OrientationManager.LandscapeRight;
        if (landscape)
        {
            releasedColour.a = 0.5f;
            pressedColour.a = 0.5f;
        }
        Transform stickObject = FindInCabinet(StickName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        foreach (UIPushButton button in new UIPushButton[] { actionButton, upButton, downButton, leftButton, rightButton })
        {
            if (button != null)
                button.Hide(hide);
        }
        if (stick != null)
            stick.SetHidden(hide);
    }

    // After each machine frame: the game byte back at 0 after a followed game reports its score; the
    // first non-zero value after a 0 starts following a game.
    public void TrackGameOver()
    {
        int v = ReadGameByte();
        if (trackedValue != 0 && v == 0)
        {
            ReportScore(ReadFinalScore());
            trackedValue = 0;
        }
        if (trackedValue == 0 && v != 0)
            trackedValue = v;
    }

    public bool IsGameRunning()
    {
        return trackedValue != 0 && ReadGameByte() != 0;
    }

    public void ReportScore(int score)
    {
        Debug.Log("Saldrin: the game ended with " + score.ToString(System.Globalization.CultureInfo.InvariantCulture) + " points");
        ReportPlayStatistics(score);
    }

    public int ReadGameByte()
    {
        return ReadMachineByte(GameByteAddress);
    }

    // Six bytes of one decimal digit each, most significant first.
    public int ReadFinalScore()
    {
        Saldrin_ReadMemBlock(m_DigitBuffer, ScoreAddress, kScoreDigits);
        int score = 0;
        for (int k = 0; k < kScoreDigits; ++k)
            score = score * 10 + m_DigitBuffer[k];
        return score;
    }

    // The end of the session: a running game's score is reported once. It runs once, at the
    // application's quit (while the ticket tracker still lives) or else when the session goes.
    protected override void ReportGameAtRelease()
    {
        if (machineReady && IsGameRunning())
        {
            ReportScore(ReadFinalScore());
            trackedValue = 0;
        }
    }

}
