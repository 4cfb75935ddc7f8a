// The session of the Z80 game of the Quendal board: four directions and one fire button, each bit one
// machine frame; the touch pad's four directions repeat while held (coroutines of the session started
// and stopped by name); the machine has no high-score entry points, so the table of ten 2-byte packed
// BCD scores is read and written in machine RAM; the picture is a mirrored 320 x 208 corner of the
// texture; one ROM image, then the CPU start. A coin presses start only outside a game.
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Quendal : EmuGameBase
{
    [DllImport("__Internal")] static extern int Quendal_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Quendal_Dispose();
    [DllImport("__Internal")] static extern int Quendal_InitializeRom(byte[] data, int length);
    [DllImport("__Internal")] static extern int Quendal_InitializeCPU();
    [DllImport("__Internal")] static extern void Quendal_SkipStartup();
    [DllImport("__Internal")] static extern void Quendal_RunForOneFrame();
    [DllImport("__Internal")] static extern void Quendal_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Quendal_AddCoin(int player);
    [DllImport("__Internal")] static extern void Quendal_PressStart(int player);
    [DllImport("__Internal")] static extern void Quendal_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Quendal_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Quendal_ReadMemBlock(byte[] output, int address, int length);
    [DllImport("__Internal")] static extern void Quendal_WriteMemBlock(byte[] input, int address, int length);

    const int kTextureSize = 512;
    const int kEntryCount = 10;
    const int kEntrySize = 2;
    public const int GameAddress = 0xD349;
    public const int ScoreAddress = 0xD31D;
    public const int TableAddress = 0xD304;
    public const int TableLength = kEntryCount * kEntrySize;
    const float kStickThreshold = 0.5f;
    // The machine's 320 x 208 corner of the texture, mirrored horizontally.
    const float kPictureWidth = 0.6240234375f;
    const float kPictureHeight = 0.4052734375f;
    const float kStartGuardSeconds = 1.0f;

    public const int FireBit = 0x04;
    public const int UpBit = 0x08;
    public const int DownBit = 0x10;
    public const int LeftBit = 0x20;
    public const int RightBit = 0x40;

    public static readonly string[] RomFiles = { "program.bin" };
    const string kResourceFolder = "Roms/Quendal/";
    // Sounds 0-27 by number; sounds 50-128 by their index 0-78 in the second family.
    const int kFirstFamilyLast = 27;
    const int kSecondFamilyBase = 50;
    const int kSecondFamilyLast = 78;
    const string kSoundFileTemplate = "file://{0}/Sounds/{1}.wav";
    const string kSecondSoundFileTemplate = "file://{0}/Sounds/Quendal-2-{1}.wav";
    const string kSoundResourceTemplate = "Sounds/Quendal/{0}";
    const string kSecondSoundResourceTemplate = "Sounds/Quendal/2-{0}";

    // The pad's children and repeat routines are the Saldrin session's; the fire button is the
    // Kovix session's first button, the stick the Ostrak session's.
    public const string UpButtonName = "UpButton";
    public const string DownButtonName = "DownButton";
    public const string LeftButtonName = "LeftButton";
    public const string RightButtonName = "RightButton";
    public const string UpRepeatName = "RepeatUp";
    public const string DownRepeatName = "RepeatDown";
    public const string LeftRepeatName = "RepeatLeft";
    public const string RightRepeatName = "RepeatRight";
    public const string StartGuardName = "GuardStart";

    public Joystick stick;
    public UIPushButton fireButton;
    public UIPushButton upButton;
    public UIPushButton downButton;
    public UIPushButton leftButton;
    public UIPushButton rightButton;
    public bool inGame;
    public bool startBlocked;
    public Color releasedColour = new Color(1f, 1f, 1f, 1f);
    public Color pressedColour = new Color(1f, 1f, 0f, 1f);

    readonly byte[] m_ByteBuffer = new byte[2];
    readonly WaitForEndOfFrame m_EndOfStep = new WaitForEndOfFrame();

    public Quendal()
    {
        gameKey = "Quendal";
        machine.render = Quendal_Render;
        machine.getPlayedSounds = Quendal_GetPlayedSounds;
        machine.runForOneFrame = Quendal_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.readMemBlock = Quendal_ReadMemBlock;
        machine.dispose = () => Quendal_Dispose();
    }

    // Ignored in a game and while the start guard holds (nothing of the session starts the guard).
    public override void PressStart()
    {
        if (inGame || startBlocked)
            return;
        Quendal_PressStart(0);
    }

    public override void AddCoin()
    {
        Quendal_AddCoin(0);
        PressStart();
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Quendal_UpdateControls(0, (uint)controlBits);
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    public void ReadStick(Vector2 p)
    {
        if (p.x < -kStickThreshold)
            controlBits |= LeftBit;
        if (p.x > kStickThreshold)
            controlBits |= RightBit;
        if (p.y < -kStickThreshold)
            controlBits |= DownBit;
        if (p.y > kStickThreshold)
            controlBits |= UpBit;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        PollCabinet(c.GetButton(iCadeButton.Up), c.GetButton(iCadeButton.Down), c.GetButton(iCadeButton.Left),
                    c.GetButton(iCadeButton.Right),
                    c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB) ||
                        c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD) ||
                        c.GetButton(iCadeButton.ButtonE) || c.GetButton(iCadeButton.ButtonF));
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void PollCabinet(bool up, bool down, bool left, bool right, bool anyButton)
    {
        if (up)
            controlBits |= UpBit;
        if (down)
            controlBits |= DownBit;
        if (left)
            controlBits |= LeftBit;
        if (right)
            controlBits |= RightBit;
        // A press of the drawn fire button outlasts a poll with none of the six held.
        HoldFromCabinet(FireBit, anyButton);
    }

    public void OnFireButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= FireBit;
    }

    // The release also takes back the bit the repeat set for the coming machine frame: the repeat ends
    // at the release, not one frame after it.
    void OnRepeatButton(UIPushButton button, string routine, int bit, PointerEvent e)
    {
        if (e == PointerEvent.Down)
        {
            StartCoroutine(routine);
            TintButton(button, pressedColour);
        }
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
        {
            StopCoroutine(routine);
            controlBits &= ~bit;
            TintButton(button, releasedColour);
        }
    }

    public void OnUpButton(ref POINTER_INFO pointer) { OnRepeatButton(upButton, UpRepeatName, UpBit, pointer.pointerEvent); }
    public void OnDownButton(ref POINTER_INFO pointer) { OnRepeatButton(downButton, DownRepeatName, DownBit, pointer.pointerEvent); }
    public void OnLeftButton(ref POINTER_INFO pointer) { OnRepeatButton(leftButton, LeftRepeatName, LeftBit, pointer.pointerEvent); }
    public void OnRightButton(ref POINTER_INFO pointer) { OnRepeatButton(rightButton, RightRepeatName, RightBit, pointer.pointerEvent); }

    public void TintButton(UIPushButton button, Color colour)
    {
        if (button == null || button.layers == null)
            return;
        foreach (SpriteRoot layer in button.layers)
            if (layer != null)
                layer.SetColor(colour);
    }

    // Each repeat sets its bit again after every step's pulse clearing, so every machine frame while
    // the button is held sees it; only the release's stop ends it.
    IEnumerator RepeatUp()
    {
        while (true)
        {
            controlBits |= UpBit;
            yield return m_EndOfStep;
        }
    }

    IEnumerator RepeatDown()
    {
        while (true)
        {
            controlBits |= DownBit;
            yield return m_EndOfStep;
        }
    }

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

    // Blocks the start for a second. Nothing of the session starts it (kept as the game has it), so
    // startBlocked stays false unless a caller starts the routine by name.
    IEnumerator GuardStart()
    {
        startBlocked = true;
        yield return new WaitForSeconds(kStartGuardSeconds);
        startBlocked = false;
    }

    // After each machine frame: the game byte at 1 begins a game; back at 0 it ends with a report.
    public void TrackGameOver()
    {
        TrackGameOver(ReadGameByte());
    }

    public void TrackGameOver(int value)
    {
        if (!inGame && value == 1)
            inGame = true;
        if (inGame && value == 0)
        {
            inGame = false;
            ReportScore(ReadScore());
        }
    }

    public int ReadGameByte()
    {
        return ReadMachineByte(GameAddress);
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public int ReadScore()
    {
        Quendal_ReadMemBlock(m_ByteBuffer, ScoreAddress, 2);
        return (int)DecodeScore(m_ByteBuffer[0], m_ByteBuffer[1]);
    }

    // The hundreds up: the low byte holds the thousands and hundreds, the high byte the hundred-thousands
    // and ten-thousands; the tens and units are always 0.
    public static uint DecodeScore(byte low, byte high)
    {
        return (uint)((high >> 4) * 100000 + (high & 0xF) * 10000 + (low >> 4) * 1000 + (low & 0xF) * 100);
    }

    public void ReportScore(int score)
    {
        Debug.Log("Quendal game over, score " + score.ToString(CultureInfo.InvariantCulture));
        ReportPlayStatistics(score);
    }

    public override void LoadSoundTable()
    {
        List<int> numbers = new List<int>();
        for (int n = 0; n <= kFirstFamilyLast; ++n)
            numbers.Add(n);
        for (int index = 0; index <= kSecondFamilyLast; ++index)
            numbers.Add(kSecondFamilyBase + index);
        LoadSoundNumbers(numbers, SoundFileAddress, SoundResourcePath);
    }

    public static string SoundFileAddress(string folder, int number)
    {
        if (number < kSecondFamilyBase)
            return string.Format(CultureInfo.InvariantCulture, kSoundFileTemplate, folder, number);
        return string.Format(CultureInfo.InvariantCulture, kSecondSoundFileTemplate, folder, number - kSecondFamilyBase);
    }

    public static string SoundResourcePath(int number)
    {
        if (number < kSecondFamilyBase)
            return string.Format(CultureInfo.InvariantCulture, kSoundResourceTemplate, number);
        return string.Format(CultureInfo.InvariantCulture, kSecondSoundResourceTemplate, number - kSecondFamilyBase);
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Quendal", kTextureSize, kPictureWidth, kPictureHeight, true);
    }

    // The image, then the CPU start only when it loaded; the start-up skip whatever happened.
    public override bool InitializeMachine()
    {
        highScoreEntryCount = kEntryCount;
        highScoreEntrySize = kEntrySize;
        bool ok = Quendal_Initialize(kTextureSize, kTextureSize) != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        if (ok)
            ok = Quendal_InitializeCPU() != 0;
        Quendal_SkipStartup();
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded = Quendal_InitializeRom(bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Quendal: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    // A repeat running for the old cabinet's button ends with the layout.
    public override void SetupCabinetLayout()
    {
        foreach (string routine in new[] { UpRepeatName, DownRepeatName, LeftRepeatName, RightRepeatName })
            StopCoroutine(routine);
        stick = null;
        fireButton = null;
        upButton = null;
        downButton = null;
        leftButton = null;
        rightButton = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        fireButton = BindButton(Kovix.Bit2ButtonName, OnFireButton) as UIPushButton;
        upButton = BindButton(UpButtonName, OnUpButton) as UIPushButton;
        downButton = BindButton(DownButtonName, OnDownButton) as UIPushButton;
        leftButton = BindButton(LeftButtonName, OnLeftButton) as UIPushButton;
        rightButton = BindButton(RightButtonName, OnRightButton) as UIPushButton;
        Transform stickObject = FindInCabinet(Ostrak.StickName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
        cabinetController = cabinet.GetComponent<iCadeController>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        foreach (UIPushButton button in new[] { fireButton, upButton, downButton, leftButton, rightButton })
            if (button != null)
                button.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // Initials are not kept; the millions and the tens and units are dropped.
    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        uint s = entry.score;
        table[r + 1] = (byte)((s % 1000000) / 100000 * 16 + (s % 100000) / 10000);
        table[r] = (byte)((s % 10000) / 1000 * 16 + (s % 1000) / 100);
    }

    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        return new HighScores.HighScoreEntry(null, "   ", DecodeScore(table[r], table[r + 1]));
    }

    public override void SetHighScoreTable(byte[] table)
    {
        Quendal_WriteMemBlock(table, TableAddress, table.Length);
    }

    public override byte[] GetHighScoreTable()
    {
        byte[] table = new byte[TableLength];
        Quendal_ReadMemBlock(table, TableAddress, TableLength);
        return table;
    }

    // The machine's table cleared.
    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(new byte[TableLength]);
    }

    protected override void ReportGameAtRelease()
    {
        if (inGame && machineReady)
        {
            inGame = false;
            ReportScore(ReadScore());
        }
    }

}
