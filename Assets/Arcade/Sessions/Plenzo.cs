// The session of the game of the Plenzo board (one static machine): left, right and one held action;
// the stick is read on its horizontal axis alone; the high-score table is 40 records of three character
// codes and six packed BCD digits, then a 20-character text, 260 bytes; the character codes index the
// session's own alphabet; a game byte going from 0 to 0xFF and back to 0 is one game; every coin also
// presses start.
using System;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Plenzo : EmuGameBase
{
    [DllImport("__Internal")] static extern int Plenzo_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Plenzo_InitializeMem();
    [DllImport("__Internal")] static extern int Plenzo_InitializeBaseRom(byte[] rom, int length);
    [DllImport("__Internal")] static extern int Plenzo_InitializeBankRom(byte[] rom, int length);
    [DllImport("__Internal")] static extern int Plenzo_InitializeCPU();
    [DllImport("__Internal")] static extern void Plenzo_SkipStartup();
    [DllImport("__Internal")] static extern void Plenzo_RunForOneFrame();
    [DllImport("__Internal")] static extern void Plenzo_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Plenzo_AddCoin(int player);
    [DllImport("__Internal")] static extern void Plenzo_PressStart(int player);
    [DllImport("__Internal")] static extern void Plenzo_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Plenzo_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Plenzo_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Plenzo_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern int Plenzo_ReadMem8(int address);
    [DllImport("__Internal")] static extern int Plenzo_Dispose();

    const int kTextureSize = 512;
    public const int EntryCount = 41;
    const int kEntrySize = 6;
    const int kTextLength = 20;
    const int kTextEntry = 40;
    const int kNameLength = 3;
    // (41 - 1) records of 6 bytes and the 20-character text of the last entry.
    public const int TableLength = (EntryCount - 1) * kEntrySize + kTextLength;
    public const int GameAddress = 0xA090;
    public const int ScoreAddress = 0xA04D;
    const int kInGame = 0xFF;
    public const byte MissingCharacter = 0xFF;
    const int kFirstSound = 24;
    const int kLastSound = 61;
    // The machine's 308 x 240 picture in the 512-texel texture, mirrored horizontally.
    const float kPictureWidth = 0.6005859375f;
    const float kPictureHeight = 0.4677734375f;

    const int kLeft = 0x100;
    const int kRight = 0x200;
    const int kAction = 0x400;

    // The character of each code the machine stores: the printable characters at their own codes
    // (space 0x20, digits, letters, punctuation), a middle dot at the control codes 0x00-0x1F and 0x7F
    // so that every code up to 0x7F names one character. Codes past the end read as a space.
    const string kAlphabet =
        "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7" +
        "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7" +
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u00B7";

    // The images in their load order, with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "base.bin", "bank.bin" };
    const string kResourceFolder = "Roms/Plenzo/";
    const string kSoundResourcePrefix = "Sounds/Plenzo/";

    public Joystick stick;
    public UIPushButton actionButton;
    public char[] alphabet;
    public int trackedValue;

    public Plenzo()
    {
        alphabet = kAlphabet.ToCharArray();
        gameKey = "Plenzo";
        machine.pressStart = Plenzo_PressStart;
        machine.addCoin = Plenzo_AddCoin;
        machine.render = Plenzo_Render;
        machine.getPlayedSounds = Plenzo_GetPlayedSounds;
        machine.getHighScoreTable = Plenzo_GetHighScoreTable;
        machine.setHighScoreTable = Plenzo_SetHighScoreTable;
        machine.dispose = () => Plenzo_Dispose();
    }

    // Every coin presses start, in a game too.
    public override void AddCoin()
    {
        base.AddCoin();
        PressStart();
    }

    public override void RunFrame()
    {
        Plenzo_RunForOneFrame();
        TrackGameOver();
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Plenzo_UpdateControls(0, (uint)controlBits);
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    // Left or right by the sign of the horizontal position, no dead zone; the vertical is not read.
    public void ReadStick(Vector2 p)
    {
        if (p.x < 0f)
            controlBits |= kLeft;
        else if (p.x > 0f)
            controlBits |= kRight;
    }

    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        PollCabinet(c.GetButton(iCadeButton.Left), c.GetButton(iCadeButton.Right),
                    c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB) ||
                        c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD) ||
                        c.GetButton(iCadeButton.ButtonE) || c.GetButton(iCadeButton.ButtonF));
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    // Left and right may both be set; the action follows whether any of the six buttons is held, and
    // a press of the drawn action button outlasts a poll with none of them held.
    public void PollCabinet(bool left, bool right, bool anyButton)
    {
        if (left)
            controlBits |= kLeft;
        if (right)
            controlBits |= kRight;
        HoldFromCabinet(kAction, anyButton);
    }

    public void OnActionButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            controlBits |= kAction;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            controlBits &= ~kAction;
    }

    // After each machine frame: 0 to 0xFF starts a game, 0xFF to 0 ends it with a report; other values
    // are the game's transitions and leave the state.
    public void TrackGameOver()
    {
        TrackGameOver(Plenzo_ReadMem8(GameAddress));
    }

    public void TrackGameOver(int value)
    {
        if (value == trackedValue)
            return;
        if (trackedValue == 0 && value == kInGame)
            trackedValue = kInGame;
        else if (trackedValue == kInGame && value == 0)
        {
            trackedValue = 0;
            ReportScore(ReadFinalScore());
        }
    }

    public bool IsGameRunning()
    {
        return trackedValue != 0;
    }

    public void ReportScore(int score)
    {
        Debug.Log("Plenzo game over, score " + score.ToString(CultureInfo.InvariantCulture));
        ReportPlayStatistics(score);
    }

    // Six packed BCD digits, most significant byte first.
    public int ReadFinalScore()
    {
        return Skyrax.PackedScore(Plenzo_ReadMem8(ScoreAddress), Plenzo_ReadMem8(ScoreAddress + 1),
                                  Plenzo_ReadMem8(ScoreAddress + 2));
    }

    public override void SetupControlMask()
    {
        oneShotControlMask &= ~kAction;
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(kFirstSound, kLastSound, Skyrax.SoundFileAddress,
                       n => kSoundResourcePrefix + n.ToString(CultureInfo.InvariantCulture));
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Plenzo", kTextureSize, kPictureWidth, kPictureHeight, true);
    }

    // The order of the Skyrax session; the start-up skip runs whatever the images did.
    public override bool InitializeMachine()
    {
        highScoreEntryCount = EntryCount;
        highScoreEntrySize = kEntrySize;
        bool ok = Plenzo_InitializeMem() != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        if (ok)
            ok = Plenzo_InitializeCPU() != 0;
        if (ok)
            ok = Plenzo_Initialize(kTextureSize, kTextureSize) != 0;
        Plenzo_SkipStartup();
        Debug.Log(string.Format("Plenzo machine set-up {0}", ok ? "succeeded" : "failed"));
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded = which == 0 ? Plenzo_InitializeBaseRom(bytes, bytes.Length) : Plenzo_InitializeBankRom(bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Plenzo: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        actionButton = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        actionButton = BindButton(Kovix.Bit2ButtonName, OnActionButton) as UIPushButton;
        Transform stickObject = FindInCabinet(Kovix.SteeringName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
        cabinetController = cabinet.GetComponent<iCadeController>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (actionButton != null)
            actionButton.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // The first code of the character; 0xFF when the alphabet has none.
    public byte IndexOfChar(char c)
    {
        for (int i = 0; i < alphabet.Length && i < 0xFF; ++i)
            if (alphabet[i] == c)
                return (byte)i;
        return MissingCharacter;
    }

    // A code past the alphabet's end (0xFF, which the encoder writes for a missing character,
    // included) reads as a space rather than failing the whole table.
    public char CharOfCode(byte code)
    {
        return code < alphabet.Length ? alphabet[code] : ' ';
    }

    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        string name = entry.name ?? "";
        if (index == kTextEntry)
        {
            int r0 = kTextEntry * kEntrySize;
            for (int k = 0; k < kTextLength; ++k)
                table[r0 + k] = IndexOfChar(k < name.Length ? name[k] : ' ');
            return;
        }
        int r = checked(index * kEntrySize);
        // A name shorter than three characters (it can come from the stored preferences) is padded
        // with spaces rather than read past its end.
        name = name.PadRight(kNameLength);
        for (int k = 0; k < kNameLength; ++k)
            table[r + k] = IndexOfChar(name[k]);
        int s = unchecked((int)entry.score);
        for (int k = 0; k < 3; ++k)
        {
            table[r + 5 - k] = (byte)(s % 10 + (s / 10) % 10 * 16);
            s /= 100;
        }
    }

    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        if (index == kTextEntry)
        {
            char[] text = new char[kTextLength];
            for (int k = 0; k < kTextLength; ++k)
                text[k] = CharOfCode(table[kTextEntry * kEntrySize + k]);
            return new HighScores.HighScoreEntry(null, new string(text), 0);
        }
        int r = checked(index * kEntrySize);
        char[] name = new char[kNameLength];
        for (int k = 0; k < kNameLength; ++k)
            name[k] = CharOfCode(table[r + k]);
        uint score = 0;
        for (int k = 3; k < 6; ++k)
        {
            score = score * 10 + (uint)(table[r + k] >> 4);
            score = score * 10 + (uint)(table[r + k] & 0xF);
        }
        return new HighScores.HighScoreEntry(null, new string(name), score);
    }

    // Every table is the 260-byte one; a stored list shorter than the table is completed with the
    // seeded entries as the base does.
    public override void WriteHighScoresToMachine(HighScores.HighScoreEntry[] entries)
    {
        byte[] table = new byte[TableLength];
        for (int i = 0; i < EntryCount; ++i)
            EncodeHighScoreEntry(i < entries.Length ? entries[i] : SeededEntry(i), i, table);
        SetHighScoreTable(table);
    }

    public override byte[] GetHighScoreTable()
    {
        byte[] table = new byte[(highScoreEntryCount - 1) * highScoreEntrySize + kTextLength];
        Plenzo_GetHighScoreTable(table);
        return table;
    }

    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(InitialHighScoreTable());
    }

    // Records 0 to 39 the default initials with 4100 down to 200; the text the first initials.
    public byte[] InitialHighScoreTable()
    {
        byte[] table = new byte[TableLength];
        for (int i = 0; i < EntryCount; ++i)
            EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, defaultInitials[i % 10], (uint)(100 * (EntryCount - i))),
                                 i, table);
        return table;
    }

    // The end of the session, once: a game in progress reports its score, then the machine goes. At the
    // application's quit this runs while the ticket tracker that keeps the high scores is still there.
    protected override void ReportGameAtRelease()
    {
        if (trackedValue != 0 && machineReady)
        {
            trackedValue = 0;
            ReportScore(ReadFinalScore());
        }
    }

}
