// The session of the horizontally scrolling game of the Skyrax board (one static machine): the ship
// faces left or right, so a horizontal push is a held forward input the way it faces and a turn the
// other way; two buttons act on the end of a tap; the high-score table is 8 records of 12 four-bit
// bytes; sound 0 ends a held forward input and raises SoundZeroPlayed; coins are refused during a
// game and every accepted coin also presses start.
using System;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Skyrax : EmuGameBase
{
    [DllImport("__Internal")] static extern int Skyrax_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Skyrax_InitializeMem();
    [DllImport("__Internal")] static extern int Skyrax_InitializeBaseRom(byte[] rom, int length);
    [DllImport("__Internal")] static extern int Skyrax_InitializeBankRom(byte[] rom, int length);
    [DllImport("__Internal")] static extern int Skyrax_InitializeCPU();
    [DllImport("__Internal")] static extern void Skyrax_SkipStartup();
    [DllImport("__Internal")] static extern void Skyrax_RunForOneFrame();
    [DllImport("__Internal")] static extern void Skyrax_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Skyrax_AddCoin(int player);
    [DllImport("__Internal")] static extern void Skyrax_PressStart(int player);
    [DllImport("__Internal")] static extern void Skyrax_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Skyrax_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Skyrax_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Skyrax_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern int Skyrax_ReadMem8(int address);
    [DllImport("__Internal")] static extern int Skyrax_Dispose();

    const int kTextureSize = 512;
    const int kEntryCount = 8;
    const int kEntrySize = 12;
    const int kDigits = 6;
    const int kNameLength = 3;
    public const int FacingAddress = 0xA0BB;
    const int kFacingRight = 3;
    public const int GameAddress = 0xA1C9;
    public const int EndGuardAddress = 0xA001;
    const int kEndGuard = 0x55;
    public const int ScoreAddress = 0xA1C3;
    const float kStickThreshold = 0.5f;
    const int kFirstSound = 13;
    const int kLastSound = 62;
    // The machine's 300 x 240 picture in the 512-texel texture, mirrored horizontally.
    const float kPictureWidth = 0.5849609375f;
    const float kPictureHeight = 0.4677734375f;

    const int kFirstAction = 0x1;
    const int kForward = 0x2;
    const int kSecondAction = 0x4;
    const int kThirdAction = 0x8;
    const int kTurn = 0x40;
    const int kDown = 0x80;
    const int kUp = 0x10000;

    // The images in their load order, with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "base.bin", "bank.bin" };
    const string kResourceFolder = "Roms/Skyrax/";
    const string kSoundResourcePrefix = "Sounds/Skyrax/";

    // The cabinet layout's children; the stick is the Kovix session's.
    public const string ForwardButtonName = "ForwardButton";
    public const string FirstActionButtonName = "FirstActionButton";
    public const string SecondActionButtonName = "SecondActionButton";
    public const string TurnButtonName = "TurnButton";
    public const string ThirdActionButtonName = "ThirdActionButton";

    public Joystick stick;
    public UIPushButton forwardButton;
    public UIPushButton firstActionButton;
    public UIPushButton secondActionButton;
    public UIPushButton turnButton;
    public UIPushButton thirdActionButton;
    public bool inGame;

    static Action s_SoundZeroPlayed;

    // Raised for every sound 0 the machine reports; nothing of the application subscribes.
    public static event Action SoundZeroPlayed
    {
        add { s_SoundZeroPlayed = (Action)Delegate.Combine(s_SoundZeroPlayed, value); }
        remove { s_SoundZeroPlayed = (Action)Delegate.Remove(s_SoundZeroPlayed, value); }
    }

    public Skyrax()
    {
        gameKey = "Skyrax";
        machine.pressStart = Skyrax_PressStart;
        machine.addCoin = Skyrax_AddCoin;
        machine.render = Skyrax_Render;
        machine.getPlayedSounds = Skyrax_GetPlayedSounds;
        machine.runForOneFrame = Skyrax_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.getHighScoreTable = Skyrax_GetHighScoreTable;
        machine.setHighScoreTable = Skyrax_SetHighScoreTable;
        machine.dispose = () => Skyrax_Dispose();
    }

    // Refused in a game; an accepted coin also presses start.
    public override void AddCoin()
    {
        if (inGame)
            return;
        base.AddCoin();
        PressStart();
    }

    // Every sound 0 lets the forward input go (the button shown released) and raises the event.
    public override void CollectPlayedSounds()
    {
        base.CollectPlayedSounds();
        HandleSoundZero(playedSounds);
    }

    public void HandleSoundZero(int[] entries)
    {
        for (int i = 0; i < entries.Length; ++i)
        {
            if (entries[i] == -1 || (entries[i] & 0xFFFF) != 0)
                continue;
            if (forwardButton != null)
            {
                POINTER_INFO release = new POINTER_INFO();
                release.pointerEvent = PointerEvent.UpElsewhere;
                forwardButton.ReceivePointer(release);
            }
            else
                controlBits &= ~kForward;
            Action handlers = s_SoundZeroPlayed;
            if (handlers != null)
                handlers();
        }
    }

    // Only the low four bits of the machine's kind are the action: the stop-all kind 16 becomes 0
    // and plays nothing (the game's own behaviour, kept).
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        kind = (entry >> 16) & 0xF;
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Skyrax_UpdateControls(0, (uint)controlBits);
    }

    public bool IsFacingRight()
    {
        return Skyrax_ReadMem8(FacingAddress) == kFacingRight;
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value, IsFacingRight());
    }

    // Forward the way the ship faces (set or cleared every frame without a forward button), a turn
    // the other way (without a turn button), up or down past half the travel.
    public void ReadStick(Vector2 p, bool facingRight)
    {
        if (forwardButton == null)
            ReadStickHorizontal(p.x, facingRight);
        ReadStickVertical(p.y);
        if (turnButton == null && ((facingRight && p.x < -kStickThreshold) || (!facingRight && p.x > kStickThreshold)))
            controlBits |= kTurn;
    }

    public void ReadStickHorizontal(float x, bool facingRight)
    {
        bool forward = (x > kStickThreshold && facingRight) || (x < -kStickThreshold && !facingRight);
        SetBit(kForward, forward);
    }

    public void ReadStickVertical(float y)
    {
        if (y < -kStickThreshold)
            controlBits |= kDown;
        else if (y > kStickThreshold)
            controlBits |= kUp;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        PollCabinet(c.GetButton(iCadeButton.Up), c.GetButton(iCadeButton.Down), c.GetButton(iCadeButton.Left),
                    c.GetButton(iCadeButton.Right), IsFacingRight(), c.GetButton(iCadeButton.ButtonD));
        if (c.GetButton(iCadeButton.ButtonA))
            controlBits |= kSecondAction;
        if (c.GetButton(iCadeButton.ButtonB))
            controlBits |= kFirstAction;
        if (c.GetButton(iCadeButton.ButtonC))
            controlBits |= kTurn;
        if (c.GetButton(iCadeButton.ButtonE))
            controlBits |= kThirdAction;
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    // The cabinet's directions: up before down; left before right, each forward or a turn by the facing.
    public void PollCabinet(bool up, bool down, bool left, bool right, bool facingRight)
    {
        PollCabinet(up, down, left, right, facingRight, false);
    }

    // The same with the cabinet's forward button (D). The forward the cabinet holds goes with its
    // release; a drawn forward button's press outlasts a poll with none of them held.
    public void PollCabinet(bool up, bool down, bool left, bool right, bool facingRight, bool forwardButton)
    {
        if (up)
            controlBits |= kUp;
        else if (down)
            controlBits |= kDown;
        bool forward = (left ? !facingRight : right && facingRight) || forwardButton;
        if ((left || right) && !forward)
            controlBits |= kTurn;
        HoldFromCabinet(kForward, forward);
    }

    void SetBit(int bit, bool on)
    {
        if (on)
            controlBits |= bit;
        else
            controlBits &= ~bit;
    }

    public void OnForwardButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            controlBits |= kForward;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            controlBits &= ~kForward;
    }

    public void OnFirstActionButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= kFirstAction;
    }

    public void OnSecondActionButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Click)
            controlBits |= kSecondAction;
    }

    public void OnTurnButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= kTurn;
    }

    public void OnThirdActionButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Click)
            controlBits |= kThirdAction;
    }

    // After each machine frame: a game byte not 0 begins a followed game; its return to 0 reports the
    // score, held while the end guard holds 0x55.
    public void TrackGameOver()
    {
        if (!inGame)
        {
            if (ReadGameByte() != 0)
                inGame = true;
        }
        else if (ReadGameByte() == 0 && Skyrax_ReadMem8(EndGuardAddress) != kEndGuard)
        {
            inGame = false;
            ReportScore(ReadFinalScore());
        }
    }

    public int ReadGameByte()
    {
        return Skyrax_ReadMem8(GameAddress);
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public void ReportScore(int score)
    {
        ReportPlayStatistics(score);
    }

    // Six packed BCD digits, most significant byte first.
    public int ReadFinalScore()
    {
        return PackedScore(Skyrax_ReadMem8(ScoreAddress), Skyrax_ReadMem8(ScoreAddress + 1), Skyrax_ReadMem8(ScoreAddress + 2));
    }

    public static int PackedScore(int b0, int b1, int b2)
    {
        return (b2 & 0xF) + (b2 >> 4) * 10 + (b1 & 0xF) * 100 + (b1 >> 4) * 1000 + (b0 & 0xF) * 10000 + (b0 >> 4) * 100000;
    }

    public override void SetupControlMask()
    {
        oneShotControlMask = 0x110FD;
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(kFirstSound, kLastSound, SoundFileAddress,
                       n => kSoundResourcePrefix + n.ToString(CultureInfo.InvariantCulture));
    }

    // The number in decimal, upper-cased with the current culture as the game's names are (digits
    // are the same in every case).
    public static string SoundFileAddress(string folder, int number)
    {
        return "file://" + folder + "/Sounds/" +
               number.ToString("D", CultureInfo.InvariantCulture).ToUpper(CultureInfo.CurrentCulture) + ".wav";
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Skyrax", kTextureSize, kPictureWidth, kPictureHeight, true);
    }

    // The screen set-up comes last; the start-up skip runs whatever the images did.
    public override bool InitializeMachine()
    {
        highScoreEntryCount = kEntryCount;
        highScoreEntrySize = kEntrySize;
        bool ok = Skyrax_InitializeMem() != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        if (ok)
            ok = Skyrax_InitializeCPU() != 0;
        if (ok)
            ok = Skyrax_Initialize(kTextureSize, kTextureSize) != 0;
        Skyrax_SkipStartup();
        Debug.Log(string.Format("Skyrax machine set-up {0}", ok ? "succeeded" : "failed"));
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded = which == 0 ? Skyrax_InitializeBaseRom(bytes, bytes.Length) : Skyrax_InitializeBankRom(bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Skyrax: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        forwardButton = null;
        firstActionButton = null;
        secondActionButton = null;
        turnButton = null;
        thirdActionButton = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        forwardButton = BindButton(ForwardButtonName, OnForwardButton) as UIPushButton;
        firstActionButton = BindButton(FirstActionButtonName, OnFirstActionButton) as UIPushButton;
        secondActionButton = BindButton(SecondActionButtonName, OnSecondActionButton) as UIPushButton;
        turnButton = BindButton(TurnButtonName, OnTurnButton) as UIPushButton;
        thirdActionButton = BindButton(ThirdActionButtonName, OnThirdActionButton) as UIPushButton;
        Transform stickObject = FindInCabinet(Kovix.SteeringName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
        cabinetController = cabinet.GetComponent<iCadeController>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        foreach (UIPushButton button in new[] { forwardButton, firstActionButton, secondActionButton, turnButton, thirdActionButton })
            if (button != null)
                button.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // Six score digits, hundred-thousands first, then the three name characters as two nibbles each;
    // every byte with its high nibble 0xF. A name shorter than three characters (it can come from the
    // stored preferences) is padded with spaces rather than read past its end.
    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        uint score = entry.score;
        uint power = 100000;
        for (int k = 0; k < kDigits; ++k)
        {
            table[r + k] = (byte)(0xF0 + (score / power) % 10);
            power /= 10;
        }
        string name = (entry.name ?? "").PadRight(kNameLength);
        for (int k = 0; k < kNameLength; ++k)
        {
            int c = name[k];
            table[r + 6 + 2 * k] = (byte)(0xF0 + ((c >> 4) & 0xF));
            table[r + 7 + 2 * k] = (byte)(0xF0 | (c & 0xF));
        }
    }

    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        uint score = 0;
        for (int k = 0; k < kDigits; ++k)
            score = score * 10 + (uint)(table[r + k] & 0xF);
        char[] name = new char[kNameLength];
        for (int k = 0; k < kNameLength; ++k)
            name[k] = (char)(((table[r + 6 + 2 * k] & 0xF) << 4) + (table[r + 7 + 2 * k] & 0xF));
        return new HighScores.HighScoreEntry(null, new string(name), score);
    }

    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(InitialHighScoreTable());
    }

    // Score 0 and three spaces in every record.
    public static byte[] InitialHighScoreTable()
    {
        byte[] table = new byte[kEntryCount * kEntrySize];
        byte[] record = { 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0 };
        for (int i = 0; i < kEntryCount; ++i)
            Array.Copy(record, 0, table, i * kEntrySize, kEntrySize);
        return table;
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
