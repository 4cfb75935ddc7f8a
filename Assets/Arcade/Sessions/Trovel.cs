// The session of the game of the Trovel board (one static machine, a 512 x 400 frame): an eight-way
// stick, four touch buttons (one held, one toggling its bit at every tap, two one-frame presses), a
// coin that is only a start press, two families of sounds (the second taking an index in its file
// name), and the end of a game found in one byte of work memory with an eight-digit BCD score
// stored least significant byte first.
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Trovel : EmuGameBase
{
    [DllImport("__Internal")] static extern int Trovel_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Trovel_Dispose();
    [DllImport("__Internal")] static extern int Trovel_InitializeRom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Trovel_InitializeImageRom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Trovel_InitializeEerom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Trovel_InitializeCPU();
    [DllImport("__Internal")] static extern void Trovel_SkipStartup();
    [DllImport("__Internal")] static extern void Trovel_RunForOneFrame();
    [DllImport("__Internal")] static extern void Trovel_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Trovel_PressStart(int player);
    [DllImport("__Internal")] static extern void Trovel_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Trovel_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Trovel_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Trovel_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Trovel_ReadMemBlock(byte[] output, int address, int length);

    const int kTextureSize = 512;
    const int kEntryCount = 20;
    public const int OneShotMask = unchecked((int)0xFFFFCFCF);
    public const int GameAddress = 0x17B6;
    public const int ScoreAddress = 0x16DA;
    // The machine's 399.5 rows of 512 in the texture; the picture is mirrored across the full width.
    const float kPictureHeight = 0.7802734375f;

    public const int Up = 0x1;
    public const int Down = 0x2;
    public const int Left = 0x4;
    public const int Right = 0x8;
    public const int ThirdBit = 0x10;
    public const int FirstBit = 0x20;
    public const int SecondBit = 0x40;
    public const int FourthBit = 0x80;

    // The sound families: numbers 0-208 by number, 258-473 as 256 + an index 2-217.
    public const int FirstFamilyLast = 208;
    public const int SecondFamilyBase = 256;
    public const int SecondFamilyFirstIndex = 2;
    public const int SecondFamilyLastIndex = 217;

    // The images in their load order (non-volatile memory, image ROM, program), with the file names
    // of the ROM folder.
    public static readonly string[] RomFiles = { "cmos.bin", "image.bin", "program.bin" };
    const string kResourceFolder = "Roms/Trovel/";
    const string kSoundResourcePrefix = "Sounds/Trovel/";
    const string kSecondFamilyInfix = "-2-";

    // The cabinet layout's children: the first three buttons and the stick are the Kovix session's.
    public const string FourthButtonName = "TrovelButton";

    public Joystick stick;
    public UIPushButton firstButton;
    public UIPushButton secondButton;
    public UIPushButton thirdButton;
    public UIPushButton fourthButton;
    public bool inGame;

    readonly byte[] m_ScoreBuffer = new byte[4];

    public Trovel()
    {
        gameKey = "Trovel";
        machine.pressStart = Trovel_PressStart;
        machine.render = Trovel_Render;
        machine.getPlayedSounds = Trovel_GetPlayedSounds;
        machine.runForOneFrame = Trovel_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.getHighScoreTable = Trovel_GetHighScoreTable;
        machine.setHighScoreTable = Trovel_SetHighScoreTable;
        machine.readMemBlock = Trovel_ReadMemBlock;
        machine.dispose = () => Trovel_Dispose();
    }

    // A coin is only a start press: the machine's coin entry point is never called.
    public override void AddCoin()
    {
        PressStart();
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Trovel_UpdateControls(0, (uint)controlBits);
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    // Within 0.2 of each other both axes count, otherwise the larger alone.
    public void ReadStick(Vector2 p)
    {
        float ax = Mathf.Abs(p.x), ay = Mathf.Abs(p.y);
        if (Mathf.Abs(ax - ay) < 0.2f)
        {
            ReadStickHorizontal(p.x);
            ReadStickVertical(p.y);
        }
        else if (ay < ax)
            ReadStickHorizontal(p.x);
        else
            ReadStickVertical(p.y);
    }

    public void ReadStickHorizontal(float x)
    {
        if (x < 0f)
            controlBits |= Left;
        else if (x > 0f)
            controlBits |= Right;
    }

    public void ReadStickVertical(float y)
    {
        if (y < 0f)
            controlBits |= Down;
        else if (y > 0f)
            controlBits |= Up;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            controlBits |= Up;
        if (c.GetButton(iCadeButton.Down))
            controlBits |= Down;
        if (c.GetButton(iCadeButton.Left))
            controlBits |= Left;
        if (c.GetButton(iCadeButton.Right))
            controlBits |= Right;
        if (c.GetButton(iCadeButton.ButtonA))
            controlBits |= FourthBit;
        // B and D decide the two held bits while the cabinet uses them; a drawn button's press or
        // toggle outlasts a poll that finds them untouched.
        HoldFromCabinet(FirstBit, c.GetButton(iCadeButton.ButtonB));
        if (c.GetButton(iCadeButton.ButtonC))
            controlBits |= SecondBit;
        HoldFromCabinet(ThirdBit, c.GetButton(iCadeButton.ButtonD));
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void OnFirstButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            controlBits |= FirstBit;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            controlBits &= ~FirstBit;
    }

    public void OnSecondButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= SecondBit;
    }

    public void OnThirdButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits ^= ThirdBit;
    }

    public void OnFourthButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= FourthBit;
    }

    // After each machine frame: the game byte not 0 begins a followed game, its return to 0 reports
    // the score once.
    public void TrackGameOver()
    {
        int v = ReadMachineByte(GameAddress);
        if (!inGame && v != 0)
            inGame = true;
        else if (inGame && v == 0)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

    public int ReadFinalScore()
    {
        Trovel_ReadMemBlock(m_ScoreBuffer, ScoreAddress, 4);
        return BcdScore(m_ScoreBuffer);
    }

    // Eight BCD digits, byte 3 the most significant; within a byte the high nibble first.
    public static int BcdScore(byte[] b)
    {
        return BcdLeastSignificantByteFirst(b, 4);
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public void ReportScore(int score)
    {
        Debug.Log("Trovel: game over, score " + score.ToString(CultureInfo.InvariantCulture));
        ReportPlayStatistics(score);
    }

    // Both families through one loading routine; the second family's files carry the index.
    public override void LoadSoundTable()
    {
        var numbers = new List<int>();
        for (int n = 0; n <= FirstFamilyLast; ++n)
            numbers.Add(n);
        for (int n = SecondFamilyFirstIndex; n <= SecondFamilyLastIndex; ++n)
            numbers.Add(SecondFamilyBase + n);
        LoadSoundNumbers(numbers, SoundFileAddress, SoundResourcePath);
    }

    public static string SoundFileName(int number)
    {
        if (number < SecondFamilyBase)
            return number.ToString(CultureInfo.InvariantCulture);
        return "Trovel" + kSecondFamilyInfix + (number - SecondFamilyBase).ToString(CultureInfo.InvariantCulture);
    }

    public static string SoundFileAddress(string folder, int number)
    {
        return "file://" + folder + "/Sounds/" + SoundFileName(number) + ".wav";
    }

    public static string SoundResourcePath(int number)
    {
        return kSoundResourcePrefix + SoundFileName(number);
    }

    // The machine reports the playback kind in the upper half; stops (10, 13) name the sound one below.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        kind = (entry >> 16) & 0xFFFF;
        if (kind == 10 || kind == 13)
            soundNumber -= 1;
    }

    public override void SetupControlMask()
    {
        oneShotControlMask &= ~ThirdBit;
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Trovel", kTextureSize, 1f, kPictureHeight, true);
    }

    // A refused or missing image keeps the processor from being started and the machine from being
    // initialised; the start-up skip runs whatever happened.
    public override bool InitializeMachine()
    {
        oneShotControlMask = OneShotMask;
        highScoreEntryCount = kEntryCount;
        bool ok = LoadRomImages(true, RomFiles, kResourceFolder, LoadImage);
        if (ok)
            ok = Trovel_InitializeCPU() != 0;
        if (ok)
            ok = Trovel_Initialize(kTextureSize, kTextureSize) != 0;
        Trovel_SkipStartup();
        Debug.Log(string.Format("Trovel machine set-up {0}", ok ? "succeeded" : "failed"));
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        switch (which)
        {
        case 0: loaded = Trovel_InitializeEerom(bytes, bytes.Length); break;
        case 1: loaded = Trovel_InitializeImageRom(bytes, bytes.Length); break;
        default: loaded = Trovel_InitializeRom(bytes, bytes.Length); break;
        }
        if (loaded == 0)
            Debug.LogError("Trovel: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        firstButton = null;
        secondButton = null;
        thirdButton = null;
        fourthButton = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        firstButton = BindButton(Kovix.Bit2ButtonName, OnFirstButton) as UIPushButton;
        secondButton = BindButton(Kovix.Bit8ButtonName, OnSecondButton) as UIPushButton;
        thirdButton = BindButton(Kovix.Bit4ButtonName, OnThirdButton) as UIPushButton;
        fourthButton = BindButton(FourthButtonName, OnFourthButton) as UIPushButton;
        Transform stickObject = FindInCabinet(Kovix.SteeringName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        foreach (UIPushButton button in new[] { firstButton, secondButton, thirdButton, fourthButton })
            if (button != null)
                button.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // The end of the session, once: a followed game reports its score, then the machine goes. At the
    // application's quit this runs while the ticket tracker that keeps the high scores is still there.
    protected override void ReportGameAtRelease()
    {
        if (inGame && machineReady)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

}
