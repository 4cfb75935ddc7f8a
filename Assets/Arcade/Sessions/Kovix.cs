// The session of the driving game of the Kovix board. The machine draws three layers, each into a
// texture of its own that the screen's material composes; two machine frames run per engine frame
// (the game is paced at 30 frames a second); the wheel and pedal are analogue values beside the
// control bits; tunes replace each other; a finished game is found in RAM and its score reported;
// on a wide landscape screen the bezel's middle stretches to the screen's width.
using System;
using System.Runtime.InteropServices;
using CorvaEngine;

public class Kovix : EmuGameBase
{
    [DllImport("__Internal")] static extern int Kovix_Initialize(int width, int height);
    [DllImport("__Internal")] static extern void Kovix_Dispose();
    [DllImport("__Internal")] static extern int Kovix_LoadFixedCPU(byte[] data, int length);
    [DllImport("__Internal")] static extern int Kovix_LoadPagedRom(byte[] data, int length);
    [DllImport("__Internal")] static extern int Kovix_LoadAlphaRom(byte[] data, int length);
    [DllImport("__Internal")] static extern int Kovix_LoadPlayfieldRom(byte[] data, int length);
    [DllImport("__Internal")] static extern int Kovix_LoadMobRom(byte[] data, int length);
    [DllImport("__Internal")] static extern int Kovix_InitializeCPU();
    [DllImport("__Internal")] static extern void Kovix_SkipStartup();
    [DllImport("__Internal")] static extern void Kovix_RunForOneFrame();
    [DllImport("__Internal")] static extern void Kovix_UpdateControls(int player, uint bits);
    [DllImport("__Internal")] static extern void Kovix_UpdatePedal(int player, float value);
    [DllImport("__Internal")] static extern void Kovix_UpdateWheel(int player, int value);
    [DllImport("__Internal")] static extern void Kovix_AddCoin(int player);
    [DllImport("__Internal")] static extern void Kovix_PressStart(int player);
    [DllImport("__Internal")] static extern void Kovix_GetPlayedSounds(int[] output, int max);
    [DllImport("__Internal")] static extern void Kovix_Render(int texture, int mode, int width, int height);
    [DllImport("__Internal")] static extern void Kovix_GetHighScoreTable(byte[] output);
    [DllImport("__Internal")] static extern void Kovix_SetHighScoreTable(byte[] input);
    [DllImport("__Internal")] static extern void Kovix_ReadMemBlock(byte[] output, int address, int length);
    [DllImport("__Internal")] static extern void Kovix_WriteMem8(byte value, int address);

    const int kTextureSize = 512;
    const int kLayers = 3;
    const int kColorFormat = 5;
    // The layer images are 384 pixels wide inside the 512-pixel texture and mirrored horizontally.
    const float kLayerWidthInTexture = 0.748046875f;
    const int kGameStateAddress = 0x0E04;
    const int kGameFinished = 10;
    const int kScoreAddress = 0x0D8C;
    const float kPedalDown = 0.3f;
    const int kCabinetWheel = 4;
    const float kLinearSteering = 2.5f;
    const float kProgressiveBase = 16.0f;
    const int kFirstSound = 34;
    const int kLastSound = 216;
    const int kTuneKind = 14;

    // The images in their load order, with the file names of the ROM folder.
    public static readonly string[] RomFiles = { "alpha.bin", "playfield.bin", "fixed.bin", "paged.bin", "mob.bin" };
    const string kResourceFolder = "Roms/Kovix/";
    // The engine takes a clip's type from its address's extension, so the number is followed by ".wav".
    const string kSoundAddressPrefix = "file://";
    const string kSoundAddressInfix = "/Sounds/";
    const string kSoundAddressSuffix = ".wav";
    const string kSoundResourcePrefix = "Sounds/Kovix/";
    public const string LayerPropertyPrefix = "_Layer";

    // The cabinet layout's children.
    public const string Bit2ButtonName = "Bit2Button";
    public const string Bit8ButtonName = "Bit8Button";
    public const string Bit4ButtonName = "Bit4Button";
    public const string ThrottleButtonName = "ThrottleButton";
    public const string SteeringName = "Steering";
    public const string BezelName = "Bezel";

    // The bezel's left 119/512 and right 1 - 787/1024 keep their size on a wide screen.

    public Texture2D[] layerTextures = new Texture2D[kLayers];
    public InputControlBase steeringControl;
    public UIPushButton bit2Button;
    public UIPushButton bit8Button;
    public UIPushButton bit4Button;
    public UIPushButton throttleButton;
    public int wheel;
    public float pedal;
    public bool throttleIsButton;
    // The cabinet held the wheel over (Left, Right) or the pedal down (A, B) at its last poll.
    public bool cabinetSteering;
    public bool cabinetPedalHeld;
    public float accelerationSmoothing = 1.0f / 60.0f;
    public Vector3 filteredAcceleration = new Vector3(0f, 0f, 0f);
    public int currentTune;

    readonly byte[] m_ScoreBuffer = new byte[3];

    public Kovix()
    {
        gameKey = "Kovix";
        machine.pressStart = Kovix_PressStart;
        machine.addCoin = Kovix_AddCoin;
        machine.getPlayedSounds = Kovix_GetPlayedSounds;
        machine.getHighScoreTable = Kovix_GetHighScoreTable;
        machine.setHighScoreTable = Kovix_SetHighScoreTable;
        machine.readMemBlock = Kovix_ReadMemBlock;
        machine.dispose = () => Kovix_Dispose();
    }

    public override void RenderScreen()
    {
        for (int i = 0; i < kLayers; ++i)
            Kovix_Render(layerTextures[i].GetNativeTextureID(), i, kTextureSize, kTextureSize);
    }

    // Two machine frames; the first one's sounds are dispatched here, before the second frame
    // overwrites the machine's report.
    public override void RunFrame()
    {
        Kovix_RunForOneFrame();
        if (servicesEnabled && !MediaPlayerBinding.IsPlaying())
        {
            CollectPlayedSounds();
            PlayCollectedSounds();
        }
        Kovix_RunForOneFrame();
        TrackGameOver();
    }

    public override void UpdateControls()
    {
        ReadTouchControls();
        ReadCabinetControls();
        Kovix_UpdateControls(0, (uint)controlBits);
        Kovix_UpdatePedal(0, pedal);
        Kovix_UpdateWheel(0, wheel);
    }

    public void ReadTouchControls()
    {
        if (steeringControl == null)
            return;
        Vector2 v = steeringControl.value;
        wheel = SteeringWheelValue(v.x, progressiveSteering);
        if (throttleButton != null)
            return;
        if (throttleIsButton)
            pedal = steeringControl.IsPressed() ? kPedalDown : 0f;
        else
            pedal = v.y > 0f ? kPedalDown * v.y : 0f;
    }

    // Linear: x × 2.5 rounded half to even (−2 .. 2); progressive: sign × truncate(16^|x|) (1 .. 16).
    public static int SteeringWheelValue(float x, bool progressive)
    {
        if (!progressive)
            return x == 0f ? 0 : Mathf.RoundToInt(x * kLinearSteering);
        float magnitude = Mathf.Abs(x);
        if (magnitude == 0f)
            return 0;
        // 16^|x| is positive: flooring truncates.
        int steps = Mathf.FloorToInt(Mathf.Pow(kProgressiveBase, magnitude));
        return x < 0f ? -steps : steps;
    }

    public void ReadCabinetControls()
    {
        iCadeController c = cabinetController;
        if (c == null)
            return;
        // The cabinet decides the wheel, the pedal and the two bits while it holds them and lets them
        // go at its release; a poll with none of them held leaves the drawn controls' values (setting
        // them to nothing at every such poll would leave the drawn wheel, pedal and buttons dead).
        bool left = c.GetButton(iCadeButton.Left), right = c.GetButton(iCadeButton.Right);
        if (left || right)
        {
            wheel = left ? -kCabinetWheel : kCabinetWheel;
            cabinetSteering = true;
        }
        else if (cabinetSteering)
        {
            wheel = 0;
            cabinetSteering = false;
        }
        if (c.GetButton(iCadeButton.ButtonA) || c.GetButton(iCadeButton.ButtonB))
        {
            pedal = kPedalDown;
            cabinetPedalHeld = true;
        }
        else if (cabinetPedalHeld)
        {
            pedal = 0f;
            cabinetPedalHeld = false;
        }
        HoldFromCabinet(0x8, c.GetButton(iCadeButton.ButtonC) || c.GetButton(iCadeButton.ButtonD));
        HoldFromCabinet(0x2, c.GetButton(iCadeButton.ButtonE) || c.GetButton(iCadeButton.ButtonF));
        if (c.GetButtonDown(iCadeButton.ButtonH))
            OnCabinetMenuInput();
        if (c.GetButtonDown(iCadeButton.ButtonG))
            OnCabinetCoinInput();
    }

    void SetBit(int bit, bool on)
    {
        if (on)
            controlBits |= bit;
        else
            controlBits &= ~bit;
    }

    // A press sets, a release (up, click, up elsewhere) clears; other events change nothing.
    static int PressState(PointerEvent e)
    {
        if (e == PointerEvent.Down)
            return 1;
        if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            return 0;
        return -1;
    }

    void OnBitButton(int bit, PointerEvent e)
    {
        int state = PressState(e);
        if (state >= 0)
            SetBit(bit, state == 1);
    }

    public void OnBit2Button(ref POINTER_INFO pointer) { OnBitButton(0x2, pointer.pointerEvent); }
    public void OnBit8Button(ref POINTER_INFO pointer) { OnBitButton(0x8, pointer.pointerEvent); }
    public void OnBit4Button(ref POINTER_INFO pointer) { OnBitButton(0x4, pointer.pointerEvent); }

    public void OnThrottleButton(ref POINTER_INFO pointer)
    {
        int state = PressState(pointer.pointerEvent);
        if (state >= 0)
            pedal = state == 1 ? kPedalDown : 0f;
    }

    public void SetPedal(float value)
    {
        pedal = value;
    }

    public override void ApplyFrameRateSetting()
    {
        targetFrameRate = 30;
    }

    // Bits 0x2, 0x4 and 0x8 are held; every other bit lasts one machine step.
    public override void SetupControlMask()
    {
        oneShotControlMask = ~0xE;
        filteredAcceleration = Input.acceleration;
    }

    public Vector3 GetFilteredAcceleration()
    {
        filteredAcceleration = Vector3.Lerp(filteredAcceleration, Input.acceleration, accelerationSmoothing);
        return filteredAcceleration;
    }

    public static string SoundAddress(string romFolder, int number)
    {
        return kSoundAddressPrefix + romFolder + kSoundAddressInfix +
               number.ToString(System.Globalization.CultureInfo.InvariantCulture) + kSoundAddressSuffix;
    }

    public override void LoadSoundTable()
    {
        LoadSoundRange(kFirstSound, kLastSound, SoundAddress,
                       n => kSoundResourcePrefix + n.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }

    // Number and kind come from the entry; kind 16 forgets the tune, a stop of the tune forgets it,
    // and a new tune (kind 14) stops the one before and plays once.
    public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        kind = (entry >> 16) & 0xFFFF;
        if (kind == 16)
            currentTune = 0;
        else if (currentTune == soundNumber && (kind == 10 || kind == 15 || kind == 13))
            currentTune = 0;
        if (kind == kTuneKind)
        {
            kind = 3;
            if (currentTune != 0 && soundBank != null)
                soundBank.Stop(currentTune);
            currentTune = soundNumber;
        }
    }

    public override bool SetupScreenTexture()
    {
        Renderer screen = GetComponent<Renderer>();
        for (int i = 0; i < kLayers; ++i)
        {
            Texture2D texture = MakeTexture(kTextureSize, (TextureFormat)kColorFormat);
            if (texture == null)
            {
                Debug.LogError("Kovix: the texture of layer " + i + " could not be made");
                return false;
            }
            layerTextures[i] = texture;
            if (screen != null)
                screen.material.SetTexture(LayerPropertyPrefix + i.ToString(System.Globalization.CultureInfo.InvariantCulture),
                                           texture);
        }
        ScaleScreenUv(kLayerWidthInTexture, 1f, true);
        return true;
    }

    public override bool InitializeMachine()
    {
        highScoreEntryCount = 25;
        highScoreEntrySize = 7;
        bool ok = Kovix_Initialize(kTextureSize, kTextureSize) != 0;
        ok = LoadRomImages(ok, RomFiles, kResourceFolder, LoadImage);
        Kovix_InitializeCPU();
        Kovix_SkipStartup();
        Debug.Log(string.Format("Kovix machine set-up {0}", ok ? "succeeded" : "failed"));
        return ok;
    }

    static bool LoadImage(int which, byte[] bytes, string source)
    {
        int loaded;
        switch (which)
        {
        case 0: loaded = Kovix_LoadAlphaRom(bytes, bytes.Length); break;
        case 1: loaded = Kovix_LoadPlayfieldRom(bytes, bytes.Length); break;
        case 2: loaded = Kovix_LoadFixedCPU(bytes, bytes.Length); break;
        case 3: loaded = Kovix_LoadPagedRom(bytes, bytes.Length); break;
        default: loaded = Kovix_LoadMobRom(bytes, bytes.Length); break;
        }
        if (loaded == 0)
            Debug.LogError("Kovix: the ROM image " + source + " (" + bytes.Length + " bytes) was refused");
        return loaded != 0;
    }

    public override void SetupCabinetLayout()
    {
        bit2Button = null;
        bit8Button = null;
        bit4Button = null;
        throttleButton = null;
        steeringControl = null;
        throttleIsButton = false;
        base.SetupCabinetLayout();
        if (cabinet == null)
            return;
        bit2Button = BindButton(Bit2ButtonName, OnBit2Button) as UIPushButton;
        bit8Button = BindButton(Bit8ButtonName, OnBit8Button) as UIPushButton;
        bit4Button = BindButton(Bit4ButtonName, OnBit4Button) as UIPushButton;
        throttleButton = BindButton(ThrottleButtonName, OnThrottleButton) as UIPushButton;
        Transform steering = FindInCabinet(SteeringName);
        if (steering != null)
        {
            steeringControl = steering.GetComponent<InputControlBase>();
            throttleIsButton = steering.GetComponent<StickVisual>() != null;
        }
        bool landscape = OrientationManager.currentOrientation == OrientationManager.LandscapeLeft ||
                         OrientationManager.currentOrientation == OrientationManager.LandscapeRight;
        if (GameUtils.GetScreenAspectClass() == 2 && landscape)
        {
            Transform bezel = FindInCabinet(BezelName);
            MeshFilter filter = bezel != null ? bezel.GetComponent<MeshFilter>() : null;
            Camera view = Camera.main;
            if (filter != null && filter.mesh != null && view != null)
                StretchBezel(filter.mesh, view.orthographicSize * 16f / 9f);
        }
    }

    public static void StretchBezel(Mesh mesh, float h)
    {
        StretchBezelArt(mesh, h);
    }

    public override void AnimateScreenEffect(bool covered)
    {
        base.AnimateScreenEffect(covered);
        bool hide = covered || firstCoinPending;
        if (bit2Button != null)
            bit2Button.Hide(hide);
        if (bit8Button != null)
            bit8Button.Hide(hide);
        if (throttleButton != null)
            throttleButton.Hide(hide);
        if (bit4Button != null)
            bit4Button.Hide(covered);
        if (steeringControl != null)
            steeringControl.SetHidden(hide);
    }

    public override byte[] GetHighScoreTable()
    {
        byte[] table = new byte[25 * 7];
        Kovix_GetHighScoreTable(table);
        return table;
    }

    public void TrackGameOver()
    {
        if (ReadMachineByte(kGameStateAddress) != kGameFinished)
            return;
        int score = ReadFinalScore();
        if (score == 0)
            return;
        ReportPlayStatistics(score);
        ClearFinalScore();
    }

    // Three bytes, least significant first.
    public int ReadFinalScore()
    {
        Kovix_ReadMemBlock(m_ScoreBuffer, kScoreAddress, 3);
        return m_ScoreBuffer[0] + m_ScoreBuffer[1] * 256 + m_ScoreBuffer[2] * 65536;
    }

    public void ClearFinalScore()
    {
        Kovix_WriteMem8(0, kScoreAddress);
        Kovix_WriteMem8(0, kScoreAddress + 1);
        Kovix_WriteMem8(0, kScoreAddress + 2);
    }

    // The end of the session: a score not yet reported is reported once. It runs once, at the
    // application's quit (while the ticket tracker that keeps the scores and the high-score list still
    // lives: the objects' destruction order at quit is the registry's) or else when the session goes.
    protected override void ReportGameAtRelease()
    {
        if (machineReady)
        {
            int score = ReadFinalScore();
            if (score != 0)
                ReportPlayStatistics(score);
        }
    }

}
