// The session of the three-player Z80 game of the Ostrak board. The player picks which of the
// machine's three players to control (the stored game option); every input goes through a per-player
// bit table; the first coin also joins the player three frames later; the raw high-score table is
// three rows of seven decimal digits without initials; and three per-player RAM flags tell when the
// controlled player's game is over, so that its final score is reported.
using System;
using System.Collections;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Ostrak : EmuGameBase
{
    [DllImport("__Internal")] static extern int Ostrak_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Ostrak_Dispose();
    [DllImport("__Internal")] static extern int Ostrak_InitProgram(byte[] data, int length);
    [DllImport("__Internal")] static extern int Ostrak_InitTiles(byte[] data, int length);
    [DllImport("__Internal")] static extern int Ostrak_InitSprites(byte[] data, int length);
    [DllImport("__Internal")] static extern void Ostrak_SkipStartup();
    [DllImport("__Internal")] static extern void Ostrak_RunForOneFrame();
    [DllImport("__Internal")] static extern void Ostrak_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Ostrak_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Ostrak_PressStart(int player);
    [DllImport("__Internal")] static extern void Ostrak_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Ostrak_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Ostrak_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Ostrak_ReadMemBlock(byte[] output, int address, int length);

    const int kScreenSize = 512;
    const int kPlayers = 3;
    const int kStartColumn = 5;
    const int kButtonColumn = 4;
    const int kScoreDigits = 7;
    const int kGameActiveAddress = 0xE624;
    const int kAnalyticsAddress = 0xE4A2;
    static readonly int[] kFlag1Addresses = { 0xE4A2, 0xE4F2, 0xE542 };
    static readonly int[] kFlag2Addresses = { 0xE4DD, 0xE52D, 0xE57D };
    static readonly int[] kFlag3Addresses = { 0xE4B7, 0xE4EE, 0xE53E };
    static readonly int[] kScoreAddresses = { 0xE64D, 0xE654, 0xE65B };
    const string kOptionSuffix = "_Player";
    const string kTilesFile = "tiles.bin";
    const string kSpritesFile = "sprites.bin";
    const string kProgramFile = "program.bin";
    const string kResourceFolder = "Roms/Ostrak/";
    const string kSoundFileTemplate = "file://{0}/Sounds/{1}.wav";
    const string kSoundResourceTemplate = "Sounds/Ostrak/{0}";
    const int kFirstSound = 8;
    const int kLastSound = 114;
    const string kGameOverKey = "stage";

    // Inputs of each player's byte of the control word: up, right, down, left, first button, second
    // button (the player's start, 0x20 as the machine's own start press), unused.
    static readonly uint[] kInputBitsOfByte = { 0x01, 0x08, 0x02, 0x04, 0x10, 0x20, 0x40 };

    // The cabinet layout's children: the two buttons and the stick.
    public const string FirstButtonName = "FirstButton";
    public const string SecondButtonName = "SecondButton";
    public const string StickName = "Stick";
    const int kUpColumn = 0, kRightColumn = 1, kDownColumn = 2, kLeftColumn = 3;

    public uint[,] inputBits;
    public Joystick stick;
    public UIPushButton startButton;
    public UIPushButton actionButton;
    public bool inGame;
    public bool lossPending;
    public int heldScore;

    readonly byte[] m_DigitBuffer = new byte[kScoreDigits];
    readonly WaitForEndOfFrame m_CoinWait = new WaitForEndOfFrame();

    public Ostrak()
    {
        // The game key is the session's class name; a scene may still set its own.
        gameKey = "Ostrak";
        inputBits = new uint[kPlayers, kInputBitsOfByte.Length];
        for (int p = 0; p < kPlayers; ++p)
            for (int c = 0; c < kInputBitsOfByte.Length; ++c)
                inputBits[p, c] = kInputBitsOfByte[c] << (8 * (p + 1));
        machine.render = Ostrak_Render;
        machine.getPlayedSounds = Ostrak_GetPlayedSounds;
        machine.runForOneFrame = Ostrak_RunForOneFrame;
        machine.afterFrame = TrackGameOver;
        machine.getHighScoreTable = Ostrak_GetHighScoreTable;
        machine.setHighScoreTable = Ostrak_SetHighScoreTable;
        machine.readMemBlock = Ostrak_ReadMemBlock;
        machine.dispose = () => Ostrak_Dispose();
    }

    public override void PressStart()
    {
        Ostrak_PressStart(playerIndex);
        controlBits |= (int)inputBits[playerIndex, kStartColumn];
    }

    public override void AddCoin()
    {
        controlBits |= 0x1;
        if (firstCoinPending)
        {
            firstCoinPending = false;
            StartCoroutine(FirstCoinJoin());
        }
    }

    IEnumerator FirstCoinJoin()
    {
        yield return m_CoinWait;
        yield return m_CoinWait;
        yield return m_CoinWait;
        controlBits |= (int)inputBits[playerIndex, kStartColumn];
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Ostrak_UpdateControls(playerIndex, (uint)controlBits);
    }

    void SetColumn(int column)
    {
        controlBits |= (int)inputBits[playerIndex, column];
    }

    // Both halves near a diagonal, else the stronger one.
    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    public void ReadStick(Vector2 deflection)
    {
        int horizontal, vertical;
        StickDirections(deflection, out horizontal, out vertical);
        ReadStickHorizontal(horizontal);
        ReadStickVertical(vertical);
    }

    void ReadStickHorizontal(float x)
    {
        if (x < 0f)
            SetColumn(kLeftColumn);
        else if (x > 0f)
            SetColumn(kRightColumn);
    }

    void ReadStickVertical(float y)
    {
        if (y < 0f)
            SetColumn(kDownColumn);
        else if (y > 0f)
            SetColumn(kUpColumn);
    }

    // Bits are only set here; the pulse mask clears them after the frame.
    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            SetColumn(kUpColumn);
        if (c.GetButton(iCadeButton.Down))
            SetColumn(kDownColumn);
        if (c.GetButton(iCadeButton.Left))
            SetColumn(kLeftColumn);
        if (c.GetButton(iCadeButton.Right))
            SetColumn(kRightColumn);
        if (c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB))
            SetColumn(kButtonColumn);
        if (c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD))
            SetColumn(kStartColumn);
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void OnStartButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            SetColumn(kStartColumn);
    }

    public void OnActionButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            SetColumn(kButtonColumn);
    }

    // The session's own controls are cleared with the shared ones, so that a layout without them
    // leaves nothing of the cabinet before.
    public override void SetupCabinetLayout()
    {
        stick = null;
        startButton = null;
        actionButton = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        startButton = BindButton(FirstButtonName, OnStartButton) as UIPushButton;
        actionButton = BindButton(SecondButtonName, OnActionButton) as UIPushButton;
        Transform stickObject = FindInCabinet(StickName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (startButton != null)
            startButton.Hide(hide);
        if (actionButton != null)
            actionButton.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    public override string GameOptionKey
    {
        get { return gameKey + kOptionSuffix; }
    }

    public override void SaveGameOption()
    {
        PlayerPrefs.SetInt(gameKey + kOptionSuffix, playerIndex);
        PlayerPrefs.Save();
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    // A stored value outside 0-2 would index the input table out of range.
    public override void LoadGameOption()
    {
        playerIndex = Math.Max(0, Math.Min(kPlayers - 1, PlayerPrefs.GetInt(gameKey + kOptionSuffix, 0)));
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(kFirstSound, kLastSound,
                       (folder, n) => string.Format(System.Globalization.CultureInfo.InvariantCulture, kSoundFileTemplate, folder, n),
                       n => string.Format(System.Globalization.CultureInfo.InvariantCulture, kSoundResourceTemplate, n));
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Ostrak", kScreenSize, 1f, 1f, false);
    }

    public Texture2D ScreenTexture
    {
        get { return m_ScreenTexture; }
    }

    public override bool InitializeMachine()
    {
        highScoreEntryCount = 3;
        highScoreEntrySize = 7;
        Renderer screen = GetComponent<Renderer>();
        if (screen != null)
            screen.material.mainTextureScale = new Vector2(1.0f, 0.938f);
        bool ok = Ostrak_Initialize(kScreenSize, kScreenSize) != 0;
        string[] names = { kTilesFile, kSpritesFile, kProgramFile };
        ok = LoadRomImages(ok, names, kResourceFolder, LoadImage);
        Debug.Log(string.Format("Ostrak machine set-up {0}", ok ? "succeeded" : "failed"));
        Ostrak_SkipStartup();
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        if (which == 0)
            loaded = Ostrak_InitTiles(bytes, bytes.Length);
        else if (which == 1)
            loaded = Ostrak_InitSprites(bytes, bytes.Length);
        else
            loaded = Ostrak_InitProgram(bytes, bytes.Length);
        if (loaded == 0)
            Debug.LogError("Ostrak: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        int start = checked(index * kScoreDigits);
        uint score = entry.score;
        for (int k = kScoreDigits - 1; k >= 0; --k)
        {
            table[start + k] = (byte)(score % 10);
            score /= 10;
        }
    }

    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int start = checked(index * kScoreDigits);
        uint score = 0;
        for (int k = 0; k < kScoreDigits; ++k)
            score = score * 10 + table[start + k];
        return new HighScores.HighScoreEntry(null, "", score);
    }

    // The machine's table is cleared.
    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(new byte[highScoreEntryCount * highScoreEntrySize]);
    }

    // The end-of-game watch after each machine frame: a loss holds the player's score; it is
    // reported when the score then returns to 0 (the player did not continue) or when the machine's
    // game ends.
    public void TrackGameOver()
    {
        int p = playerIndex;
        bool active = IsGameActive();
        if (!inGame)
        {
            if (active)
            {
                inGame = true;
                lossPending = false;
                heldScore = 0;
            }
            return;
        }
        if (!active)
        {
            if (ReadFlag2(p) != 0)
                return;
            int s = ReadPlayerScore(p);
            if (s != 0)
            {
                ReportScore(s);
                heldScore = 0;
            }
            inGame = false;
            lossPending = false;
            return;
        }
        if (lossPending)
        {
            if (ReadFlag2(p) == 0)
                return;
            lossPending = false;
            int s = ReadPlayerScore(p);
            if (s == 0 && heldScore != 0)
            {
                ReportScore(heldScore);
                heldScore = 0;
            }
            return;
        }
        if (ReadFlag3(p) != 0 || ReadFlag2(p) != 0 || ReadFlag1(p) == 0)
            return;
        lossPending = true;
        heldScore = ReadPlayerScore(p);
    }

    public bool IsGameRunning()
    {
        return inGame && !lossPending;
    }

    public void ReportScore(int score)
    {
        ReportPlayStatistics(score);
        SessionEvents.SendEventWithParams(SessionEvents.BuildContextEventName(SessionEvents.ScoreReportedSuffix),
            new string[] { kGameOverKey },
            new string[] { ReadAnalyticsByte().ToString(System.Globalization.CultureInfo.InvariantCulture) });
    }

    public bool IsGameActive()
    {
        return ReadMachineByte(kGameActiveAddress) != 0;
    }

    public int ReadAnalyticsByte()
    {
        return ReadMachineByte(kAnalyticsAddress);
    }

    // Seven bytes of one decimal digit each, most significant first.
    public int ReadDigitScore(int address)
    {
        Ostrak_ReadMemBlock(m_DigitBuffer, address, kScoreDigits);
        int score = 0;
        for (int k = 0; k < kScoreDigits; ++k)
            score = score * 10 + m_DigitBuffer[k];
        return score;
    }

    bool ValidPlayer(int p)
    {
        if (p >= 0 && p < kPlayers)
            return true;
        Debug.LogError("Ostrak: there is no player " + p);
        return false;
    }

    public int ReadFlag1(int p) { return ValidPlayer(p) ? ReadMachineByte(kFlag1Addresses[p]) : 0; }
    public int ReadFlag2(int p) { return ValidPlayer(p) ? ReadMachineByte(kFlag2Addresses[p]) : 0; }
    public int ReadFlag3(int p) { return ValidPlayer(p) ? ReadMachineByte(kFlag3Addresses[p]) : 0; }
    public int ReadPlayerScore(int p) { return ValidPlayer(p) ? ReadDigitScore(kScoreAddresses[p]) : 0; }

    // The end of the session: what a running game scored so far is reported once. It runs once, at
    // the application's quit (while the ticket tracker that keeps the scores still lives: the
    // objects' destruction order at quit is the registry's) or else when the session goes.
    protected override void ReportGameAtRelease()
    {
        if (IsGameRunning())
        {
            ReportScore(ReadPlayerScore(playerIndex));
            inGame = false;
        }
    }

}
