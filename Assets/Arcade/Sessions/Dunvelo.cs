// The session of the two-player game of the Dunvelo board: a machine object reached through its handle,
// a picture in two layers (background and foreground) that the screen's material draws one over the
// other, one stick and two buttons, a high-score table read straight from the machine's memory and
// kept as texts of seven numbers, and a game followed from its start byte to its end byte.
using System;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Dunvelo : EmuGameBase
{
    [DllImport("__Internal")] static extern IntPtr Dunvelo_Initialize(int width, int height);
    [DllImport("__Internal")] static extern void Dunvelo_Dispose(IntPtr handle);
    [DllImport("__Internal")] static extern int Dunvelo_InitializeRom(IntPtr handle, byte[] data, int length);
    [DllImport("__Internal")] static extern int Dunvelo_InitializeGfx(IntPtr handle, byte[] data, int length);
    [DllImport("__Internal")] static extern void Dunvelo_SkipStartup(IntPtr handle);
    [DllImport("__Internal")] static extern void Dunvelo_RunForOneFrame(IntPtr handle);
    [DllImport("__Internal")] static extern void Dunvelo_UpdateControls(IntPtr handle, int player, uint bits);
    [DllImport("__Internal")] static extern void Dunvelo_AddCoin(IntPtr handle, int player);
    [DllImport("__Internal")] static extern void Dunvelo_PressStart(IntPtr handle, int player);
    [DllImport("__Internal")] static extern void Dunvelo_GetPlayedSounds(IntPtr handle, int[] output, int max);
    [DllImport("__Internal")] static extern void Dunvelo_RenderBackground(IntPtr handle, int texture, int width, int height);
    [DllImport("__Internal")] static extern void Dunvelo_RenderForeground(IntPtr handle, int texture, int width, int height);
    [DllImport("__Internal")] static extern void Dunvelo_ReadMemBlock(IntPtr handle, byte[] output, int address, int length);
    [DllImport("__Internal")] static extern void Dunvelo_WriteMemBlock(IntPtr handle, byte[] input, int address, int length);

    const int kTextureSize = 512;
    const int kColorFormat = 5;
    const int kEntryCount = 40;
    const int kEntrySize = 20;
    const int kValues = 7;
    const int kInitialValue = 0x24;
    const int kInitialValues = 3;
    const char kSeparator = '|';
    const int kGameStartAddress = 0x60144;
    const int kGameEndAddress = 0x6053E;
    const int kTableAddress = 0x62CF0;
    const int kFirstSound = 0;
    const int kLastSound = 150;
    const float kDiagonalBand = 0.2f;
    const int kFirstButtonBit = 0x200;
    const int kSecondButtonBit = 0x100;

    // The images in their load order (graphics first), with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "graphics.bin", "program.bin" };
    const string kResourceFolder = "Roms/Dunvelo/";
    const string kSoundResourcePrefix = "Sounds/Dunvelo/";
    public const string BackgroundProperty = "_Background";
    public const string ForegroundProperty = "_Foreground";
    const string kBadRecordText = "Dunvelo: a high-score record is not seven numbers: ";

    public Joystick stick;
    public UIPushButton firstButton;
    public UIPushButton secondButton;
    public Texture2D backgroundTexture;
    public Texture2D foregroundTexture;
    public bool inGame;

    public Dunvelo()
    {
        gameKey = "Dunvelo";
        machine.pressStart = p => Dunvelo_PressStart(machineHandle, p);
        machine.addCoin = p => Dunvelo_AddCoin(machineHandle, p);
        machine.getPlayedSounds = (output, max) => Dunvelo_GetPlayedSounds(machineHandle, output, max);
        machine.runForOneFrame = () => Dunvelo_RunForOneFrame(machineHandle);
        machine.afterFrame = TrackGameOver;
        machine.readMemBlock = (output, address, length) => Dunvelo_ReadMemBlock(machineHandle, output, address, length);
    }

    public override void RenderScreen()
    {
        Dunvelo_RenderBackground(machineHandle, backgroundTexture.GetNativeTextureID(), kTextureSize, kTextureSize);
        Dunvelo_RenderForeground(machineHandle, foregroundTexture.GetNativeTextureID(), kTextureSize, kTextureSize);
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Dunvelo_UpdateControls(machineHandle, 0, (uint)controlBits);
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    // Only the first button is held across machine frames.
    public override void SetupControlMask()
    {
        oneShotControlMask &= ~kFirstButtonBit;
    }

    // No dead zone; within the diagonal band both axes count, otherwise the larger one alone.
    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    public void ReadStick(Vector2 position)
    {
        float ax = Mathf.Abs(position.x), ay = Mathf.Abs(position.y);
        if (Mathf.Abs(ax - ay) < kDiagonalBand)
        {
            ReadStickHorizontal(position.x);
            ReadStickVertical(position.y);
        }
        else if (ax > ay)
            ReadStickHorizontal(position.x);
        else
            ReadStickVertical(position.y);
    }

    public void ReadStickHorizontal(float x)
    {
        if (x < 0f)
            controlBits |= 0x20;
        else if (x > 0f)
            controlBits |= 0x10;
    }

    public void ReadStickVertical(float y)
    {
        if (y < 0f)
            controlBits |= 0x40;
        else if (y > 0f)
            controlBits |= 0x80;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            controlBits |= 0x80;
        if (c.GetButton(iCadeButton.Down))
            controlBits |= 0x40;
        if (c.GetButton(iCadeButton.Left))
            controlBits |= 0x20;
        if (c.GetButton(iCadeButton.Right))
            controlBits |= 0x10;
        // The first button is held: the cabinet lets go of it only where it held it, so that a drawn
        // button's press outlasts the poll.
        HoldFromCabinet(kFirstButtonBit, c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB));
        if (c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD))
            controlBits |= kSecondButtonBit;
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void OnFirstButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            controlBits |= kFirstButtonBit;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            controlBits &= ~kFirstButtonBit;
    }

    public void OnSecondButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= kSecondButtonBit;
    }

    // After each machine frame: the start byte begins a followed game, its end byte reports the score;
    // one of the two tests a frame.
    public void TrackGameOver()
    {
        if (!inGame)
        {
            if (ReadMachineByte(kGameStartAddress) != 0)
                inGame = true;
        }
        else if (ReadMachineByte(kGameEndAddress) != 0)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public void ReportScore(int score)
    {
        ReportPlayStatistics(score);
    }

    // The machine's own weights: the second byte counts 1005.
    public int ReadFinalScore()
    {
        return ReadMachineByte(0x60393) * 1000 + ReadMachineByte(0x60395) * 1005 + ReadMachineByte(0x60373) * 1000 +
               ReadMachineByte(0x60399) * 1000;
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(kFirstSound, kLastSound, SoundFileAddress,
                       n => kSoundResourcePrefix + n.ToString(CultureInfo.InvariantCulture));
    }

    public static string SoundFileAddress(string folder, int number)
    {
        return "file://" + folder + "/Sounds/" + number.ToString(CultureInfo.InvariantCulture) + ".wav";
    }

    public override bool SetupScreenTexture()
    {
        backgroundTexture = MakeTexture(kTextureSize, (TextureFormat)kColorFormat);
        foregroundTexture = MakeTexture(kTextureSize, (TextureFormat)kColorFormat);
        if (backgroundTexture == null || foregroundTexture == null)
        {
            Debug.LogError("Dunvelo: the layer textures could not be made");
            return false;
        }
        Renderer screen = GetComponent<Renderer>();
        if (screen != null)
        {
            screen.material.SetTexture(BackgroundProperty, backgroundTexture);
            screen.material.SetTexture(ForegroundProperty, foregroundTexture);
        }
        ScaleScreenUv(1f, 1f, true);
        return true;
    }

    // A machine that could not be made loads nothing and skips nothing; otherwise the start-up skip runs
    // whatever the images did.
    public override bool InitializeMachine()
    {
        highScoreEntryCount = kEntryCount;
        highScoreEntrySize = kEntrySize;
        machineHandle = Dunvelo_Initialize(kTextureSize, kTextureSize);
        if (machineHandle == IntPtr.Zero)
        {
            Debug.LogError("Dunvelo: the machine could not be made");
            return false;
        }
        bool ok = LoadRomImages(true, RomFiles, kResourceFolder, LoadImage);
        Dunvelo_SkipStartup(machineHandle);
        Debug.Log(string.Format("Dunvelo machine set-up {0}", ok ? "succeeded" : "failed"));
        return ok;
    }

    bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded = which == 0 ? Dunvelo_InitializeGfx(machineHandle, bytes, bytes.Length)
                                : Dunvelo_InitializeRom(machineHandle, bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Dunvelo: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        firstButton = null;
        secondButton = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        firstButton = BindButton(Kovix.Bit2ButtonName, OnFirstButton) as UIPushButton;
        secondButton = BindButton(Kovix.Bit8ButtonName, OnSecondButton) as UIPushButton;
        Transform stickObject = FindInCabinet(Kovix.SteeringName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (firstButton != null)
            firstButton.Hide(hide);
        if (secondButton != null)
            secondButton.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // The seven values at the record's odd offsets 1-13, in decimal, joined by the separator.
    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int start = checked(index * kEntrySize);
        string[] parts = new string[kValues];
        for (int k = 0; k < kValues; ++k)
            parts[k] = table[start + 1 + 2 * k].ToString(CultureInfo.InvariantCulture);
        return new HighScores.HighScoreEntry(null, string.Join(kSeparator.ToString(), parts), 0);
    }

    // A text of another number of parts is logged and leaves the record as it is; a part that is no
    // byte writes 0.
    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        string text = entry.name ?? "";
        string[] parts = text.Split(kSeparator);
        if (parts.Length != kValues)
        {
            Debug.LogError(kBadRecordText + text);
            return;
        }
        int start = checked(index * kEntrySize);
        Array.Clear(table, start, kEntrySize);
        for (int k = 0; k < kValues; ++k)
        {
            byte value;
            if (!byte.TryParse(parts[k].Trim(), NumberStyles.None, CultureInfo.InvariantCulture, out value))
                value = 0;
            table[start + 1 + 2 * k] = value;
        }
    }

    public static void ParseRecordText(string text, out int a, out int b, out int c, out int d)
    {
        a = b = c = d = 0;
        string[] parts = (text ?? "").Split(kSeparator);
        if (parts.Length != kValues)
        {
            Debug.LogError(kBadRecordText + text);
            return;
        }
        a = ParseValue(parts[3]);
        b = ParseValue(parts[4]);
        c = ParseValue(parts[5]);
        d = ParseValue(parts[6]);
    }

    static int ParseValue(string part)
    {
        int value;
        return int.TryParse(part, NumberStyles.Integer, CultureInfo.InvariantCulture, out value) ? value : 0;
    }

    public override void SetHighScoreTable(byte[] table)
    {
        Dunvelo_WriteMemBlock(machineHandle, table, kTableAddress, table.Length);
    }

    public override byte[] GetHighScoreTable()
    {
        byte[] table = new byte[highScoreEntryCount * highScoreEntrySize];
        Dunvelo_ReadMemBlock(machineHandle, table, kTableAddress, table.Length);
        return table;
    }

    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(InitialHighScoreTable());
    }

    public static byte[] InitialHighScoreTable()
    {
        byte[] table = new byte[kEntryCount * kEntrySize];
        for (int i = 0; i < kEntryCount; ++i)
            for (int k = 0; k < kInitialValues; ++k)
                table[i * kEntrySize + 1 + 2 * k] = kInitialValue;
        return table;
    }

    // The end of the session, once: a followed game reports its score, then the machine goes. At the
    // application's quit this runs before the scene's objects go, while the ticket tracker that keeps
    // the high scores is still there.
    protected override void ReportGameAtRelease()
    {
        if (inGame)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

    protected override void DisposeMachine()
    {
        if (machineHandle != IntPtr.Zero)
            Dunvelo_Dispose(machineHandle);
        machineHandle = IntPtr.Zero;
    }
}
