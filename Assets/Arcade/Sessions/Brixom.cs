// The session of the twin-stick game of the Brixom board (one static machine, a 400 x 256 frame): a
// movement stick and a fire-direction stick with no dead zone, one touch start button, every bit a
// one-frame press set again by each frame's polling, every coin also pressing start, and the end of a
// game found in one byte of work memory (0x18 starts it, only 0x30 ends it) with a six-digit BCD score
// whose last byte is the most significant.
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Brixom : EmuGameBase
{
    [DllImport("__Internal")] static extern int Brixom_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Brixom_Dispose();
    [DllImport("__Internal")] static extern int Brixom_InitializeRom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Brixom_InitializeImageRom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Brixom_InitializeEerom(byte[] bytes, int length);
    [DllImport("__Internal")] static extern int Brixom_InitializeCPU();
    [DllImport("__Internal")] static extern void Brixom_SkipStartup();
    [DllImport("__Internal")] static extern void Brixom_RunForOneFrame();
    [DllImport("__Internal")] static extern void Brixom_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Brixom_AddCoin(int player);
    [DllImport("__Internal")] static extern void Brixom_PressStart(int player);
    [DllImport("__Internal")] static extern void Brixom_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Brixom_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Brixom_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Brixom_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Brixom_ReadMemBlock(byte[] output, int address, int length);

    const int kTextureSize = 512;
    const int kEntryCount = 10;
    public const int GameAddress = 0xF76E;
    public const int GameStarted = 0x18;
    public const int GameOver = 0x30;
    public const int ScoreAddress = 0xF6EA;
    // The machine's 400 x 256 corner of the texture (399.5 and 255.5 texels), mirrored left to right.
    const float kPictureWidth = 0.7802734375f;
    const float kPictureHeight = 0.4990234375f;

    public const int MoveUp = 0x01;
    public const int MoveDown = 0x02;
    public const int MoveLeft = 0x04;
    public const int MoveRight = 0x08;
    public const int FireUp = 0x10;
    public const int FireDown = 0x20;
    public const int FireLeft = 0x40;
    public const int FireRight = 0x80;

    public const int FirstSound = 1;
    public const int LastSound = 345;

    // The images in their load order (non-volatile memory, image ROM, program), with the file names
    // of the ROM folder.
    public static readonly string[] RomFiles = { "cmos.bin", "image.bin", "program.bin" };
    const string kResourceFolder = "Roms/Brixom/";
    const string kSoundResourcePrefix = "Sounds/Brixom/";

    // The cabinet layout's children: the start button and the movement stick are the Kovix session's.
    public const string FireStickName = "FireStick";

    public Joystick moveStick;
    public Joystick fireStick;
    public UIPushButton startButton;
    public bool inGame;

    readonly byte[] m_ScoreBuffer = new byte[3];

    public Brixom()
    {
        gameKey = "Brixom";
        machine.pressStart = Brixom_PressStart;
        machine.render = Brixom_Render;
        machine.getPlayedSounds = Brixom_GetPlayedSounds;
        machine.runForOneFrame = Brixom_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.getHighScoreTable = Brixom_GetHighScoreTable;
        machine.setHighScoreTable = Brixom_SetHighScoreTable;
        machine.readMemBlock = Brixom_ReadMemBlock;
        machine.dispose = () => Brixom_Dispose();
        machine.addCoin = Brixom_AddCoin;
    }

    // Every coin also presses start.
    public override void AddCoin()
    {
        base.AddCoin();
        PressStart();
    }

    public override void UpdateControls()
    {
        ReadMoveStick();
        ReadFireStick();
        PollCabinetController();
        Brixom_UpdateControls(0, (uint)controlBits);
    }

    public void ReadMoveStick()
    {
        if (moveStick != null)
            ReadMoveStick(moveStick.value);
    }

    public void ReadFireStick()
    {
        if (fireStick != null)
            ReadFireStick(fireStick.value);
    }

    // No dead zone: the smallest deflection sets its direction, exactly 0 none.
    public void ReadMoveStick(Vector2 p)
    {
        controlBits |= StickBits(p, MoveUp, MoveDown, MoveLeft, MoveRight);
    }

    public void ReadFireStick(Vector2 p)
    {
        controlBits |= StickBits(p, FireUp, FireDown, FireLeft, FireRight);
    }

    static int StickBits(Vector2 p, int up, int down, int left, int right)
    {
        int bits = 0;
        if (p.x < 0f)
            bits |= left;
        else if (p.x > 0f)
            bits |= right;
        if (p.y < 0f)
            bits |= down;
        else if (p.y > 0f)
            bits |= up;
        return bits;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            controlBits |= MoveUp;
        if (c.GetButton(iCadeButton.Down))
            controlBits |= MoveDown;
        if (c.GetButton(iCadeButton.Left))
            controlBits |= MoveLeft;
        if (c.GetButton(iCadeButton.Right))
            controlBits |= MoveRight;
        if (c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB))
            controlBits |= FireLeft;
        if (c.GetButton(iCadeButton.ButtonC))
            controlBits |= FireUp;
        if (c.GetButton(iCadeButton.ButtonD))
            controlBits |= FireDown;
        if (c.GetButton(iCadeButton.ButtonE) || c.GetButton(iCadeButton.ButtonF))
            controlBits |= FireRight;
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void OnStartButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            PressStart();
    }

    // After each machine frame: 0x18 begins a followed game; only 0x30 ends it, with one report.
    public void TrackGameOver()
    {
        int v = ReadMachineByte(GameAddress);
        if (!inGame && v == GameStarted)
            inGame = true;
        if (inGame && v == GameOver)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

    public int ReadFinalScore()
    {
        Brixom_ReadMemBlock(m_ScoreBuffer, ScoreAddress, 3);
        return BcdScore(m_ScoreBuffer);
    }

    // Six BCD digits: byte 2 first (high nibble, then low), then byte 1, then byte 0.
    public static int BcdScore(byte[] b)
    {
        return BcdLeastSignificantByteFirst(b, 3);
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public void ReportScore(int score)
    {
        Debug.Log("Brixom: game over, score " + score.ToString(CultureInfo.InvariantCulture));
        ReportPlayStatistics(score);
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(FirstSound, LastSound, SoundFileAddress,
                       n => kSoundResourcePrefix + n.ToString(CultureInfo.InvariantCulture));
    }

    public static string SoundFileAddress(string folder, int number)
    {
        return "file://" + folder + "/Sounds/" + number.ToString(CultureInfo.InvariantCulture) + ".wav";
    }

    // The machine reports the playback kind in the upper half; stops (10, 13) name the sound one below.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        kind = (entry >> 16) & 0xFFFF;
        if (kind == 10 || kind == 13)
            soundNumber -= 1;
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Brixom", kTextureSize, kPictureWidth, kPictureHeight, true);
    }

    // A refused or missing image keeps the processor from being started and the machine from being
    // initialised; the start-up skip runs whatever happened.
    public override bool InitializeMachine()
    {
        highScoreEntryCount = kEntryCount;
        bool ok = LoadRomImages(true, RomFiles, kResourceFolder, LoadImage);
        if (ok)
            ok = Brixom_InitializeCPU() != 0;
        if (ok)
            ok = Brixom_Initialize(kTextureSize, kTextureSize) != 0;
        Brixom_SkipStartup();
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        switch (which)
        {
        case 0: loaded = Brixom_InitializeEerom(bytes, bytes.Length); break;
        case 1: loaded = Brixom_InitializeImageRom(bytes, bytes.Length); break;
        default: loaded = Brixom_InitializeRom(bytes, bytes.Length); break;
        }
        if (loaded == 0)
            Debug.LogError("Brixom: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        startButton = null;
        moveStick = null;
        fireStick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        startButton = BindButton(Kovix.Bit2ButtonName, OnStartButton) as UIPushButton;
        Transform move = FindInCabinet(Kovix.SteeringName);
        if (move != null)
            moveStick = move.GetComponent<Joystick>();
        Transform fire = FindInCabinet(FireStickName);
        if (fire != null)
            fireStick = fire.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (startButton != null)
            startButton.Hide(hide);
        if (moveStick != null)
            moveStick.SetHidden(hide);
        if (fireStick != null)
            fireStick.SetHidden(hide);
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
