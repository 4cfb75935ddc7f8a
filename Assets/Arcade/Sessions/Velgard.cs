// The session of the steering game of the Velgard board: an analogue wheel from the on-screen stick
// or the cabinet, an accelerator pedal the machine ramps, a two-position gear shown on a toggle
// button (shifted down by the session when the machine stops driving in the high gear), and five
// dashboard lamps the machine drives that show, hide or tint five touch buttons. The machine's sounds
// 0, 1 and 2 follow their own rules (0 waits for 2, replaces 1; 3 silences all three); a prompt
// points at the stick three seconds after the game is uncovered; the end of a game is found in RAM
// and its six-digit score reported.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Velgard : EmuGameBase
{
    [DllImport("__Internal")] static extern int Velgard_Initialize(int width, int height);
    [DllImport("__Internal")] static extern int Velgard_Dispose();
    [DllImport("__Internal")] static extern int Velgard_InitProgram(byte[] data, int length);
    [DllImport("__Internal")] static extern int Velgard_InitTiles(byte[] data, int length);
    [DllImport("__Internal")] static extern int Velgard_InitSprites(byte[] data, int length);
    [DllImport("__Internal")] static extern int Velgard_InitAlpha(byte[] data, int length);
    [DllImport("__Internal")] static extern void Velgard_SkipStartup();
    [DllImport("__Internal")] static extern void Velgard_RunForOneFrame();
    [DllImport("__Internal")] static extern void Velgard_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Velgard_UpdatePedal(int player, int pressed);
    [DllImport("__Internal")] static extern void Velgard_UpdateWheel(int player, float value);
    [DllImport("__Internal")] static extern void Velgard_AddCoin(int player);
    [DllImport("__Internal")] static extern void Velgard_PressStart(int player);
    [DllImport("__Internal")] static extern int Velgard_GetGearShift();
    [DllImport("__Internal")] static extern void Velgard_GetLampState(int[] output);
    [DllImport("__Internal")] static extern void Velgard_Render(int texture, int width, int height);
    [DllImport("__Internal")] static extern void Velgard_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Velgard_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Velgard_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Velgard_ReadMemBlock(byte[] output, int address, int length);

    const int kScreenSize = 512;
    // The machine's 480 x 480 picture from the texture's lower-left corner to its last texels' centres.
    public const float VisibleColumns = 0.9326171875f;
    public const float VisibleRows = 0.9365234375f;
    public const int DriveFlagAddress = 0xF080;
    public const int EndGuardAddress = 0xF37A;
    public const int ScoreAddress = 0xF383;
    public const int SkipWatchAddress = 0xF412;
    public const int GameStateAddress = 0xF41E;
    const int kScoreDigits = 6;
    const int kLamps = 5;
    const int kStartLamp = 2;
    const float kProgressiveSteering = 2.5f;
    const float kHintDelay = 3.0f;
    const float kHintDepth = 1.95f;

    public const int GearBit = 0x10;
    public const int Lamp0Bit = 0x100;
    public const int Lamp1Bit = 0x200;
    public const int StartBit = 0x400;
    public const int Lamp3Bit = 0x800;
    public const int Lamp4Bit = 0x1000;
    // The bits the frame loop clears after every machine frame: 0x001, the gear, lamp 1 and start.
    public const int PulseBits = 0x611;

    // The images in their load order, with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "alpha.bin", "tiles.bin", "sprites.bin", "program.bin" };
    const string kResourceFolder = "Roms/Velgard/";
    const string kSoundFileTemplate = "file://{0}/Sounds/{1}.wav";
    const string kSoundResourceTemplate = "Sounds/Velgard/{0}";
    // Sounds 7-81, 96-153 and the three of the machine's own port, 0, 1 and 2: 136 in all.
    static readonly int[,] kSoundRanges = { { 0, 2 }, { 7, 81 }, { 96, 153 } };

    // The cabinet layout's children (the pedal and the stick by the Kovix session's literals).
    public const string PedalButtonName = "ThrottleButton";
    public const string GearButtonName = "GearButton";
    public static readonly string[] LampButtonNames = { "LampButton0", "LampButton1", "LampButton2", "LampButton3", "LampButton4" };
    public const string StickName = "Steering";
    public const string ArtworkName = "Bezel";
    // The cabinet style without an on-screen stick: no prompt for it.
    public const string WheelStyleName = "Wheel";

    // The bezel's left 119/512 and right 1 - 787/1024 keep their size on a wide screen.

    public int[] lampStates;
    public SpriteRoot stickHint;
    public Joystick stick;
    public UIPushButton pedalButton;
    public UICyclingToggle gearButton;
    public UIPushButton[] lampButtons;
    public float wheel;
    public int pedal;
    public bool hintShown;
    public bool lampButton0Held;
    public bool lampButton3Held;
    // The cabinet held the wheel over (Left, Right) or its B the pedal at its last poll.
    public bool cabinetSteering;
    public bool cabinetPedalHeld;
    public bool lampButton4Held;
    public bool gameRunning;

    bool m_Subscribed;
    readonly byte[] m_DigitBuffer = new byte[kScoreDigits];

    public Velgard()
    {
        gameKey = "Velgard";
        lampStates = new int[kLamps];
        lampButtons = new UIPushButton[kLamps];
        machine.pressStart = Velgard_PressStart;
        machine.addCoin = Velgard_AddCoin;
        machine.render = Velgard_Render;
        machine.getPlayedSounds = Velgard_GetPlayedSounds;
        machine.getHighScoreTable = Velgard_GetHighScoreTable;
        machine.setHighScoreTable = Velgard_SetHighScoreTable;
        machine.readMemBlock = Velgard_ReadMemBlock;
        machine.dispose = () => Velgard_Dispose();
    }

    public override void RunFrame()
    {
        ReadGearShift();
        Velgard_RunForOneFrame();
        TrackGameOver();
        // The same word again: the machine toggles its gear on a rising edge only, so the automatic
        // down-shift's bit reaches it here and a held bit never toggles twice.
        Velgard_UpdateControls(0, (uint)controlBits);
        bool high = Velgard_GetGearShift() != 0;
        if (gearButton != null)
            gearButton.SetToggleState(high ? 2 : 0);
        Velgard_GetLampState(lampStates);
        ApplyLamps();
    }

    // Lamp 2 tints the start button's first layer; the others show their button while lit and
    // release and hide it while dark.
    public void ApplyLamps()
    {
        for (int i = 0; i < kLamps; ++i)
        {
            UIPushButton button = lampButtons[i];
            if (button == null)
                continue;
            if (i == kStartLamp)
            {
                if (button.layers == null || button.layers.Length == 0 || button.layers[0] == null)
                    continue;
                Color want = lampStates[i] == 1 ? new Color(1f, 1f, 0f, 1f) : new Color(1f, 1f, 1f, 1f);
                Color have = button.layers[0].color;
                if (have.r != want.r || have.g != want.g || have.b != want.b || have.a != want.a)
                    button.layers[0].SetColor(want);
                continue;
            }
            bool lit = lampStates[i] == 1;
            if (!lit)
            {
                POINTER_INFO release = new POINTER_INFO();
                release.pointerEvent = PointerEvent.Up;
                button.ReceivePointer(release);
            }
            if (button.IsHidden() != !lit)
                button.Hide(!lit);
        }
    }

    public override void UpdateControls()
    {
        ReadStick();
        PollCabinetController();
        Velgard_UpdateControls(0, (uint)controlBits);
        Velgard_UpdatePedal(0, pedal);
        Velgard_UpdateWheel(0, wheel);
    }

    public void ReadStick()
    {
        if (stick == null)
            return;
        ReadStick(stick.value);
    }

    // Linear: the horizontal deflection; progressive: 2.5 times it, clamped to ±1. Without a pedal
    // button an upward push is the accelerator.
    public void ReadStick(Vector2 deflection)
    {
        wheel = progressiveSteering ? Mathf.Clamp(deflection.x * kProgressiveSteering, -1f, 1f) : deflection.x;
        if (pedalButton != null)
            return;
        if (deflection.y > 0f)
        {
            pedal = 1;
            HideStickHint();
        }
        else
            pedal = 0;
    }

    void SetBit(int bit, bool on)
    {
        if (on)
            controlBits |= bit;
        else
            controlBits &= ~bit;
    }

    // A present controller's Left or Right sets the wheel over the stick while held; without them the
    // stick steers. (A wheel of 0 at every poll without them, like a pedal and lamp 1 taken from the
    // cabinet at every poll, would leave the drawn stick, pedal and lamp button doing nothing.)
    public void PollCabinetController()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        if (c.GetButton(iCadeButton.Left) || c.GetButton(iCadeButton.Right))
        {
            wheel = c.GetButton(iCadeButton.Left) ? -1f : 1f;
            cabinetSteering = true;
        }
        else if (cabinetSteering)
        {
            // Centred once at the release (a scene without the stick would keep the cabinet's lock).
            wheel = 0f;
            cabinetSteering = false;
        }
        if (c.GetButton(iCadeButton.ButtonA))
            controlBits |= GearBit;
        if (c.GetButton(iCadeButton.ButtonB))
        {
            pedal = 1;
            cabinetPedalHeld = true;
        }
        else if (cabinetPedalHeld)
        {
            pedal = 0;
            cabinetPedalHeld = false;
        }
        SetBit(Lamp3Bit, c.GetButton(iCadeButton.ButtonC) || lampButton3Held);
        SetBit(Lamp4Bit, c.GetButton(iCadeButton.ButtonD) || lampButton4Held);
        HoldFromCabinet(Lamp1Bit, c.GetButton(iCadeButton.ButtonE));
        SetBit(Lamp0Bit, c.GetButton(iCadeButton.ButtonF) || lampButton0Held);
        if (c.GetButtonDown(iCadeButton.ButtonH))
            Invoke("OnCabinetMenuInput", 0f);
        if (c.GetButtonDown(iCadeButton.ButtonG))
        {
            OnCabinetCoinInput();
            controlBits |= StartBit;
        }
    }

    public void OnPedalButton(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
            pedal = 1;
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            pedal = 0;
    }

    public void OnGearButton(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= GearBit;
    }

    public void OnLampButton0(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
        {
            controlBits |= Lamp0Bit;
            lampButton0Held = true;
        }
        else if (e == PointerEvent.Up || e == PointerEvent.Click)
        {
            controlBits &= ~Lamp0Bit;
            lampButton0Held = false;
        }
    }

    public void OnLampButton1(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
            controlBits |= Lamp1Bit;
    }

    public void OnLampButton2(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent != PointerEvent.Down)
            return;
        controlBits |= StartBit;
        PressStart();
    }

    public void OnLampButton3(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
        {
            controlBits |= Lamp3Bit;
            lampButton3Held = true;
        }
        else if (e == PointerEvent.Up || e == PointerEvent.Click)
        {
            controlBits &= ~Lamp3Bit;
            lampButton3Held = false;
        }
    }

    public void OnLampButton4(ref POINTER_INFO pointer)
    {
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Down)
        {
            controlBits |= Lamp4Bit;
            lampButton4Held = true;
        }
        else if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
        {
            controlBits &= ~Lamp4Bit;
            lampButton4Held = false;
        }
    }

    // In the high gear with the drive flag at 0 the session shifts down: a press of the gear button.
    // A hidden (or disabled) toggle hands no press to its listener, so the press reaches the handler
    // here as well; the handler only sets the bit, so a toggle that did pass it on does no harm.
    // Without this the gear stayed high while the buttons are hidden (before the first coin) and the
    // message repeated every frame.
    public void ReadGearShift()
    {
        if (gearButton == null || Velgard_GetGearShift() == 0 || ReadDriveFlag() != 0)
            return;
        Debug.Log("Velgard: shifting down");
        POINTER_INFO press = new POINTER_INFO();
        press.pointerEvent = PointerEvent.Down;
        gearButton.ReceivePointer(press);
        OnGearButton(ref press);
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    public override void SetupControlMask()
    {
        oneShotControlMask = PulseBits;
        wheel = 0f;
        pedal = 0;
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

    public bool IsSoundPlaying(int number)
    {
        AudioSource source;
        return soundBank != null && soundBank.playing != null && soundBank.playing.TryGetValue(number, out source) &&
               source != null && source.isPlaying;
    }

    // Number and action from the entry; sound 0 waits for sound 2's clip or replaces sound 1, and
    // sound 3 stops 0, 1 and 2 with a 0 still waiting.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        kind = (entry >> 16) & 0xFFFF;
        if (kind == 0)
            return;
        if (soundNumber == 0)
        {
            if (IsSoundPlaying(2))
            {
                Sound two = soundBank.Lookup(2);
                if (two != null && two.clip != null)
                    Invoke("PlaySound0", two.clip.length);
                else
                    PlaySound0();
                kind = 0;
            }
            else if (IsSoundPlaying(1))
            {
                soundBank.Stop(1);
                PlaySound0();
                kind = 0;
            }
        }
        else if (soundNumber == 3)
        {
            if (soundBank != null)
            {
                soundBank.Stop(0);
                soundBank.Stop(1);
                soundBank.Stop(2);
            }
            CancelInvoke("PlaySound0");
            kind = 0;
        }
    }

    public void PlaySound0()
    {
        PlaySoundById(0);
    }

    public void PlaySoundById(int number)
    {
        Sound sound = soundBank != null ? soundBank.Lookup(number) : null;
        if (sound != null)
            soundBank.Play(number, sound.clip, false);
    }

    public override bool SetupScreenTexture()
    {
        return SetupScreen("Velgard", kScreenSize, VisibleColumns, VisibleRows, false);
    }

    public Texture2D ScreenTexture
    {
        get { return m_ScreenTexture; }
    }

    public override bool InitializeMachine()
    {
        highScoreEntryCount = 10;
        if (!m_Subscribed)
        {
            CabinetScene.CabinetInstalled += OnFrontEndNotice;
            m_Subscribed = true;
        }
        bool ok = Velgard_Initialize(kScreenSize, kScreenSize) != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        Debug.Log(string.Format("Velgard machine set-up {0}", ok ? "succeeded" : "failed"));
        Velgard_SkipStartup();
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        switch (which)
        {
        case 0: loaded = Velgard_InitAlpha(bytes, bytes.Length); break;
        case 1: loaded = Velgard_InitTiles(bytes, bytes.Length); break;
        case 2: loaded = Velgard_InitSprites(bytes, bytes.Length); break;
        default: loaded = Velgard_InitProgram(bytes, bytes.Length); break;
        }
        if (loaded == 0)
            Debug.LogError("Velgard: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        pedalButton = null;
        gearButton = null;
        for (int i = 0; i < kLamps; ++i)
            lampButtons[i] = null;
        stick = null;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        pedalButton = BindButton(PedalButtonName, OnPedalButton) as UIPushButton;
        gearButton = BindButton(GearButtonName, OnGearButton) as UICyclingToggle;
        lampButtons[0] = BindButton(LampButtonNames[0], OnLampButton0) as UIPushButton;
        lampButtons[1] = BindButton(LampButtonNames[1], OnLampButton1) as UIPushButton;
        lampButtons[2] = BindButton(LampButtonNames[2], OnLampButton2) as UIPushButton;
        lampButtons[3] = BindButton(LampButtonNames[3], OnLampButton3) as UIPushButton;
        lampButtons[4] = BindButton(LampButtonNames[4], OnLampButton4) as UIPushButton;
        Transform stickObject = FindInCabinet(StickName);
        if (stickObject != null)
            stick = stickObject.GetComponent<Joystick>();
        bool landscape = OrientationManager.currentOrientation == OrientationManager.LandscapeLeft ||
                         OrientationManager.currentOrientation == OrientationManager.LandscapeRight;
        if (GameUtils.GetScreenAspectClass() == 2 && landscape)
        {
            Transform artwork = FindInCabinet(ArtworkName);
            MeshFilter filter = artwork != null ? artwork.GetComponent<MeshFilter>() : null;
            Camera view = Camera.main;
            if (filter != null && filter.mesh != null && view != null)
                StretchBezelArt(filter.mesh, view.orthographicSize * 16f / 9f);
        }
    }

    string SelectedCabinetStyle
    {
        get
        {
            return cabinetStyleNames != null && cabinetVariant >= 0 && cabinetVariant < cabinetStyleNames.Length
                       ? cabinetStyleNames[cabinetVariant]
                       : "";
        }
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        if (!firstCoinPending)
        {
            if (SelectedCabinetStyle == WheelStyleName)
            {
                hintShown = false;
                HideStickHint();
            }
            if (!hintShown && !covered)
                Invoke("ShowStickHint", kHintDelay);
        }
        bool hide = covered || firstCoinPending;
        if (pedalButton != null)
            pedalButton.Hide(hide);
        if (gearButton != null)
            gearButton.Hide(hide);
        for (int i = 0; i < kLamps; ++i)
        {
            if (lampButtons[i] != null)
                lampButtons[i].Hide(hide || (i != kStartLamp && lampStates[i] != 1));
        }
        if (stick != null)
            stick.SetHidden(hide);
    }

    public void ShowStickHint()
    {
        if (stickHint == null)
            return;
        PlaceStickHint();
        hintShown = true;
        stickHint.Hide(false);
    }

    // At the stick's top edge, in front of the cabinet.
    public void PlaceStickHint()
    {
        if (stickHint == null)
            return;
        GameObject stickObject = GameObject.Find(StickName);
        if (stickObject == null)
            return;
        Vector3 p = stickObject.transform.position;
        Renderer r = stickObject.GetComponent<Renderer>();
        float top = r != null ? r.bounds.extents.y : 0f;
        stickHint.transform.position = new Vector3(p.x, p.y + top, kHintDepth);
    }

    public void HideStickHint()
    {
        CancelInvoke("ShowStickHint");
        if (stickHint != null)
            stickHint.Hide(true);
    }

    // A new cabinet: the prompt follows its stick, unless the style has none.
    public void OnFrontEndNotice()
    {
        if (SelectedCabinetStyle != WheelStyleName)
            Invoke("PlaceStickHint", 0f);
    }

    // After each machine frame; 0xF412 at 1 skips the frame, and the report waits for 0xF37A at 0.
    public void TrackGameOver()
    {
        int state = ReadGameState();
        if (ReadMachineByte(SkipWatchAddress) == 1)
            return;
        bool attract = state == 1 || state == 2;
        if (!gameRunning && !attract)
            gameRunning = true;
        if (gameRunning && attract && ReadMachineByte(EndGuardAddress) == 0)
        {
            gameRunning = false;
            ReportScore(ReadFinalScore());
        }
    }

    public bool IsGameRunning()
    {
        return gameRunning;
    }

    public void ReportScore(int score)
    {
        Debug.Log("Velgard: the game ended with " + score.ToString(System.Globalization.CultureInfo.InvariantCulture) + " points");
        ReportPlayStatistics(score);
    }

    public int ReadGameState()
    {
        return ReadMachineByte(GameStateAddress);
    }

    public int ReadDriveFlag()
    {
        return ReadMachineByte(DriveFlagAddress);
    }

    // Six bytes of one decimal digit each, most significant first.
    public int ReadFinalScore()
    {
        Velgard_ReadMemBlock(m_DigitBuffer, ScoreAddress, kScoreDigits);
        return DigitScore(m_DigitBuffer);
    }

    public static int DigitScore(byte[] digits)
    {
        int score = 0;
        for (int k = 0; k < digits.Length; ++k)
            score = score * 10 + digits[k];
        return score;
    }

    // The end of the session: a running game's score is reported once; the notice is let go.
    protected override void ReportGameAtRelease()
    {
        if (machineReady && gameRunning)
        {
            gameRunning = false;
            ReportScore(ReadFinalScore());
        }
    }

    protected override void DisposeMachine()
    {
        base.DisposeMachine();
        if (m_Subscribed)
        {
            CabinetScene.CabinetInstalled -= OnFrontEndNotice;
            m_Subscribed = false;
        }
    }
}
