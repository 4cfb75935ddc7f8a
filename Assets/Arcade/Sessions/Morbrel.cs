// The session of the four-player game of the Morbrel board (a 68010 board with an EEPROM and a
// bank-switching chip). The machine is an object addressed by its handle; the user plays one of four
// player positions (the stored game option), and the same control word goes to all four after every
// machine frame. The sound table mixes numbered files with shared, looped and stop-only entries; the
// later program (MorbrelVariant) queues its speech samples so that they play one after another. The
// high-score table is 40 records of 5 EEPROM bytes with the names packed in base 40.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Morbrel : EmuGameBase
{
    [DllImport("__Internal")] static extern IntPtr Morbrel_Initialize(int width, int height);
    [DllImport("__Internal")] static extern void Morbrel_Dispose(IntPtr handle);
    [DllImport("__Internal")] static extern int Morbrel_InitializeFixedCPU(IntPtr handle, byte[] data, int length, int mode);
    [DllImport("__Internal")] static extern int Morbrel_InitializeMobRom(IntPtr handle, byte[] data, int length);
    [DllImport("__Internal")] static extern int Morbrel_InitializeAnRom(IntPtr handle, byte[] data, int length);
    [DllImport("__Internal")] static extern int Morbrel_InitializeEEROM(IntPtr handle, byte[] data, int length);
    [DllImport("__Internal")] static extern void Morbrel_SkipStartup(IntPtr handle);
    [DllImport("__Internal")] static extern void Morbrel_RunForOneFrame(IntPtr handle);
    [DllImport("__Internal")] static extern void Morbrel_UpdateControls(IntPtr handle, int player, uint bits);
    [DllImport("__Internal")] static extern void Morbrel_AddCoin(IntPtr handle, int player);
    [DllImport("__Internal")] static extern void Morbrel_PressStart(IntPtr handle, int player);
    [DllImport("__Internal")] static extern void Morbrel_GetPlayedSounds(IntPtr handle, int[] output, int max);
    [DllImport("__Internal")] static extern void Morbrel_GetHighScoreTable(IntPtr handle, byte[] output);
    [DllImport("__Internal")] static extern void Morbrel_SetHighScoreTable(IntPtr handle, byte[] input);
    [DllImport("__Internal")] static extern int Morbrel_ReadMem8(IntPtr handle, int address);
    [DllImport("__Internal")] static extern void Morbrel_ReadMemBlock(IntPtr handle, byte[] output, int address, int length);
    [DllImport("__Internal")] static extern void Morbrel_Render(IntPtr handle, int texture, int width, int height);

    const int kTextureSize = 512;
    const int kPlayers = 4;
    const int kEntryCount = 40;
    const int kEntrySize = 5;
    // The 336 x 240 picture in the 512 x 512 texture, mirrored horizontally.
    const float kPictureWidthInTexture = 0.6552734375f;
    const float kPictureHeightInTexture = 0.4677734375f;
    const int kActionBit = 0x2;
    const int kRightBit = 0x10;
    const int kLeftBit = 0x20;
    const int kDownBit = 0x40;
    const int kUpBit = 0x80;

    const int kWatchedWord = 0x904F76;
    // Standard game, then the later program.
    static readonly int[] kStateAddress = { 0x9048D6, 0x904980 };
    static readonly int[] kScoreAddress = { 0x9048EE, 0x904990 };
    static readonly int[] kReport1Address = { 0x904A3C, 0x904B32 };
    static readonly int[] kReport2Address = { 0x904A34, 0x904B2A };
    static readonly int[] kProgramMode = { 0, 2 };

    const string kOptionSuffix = "_Player";
    const string kReport1Key = "stage";
    const string kReport2Key = "lives";

    // ROM images in their load order (motion objects, alphanumerics, EEPROM, program): the standard
    // game's program is program choice 0 or 1; the later program has one.
    public const string TilesFile = "tiles.bin";
    public const string AlphaFile = "alpha.bin";
    public const string EepromFile = "eeprom.bin";
    public const string ProgramFile = "program.bin";
    public const string AlternativeProgramFile = "program-alt.bin";
    const string kResourceRoot = "Roms/";

    // Sound files: "<ROM folder>/Sounds/<number>.wav"; shared and looped files "Sounds/shared-<k>.wav"
    // and "Sounds/loop-<k>.wav", the shared ones with the suffix before the extension.
    const string kUrlPrefix = "file://";
    const string kSoundFolder = "/Sounds/";
    const string kSoundExtension = ".wav";
    const string kSharedName = "shared-";
    const string kLoopName = "loop-";
    public const string SharedSuffix = "-a";
    const string kSoundResourceRoot = "Sounds/";
    const int kLastStandardSound = 220;
    const int kLastVariantSound = 213;
    const int kSkippedStandardSound = 47;

    // The standard game's shared numbers: each row's numbers fall back on shared file k (action 3).
    static readonly int[][] kSharedNumbers = {
        new int[] { 35, 36, 37 }, new int[] { 40, 41, 42 }, new int[] { 44, 45, 46, 48, 49, 50 },
        new int[] { 56, 57, 58 }, new int[] { 60, 61, 62 }, new int[] { 63, 64, 65 } };
    static readonly int[] kSharedFiles = { 1, 2, 3, 5, 6, 7 };
    const int kLoopedSharedFile = 4;

    // The later program's speech samples, played one after another.
    const int kPlayKind = 3;
    const int kLoopKind = 4;
    const int kStopKind = 10;

    public Joystick stick;
    public UIPushButton actionButton;
    public UIPushButton startButton;
    public Queue<QueuedSound> speechQueue;
    public int isVariant;
    public int programRomChoice;
    public int lastWatchValue;
    public bool inGame;
    public bool coinPending;

    bool m_SpeechPlaying;
    readonly byte[] m_WordBuffer = new byte[2];
    readonly byte[] m_LongBuffer = new byte[4];

    public Morbrel()
    {
        programRomChoice = 1;
        gameKey = "Morbrel";
    }

    int AddressSet
    {
        get { return isVariant != 0 ? 1 : 0; }
    }

    public Texture2D ScreenTexture
    {
        get { return m_ScreenTexture; }
    }

    public override void PressStart()
    {
        Morbrel_PressStart(machineHandle, playerIndex);
    }

    // Outside a game a coin is followed by a start at the next request; in a game every request is a
    // coin.
    public override void AddCoin()
    {
        if (inGame)
        {
            Morbrel_AddCoin(machineHandle, playerIndex);
        }
        else if (coinPending)
        {
            Morbrel_PressStart(machineHandle, playerIndex);
            coinPending = false;
        }
        else
        {
            Morbrel_AddCoin(machineHandle, playerIndex);
            coinPending = true;
        }
    }

    public override void RenderScreen()
    {
        Morbrel_Render(machineHandle, m_ScreenTexture.GetNativeTextureID(), kTextureSize, kTextureSize);
    }

    public override void CollectPlayedSounds()
    {
        Morbrel_GetPlayedSounds(machineHandle, playedSounds, playedSounds.Length);
    }

    // The stick and keys read after the frame reach the machine at the start of the next one, with
    // that frame's cabinet bits.
    public override void RunFrame()
    {
        Morbrel_RunForOneFrame(machineHandle);
        TrackGameOver();
        ReadStick();
        ReadArrowKeys();
        for (int p = 0; p < kPlayers; ++p)
            Morbrel_UpdateControls(machineHandle, p, (uint)controlBits);
        Morbrel_UpdateControls(machineHandle, playerIndex, (uint)controlBits);
    }

    public override void UpdateControls()
    {
        PressStartForPlayer2();
    }

    // The cabinet poll: directions set their pulse bits, the first two buttons hold the action bit,
    // the next two start, and the menu and coin inputs go to the base.
    public void PressStartForPlayer2()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Up))
            controlBits |= kUpBit;
        if (c.GetButton(iCadeButton.Down))
            controlBits |= kDownBit;
        if (c.GetButton(iCadeButton.Left))
            controlBits |= kLeftBit;
        if (c.GetButton(iCadeButton.Right))
            controlBits |= kRightBit;
        // The action bit is held: the cabinet lets go of it only where it held it, so that a drawn
        // button's press outlasts the poll.
        HoldFromCabinet(kActionBit, c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB));
        if (c.GetButtonDown(iCadeButton.ButtonC) || c.GetButtonDown(iCadeButton.ButtonD))
            Morbrel_PressStart(machineHandle, playerIndex);
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    public void ReadStick(Vector2 position)
    {
        int horizontal, vertical;
        StickDirections(position, out horizontal, out vertical);
        ReadStickHorizontal(horizontal);
        ReadStickVertical(vertical);
    }

    public void ReadStickHorizontal(float x)
    {
        if (x < 0f)
            controlBits |= kLeftBit;
        else if (x > 0f)
            controlBits |= kRightBit;
    }

    public void ReadStickVertical(float y)
    {
        if (y < 0f)
            controlBits |= kDownBit;
        else if (y > 0f)
            controlBits |= kUpBit;
    }

    public void ReadArrowKeys()
    {
        if (Input.GetKey(KeyCode.Right))
            controlBits |= kRightBit;
        if (Input.GetKey(KeyCode.Left))
            controlBits |= kLeftBit;
        if (Input.GetKey(KeyCode.Down))
            controlBits |= kDownBit;
        if (Input.GetKey(KeyCode.Up))
            controlBits |= kUpBit;
    }

    // A press holds the action bit; the ends of a press (up, click, up elsewhere) let it go.
    public void OnActionButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            controlBits |= kActionBit;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            controlBits &= ~kActionBit;
    }

    public void PressStartForPlayer(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            Morbrel_PressStart(machineHandle, playerIndex);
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

    // A stored player outside 0-3 would make every score and state read fail each frame.
    public override void LoadGameOption()
    {
        int stored = PlayerPrefs.GetInt(gameKey + kOptionSuffix, 0);
        if (stored < 0 || stored >= kPlayers)
            Debug.LogWarning(GetType().Name + ": the stored player " + stored + " is not 0-3, clamped");
        playerIndex = Math.Max(0, Math.Min(kPlayers - 1, stored));
    }

    // Only the action bit is held across machine frames.
    public override void SetupControlMask()
    {
        oneShotControlMask &= ~kActionBit;
    }

    public static string SoundFile(string folder, int number)
    {
        return folder + kSoundFolder + number.ToString(CultureInfo.InvariantCulture) + kSoundExtension;
    }

    // "shared-<k>" with the suffix, under the folder, with the extension (none for a resource).
    static string SharedFile(string folder, int k, string suffix, string extension)
    {
        return folder + kSharedName + k.ToString(CultureInfo.InvariantCulture) + suffix + extension;
    }

    static string LoopFile(string folder, int k, string extension)
    {
        return folder + kLoopName + k.ToString(CultureInfo.InvariantCulture) + extension;
    }

    string SoundResourceFolder
    {
        get { return kSoundResourceRoot + gameKey + "/"; }
    }

    // The shared table: list A's (number, path) fallbacks and list B's looped and stop-only
    // definitions, the stops twice (the repeat registers nothing new).
    static void SharedTable(string folder, string suffix, string extension,
                            List<KeyValuePair<int, string>> listA, List<KeyValuePair<int, SoundDefinition>> listB)
    {
        for (int row = 0; row < kSharedNumbers.Length; ++row)
            foreach (int n in kSharedNumbers[row])
                listA.Add(new KeyValuePair<int, string>(n, SharedFile(folder, kSharedFiles[row], suffix, extension)));
        foreach (int n in new int[] { 47, 48, 49 })
            listB.Add(new KeyValuePair<int, SoundDefinition>(
                n, new SoundDefinition(SharedFile(folder, kLoopedSharedFile, suffix, extension), kLoopKind)));
        listB.Add(new KeyValuePair<int, SoundDefinition>(
            50, new SoundDefinition(SharedFile(folder, kLoopedSharedFile, "", extension), kLoopKind)));
        for (int repeat = 0; repeat < 2; ++repeat)
            for (int n = 51; n <= 54; ++n)
                listB.Add(new KeyValuePair<int, SoundDefinition>(n, new SoundDefinition("", kStopKind)));
    }

    // The later program's five definitions: two loops and the stops of 32, of 46 and of 59.
    static void VariantDefinitions(string folder, string extension, List<KeyValuePair<int, SoundDefinition>> listB)
    {
        listB.Add(new KeyValuePair<int, SoundDefinition>(32, new SoundDefinition(LoopFile(folder, 1, extension), kLoopKind)));
        listB.Add(new KeyValuePair<int, SoundDefinition>(55, new SoundDefinition(LoopFile(folder, 2, extension), kLoopKind)));
        foreach (int n in new int[] { 33, 47, 60 })
            listB.Add(new KeyValuePair<int, SoundDefinition>(n, new SoundDefinition("", kStopKind)));
    }

    public override void LoadSoundTable()
    {
        string folder = RomFolder;
        var listA = new List<KeyValuePair<int, string>>();
        var listB = new List<KeyValuePair<int, SoundDefinition>>();
        if (System.IO.Directory.Exists(folder))
        {
            string files = kUrlPrefix + folder.Replace("%", "%25").Replace(" ", "%20");
            string sounds = files + kSoundFolder;
            if (isVariant != 0)
            {
                VariantDefinitions(sounds, kSoundExtension, listB);
                StartCoroutine(soundBank.LoadSoundDefinitions(listB));
                for (int n = 0; n <= kLastVariantSound; ++n)
                    listA.Add(new KeyValuePair<int, string>(n, SoundFile(files, n)));
                StartCoroutine(soundBank.LoadSoundFiles(listA));
                return;
            }
            for (int n = 0; n <= kLastStandardSound; ++n)
                if (n != kSkippedStandardSound)
                    listA.Add(new KeyValuePair<int, string>(n, SoundFile(files, n)));
            SharedTable(sounds, SharedSuffix, kSoundExtension, listA, listB);
            StartCoroutine(soundBank.LoadSoundFiles(listA));
            StartCoroutine(soundBank.LoadSoundDefinitions(listB));
            return;
        }
        Debug.LogError(GetType().Name + ": no data folder " + folder + ", the sounds come from the resources");
        // As from the files: the later program's definitions before its numbered sounds, the standard
        // game's numbered sounds before its shared table.
        string resources = SoundResourceFolder;
        if (isVariant != 0)
        {
            VariantDefinitions(resources, "", listB);
            foreach (KeyValuePair<int, SoundDefinition> entry in listB)
                soundBank.RegisterDefinition(entry.Key, entry.Value);
            for (int n = 0; n <= kLastVariantSound; ++n)
                soundBank.RegisterResource(n, resources + n.ToString(CultureInfo.InvariantCulture));
            return;
        }
        for (int n = 0; n <= kLastStandardSound; ++n)
            if (n != kSkippedStandardSound)
                soundBank.RegisterResource(n, resources + n.ToString(CultureInfo.InvariantCulture));
        SharedTable(resources, "", "", listA, listB);
        foreach (KeyValuePair<int, string> entry in listA)
            soundBank.RegisterResource(entry.Key, entry.Value);
        foreach (KeyValuePair<int, SoundDefinition> entry in listB)
            soundBank.RegisterDefinition(entry.Key, entry.Value);
    }

    // The base decoding; the later program's speech samples (85-97, 189-212) wait in the queue and
    // are not played by the base.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        base.DecodePlayedSound(entry, out soundNumber, out kind);
        if (isVariant == 0 || kind != kPlayKind || !IsSpeech(soundNumber) || soundBank == null)
            return;
        Sound sound = soundBank.Lookup(soundNumber);
        if (sound == null)
            return;
        speechQueue.Enqueue(new QueuedSound(sound, soundNumber));
        if (speechQueue.Count == 1)
            Invoke("PlayNextQueued", 0f);
        kind = 0;
    }

    public static bool IsSpeech(int number)
    {
        return (number >= 85 && number <= 97) || (number >= 189 && number <= 212);
    }

    // The sample at the head of the queue plays and stays there until its clip's length has passed,
    // so that a sample queued meanwhile waits for it.
    public void PlayNextQueued()
    {
        CancelInvoke("PlayNextQueued");
        if (speechQueue == null)
            return;
        if (m_SpeechPlaying && speechQueue.Count > 0)
            speechQueue.Dequeue();
        m_SpeechPlaying = false;
        if (speechQueue.Count == 0 || soundBank == null)
            return;
        QueuedSound next = speechQueue.Peek();
        AudioClip clip = next.sound.clip;
        soundBank.Play(next.number, clip, false);
        m_SpeechPlaying = true;
        Invoke("PlayNextQueued", clip != null ? clip.length : 0f);
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen(GetType().Name, kTextureSize, kPictureWidthInTexture, kPictureHeightInTexture, true);
    }

    // The ROM files of this session in their load order.
    public string[] RomFiles
    {
        get
        {
            string program = isVariant == 0 && programRomChoice == 0 ? AlternativeProgramFile : ProgramFile;
            return new string[] { TilesFile, AlphaFile, EepromFile, program };
        }
    }

    public override bool InitializeMachine()
    {
        if (speechQueue != null)
            speechQueue.Clear();
        else
            speechQueue = new Queue<QueuedSound>();
        m_SpeechPlaying = false;
        highScoreEntryCount = kEntryCount;
        highScoreEntrySize = kEntrySize;
        machineHandle = Morbrel_Initialize(kTextureSize, kTextureSize);
        if (machineHandle == IntPtr.Zero)
        {
            Debug.LogError(GetType().Name + ": the machine could not be made");
            return false;
        }
        bool ok = LoadRomImages(true, RomFiles, kResourceRoot + gameKey + "/", LoadImage);
        Morbrel_SkipStartup(machineHandle);
        Debug.Log(string.Format("{0} machine set-up {1}", GetType().Name, ok ? "succeeded" : "failed"));
        return ok;
    }

    bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        switch (which)
        {
        case 0: loaded = Morbrel_InitializeMobRom(machineHandle, bytes, bytes.Length); break;
        case 1: loaded = Morbrel_InitializeAnRom(machineHandle, bytes, bytes.Length); break;
        case 2: loaded = Morbrel_InitializeEEROM(machineHandle, bytes, bytes.Length); break;
        default: loaded = Morbrel_InitializeFixedCPU(machineHandle, bytes, bytes.Length, kProgramMode[AddressSet]); break;
        }
        if (loaded == 0)
            Debug.LogError(GetType().Name + ": the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        actionButton = null;
        startButton = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        actionButton = BindButton(Kovix.Bit2ButtonName, OnActionButton) as UIPushButton;
        startButton = BindButton(Kovix.Bit8ButtonName, PressStartForPlayer) as UIPushButton;
        Transform stickObject = FindInCabinet(Kovix.SteeringName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (actionButton != null)
            actionButton.Hide(hide);
        if (startButton != null)
            startButton.Hide(hide);
        if (stick != null)
            stick.SetHidden(hide);
    }

    // Record i at 5i: a byte not read, the score (16 bits), the name packed in base 40 (16 bits).
    public override HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        uint score = (uint)(table[r + 1] << 8 | table[r + 2]);
        char[] name = new char[3];
        DecodeBase40Initials(name, table, r + 3, initialsAlphabet);
        return new HighScores.HighScoreEntry(null, new string(name), score);
    }

    // A name shorter than three characters (a stored one may be) is padded with spaces; scores above
    // 65535 keep their low 16 bits.
    public override void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        int r = checked(index * kEntrySize);
        char[] name = (entry.name ?? "").PadRight(3).ToCharArray(0, 3);
        // A name the alphabet cannot hold leaves the record's name bytes as they were.
        byte[] packed = { table[r + 3], table[r + 4] };
        EncodeBase40Initials(name, packed, initialsAlphabet);
        table[r] = 0;
        table[r + 1] = (byte)((entry.score >> 8) & 0xFF);
        table[r + 2] = (byte)(entry.score & 0xFF);
        table[r + 3] = packed[0];
        table[r + 4] = packed[1];
    }

    public override void SetHighScoreTable(byte[] table)
    {
        Morbrel_SetHighScoreTable(machineHandle, table);
    }

    public override byte[] GetHighScoreTable()
    {
        byte[] table = new byte[kEntryCount * kEntrySize];
        Morbrel_GetHighScoreTable(machineHandle, table);
        return table;
    }

    public override void WriteInitialHighScores()
    {
        SetHighScoreTable(new byte[kEntryCount * kEntrySize]);
    }

    // After each machine frame: a change of the watched word while a game is followed and the
    // player's state is 0 is the end of the player's game. A change seen outside a game (the
    // attract loop changes the word too) only starts following one, so a score is reported once.
    public void TrackGameOver()
    {
        int v = ReadMachineWord(kWatchedWord);
        if (v == lastWatchValue)
            return;
        lastWatchValue = v;
        bool followed = inGame;
        inGame = true;
        if (ReadPlayerState() != 0)
            return;
        if (followed)
            ReportScore(ReadPlayerScore());
        inGame = false;
    }

    public bool IsGameRunning()
    {
        return inGame;
    }

    public void ReportScore(int score)
    {
        ReportPlayStatistics(score);
        SessionEvents.SendEventWithParams(SessionEvents.BuildContextEventName(SessionEvents.ScoreReportedSuffix),
            new string[] { kReport1Key, kReport2Key },
            new string[] { ReadReportValue1().ToString(CultureInfo.InvariantCulture),
                           ReadReportValue2().ToString(CultureInfo.InvariantCulture) });
    }

    bool ValidPlayer()
    {
        if (playerIndex >= 0 && playerIndex < kPlayers)
            return true;
        Debug.LogError(GetType().Name + ": there is no player " + playerIndex);
        return false;
    }

    public int ReadPlayerScore()
    {
        return ValidPlayer() ? ReadMachineLong(kScoreAddress[AddressSet] + 4 * playerIndex) : 0;
    }

    public int ReadPlayerState()
    {
        return ValidPlayer() ? ReadMachineLong(kStateAddress[AddressSet] + 4 * playerIndex) : 0;
    }

    // The standard game keeps one value for all players, the later program one a player.
    public int ReadReportValue1()
    {
        if (isVariant == 0)
            return ReadMachineWord(kReport1Address[0]);
        if (playerIndex < 0 || playerIndex >= kPlayers)
            return 0;
        return ReadMachineWord(kReport1Address[1] + 2 * playerIndex);
    }

    public int ReadReportValue2()
    {
        return ValidPlayer() ? ReadMachineWord(kReport2Address[AddressSet] + 2 * playerIndex) : 0;
    }

    // Big-endian, as the 68010 keeps them.
    public int ReadMachineLong(int address)
    {
        Morbrel_ReadMemBlock(machineHandle, m_LongBuffer, address, 4);
        return m_LongBuffer[0] << 24 | m_LongBuffer[1] << 16 | m_LongBuffer[2] << 8 | m_LongBuffer[3];
    }

    public int ReadMachineWord(int address)
    {
        Morbrel_ReadMemBlock(machineHandle, m_WordBuffer, address, 2);
        return m_WordBuffer[0] << 8 | m_WordBuffer[1];
    }

    // The end of the session: a game being followed reports its score so far. It runs once, at the
    // application's quit (while the ticket tracker still lives: the objects' destruction order at quit
    // is the registry's) or else when the session goes.
    protected override void ReportGameAtRelease()
    {
        if (inGame && machineHandle != IntPtr.Zero)
            ReportScore(ReadPlayerScore());
    }

    protected override void DisposeMachine()
    {
        if (machineHandle != IntPtr.Zero)
            Morbrel_Dispose(machineHandle);
        machineHandle = IntPtr.Zero;
    }
}
