// The kit's text-entry control: a sprite control that shows an editable text in its text sprite
// and a caret at the insertion point, and takes the keyboard through the UI manager's focus.
// Every change of the typed text comes through AcceptText: a single-line field ends entry on a
// line break, a validator may rewrite the text, a maximum length refuses what is too long, and
// the caret is placed and the text scrolled so that the insertion point stays inside the
// margins. The caret, scrolling and clipping are in UITextField.Caret.cs.
using System;
using CorvaEngine;

public partial class UITextField : SpriteControlBase, IKeyFocusable
{
    // The platform codes of the phone players, where the caret is made only when asked for.
    const int kIPhonePlayer = 8;
    const int kAndroidPlayer = 11;

    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] {
        new StateSpriteAnim(UIControlNames.kFieldLook), new StateSpriteAnim(UIControlNames.kCaretLook) };
    public StateTransitionSet[] transitionSets = new StateTransitionSet[] {
        null, new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kCaretTransition) }) };
    public string maskingCharacter = UIControlNames.kDefaultMask;
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    [NonSerialized] protected TextEntryFinishedDelegate finishListener;
    [NonSerialized] protected UITextFieldValidator textValidator;
    public AudioSource typingSound;
    public AudioSource fullSound;
    [NonSerialized] public PlainStateSprite caret;
    [NonSerialized] protected UITextFieldFocusListener focusListener;
    public Vector2 margins;
    // The text area in world space (the sprite's own clipping rectangle is `clippingRect`).
    [NonSerialized] public Rect3D textClippingRect;
    [NonSerialized] public Vector2 textTopLeft;
    [NonSerialized] public Vector2 textBottomRight;
    public int maxLength;
    public bool multiline;
    public bool password;
    public Vector2 caretSize;
    public int caretAnchor = (int)QUAD_ANCHOR.BOTTOM_LEFT;
    public Vector3 caretOffset = new Vector3(0f, 0f, -0.1f);
    public bool showCaretOnMobile;
    [NonSerialized] protected bool overflowed;
    public int keyboardKind;
    public bool autoCorrect;
    public bool alertStyle;
    public bool hideInputLine;
    public bool customFocus;
    public bool finishOnFocusLost;
    public PointerEvent focusEvent = PointerEvent.Down;
    [NonSerialized] public int insertionPoint;
    [NonSerialized] protected Vector3 lastPosition;
    [NonSerialized] protected Quaternion lastRotation;
    [NonSerialized] protected Vector3 lastScale;
    [NonSerialized] protected bool hasFocus;
    [NonSerialized] public Vector3 textHome;

    // An entry runs from BeginTextEntry to its first finish: a confirmed keyboard may finish it
    // from AcceptText and again from the manager, and it finishes once.
    bool m_EntryOpen;
    // Whether SetMargins has made the text area yet.
    bool m_AreaSet;

    public static UITextField Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UITextField>(name, position, Quaternion.identity);
    }

    public static UITextField Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UITextField>(name, position, rotation);
    }

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < transitionSets.Length ? transitionSets[index] : null;
    }

    public override bool ControlEnabled { get { return controlEnabled; } set { controlEnabled = value; } }

    public bool Overflowed { get { return overflowed; } }
    public bool HasFocus { get { return hasFocus; } }

    public bool Password
    {
        get { return password; }
        set
        {
            password = value;
            if (textSprite != null)
                textSprite.SetPassword(value);
        }
    }

    QuibTransition CaretTransition
    {
        get
        {
            if (transitionSets == null || transitionSets.Length < 2 || transitionSets[1] == null)
                return null;
            QuibTransition[] list = transitionSets[1].transitions;
            return list != null && list.Length > 0 ? list[0] : null;
        }
    }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    public override void InitUVRect()
    {
        StateSpriteAnim look = stateAnims != null && stateAnims.Length > 0 ? stateAnims[0] : null;
        if (look != null && look.frames != null && look.frames.Length > 0 && look.frames[0] != null)
        {
            frame = look.frames[0].ToSpriteFrame();
            uvRect = frame.texRect;
        }
    }

    public override IControlContainer Container
    {
        get { return container; }
        set
        {
            if (!ReferenceEquals(value, container))
            {
                if (container != null && caret != null)
                    container.RemoveChild(caret.gameObject);
                if (value != null && caret != null)
                    value.AddChild(caret.gameObject);
            }
            base.Container = value;
        }
    }

    public override bool WantsFocus
    {
        get
        {
            if (customFocus)
                return false;
            hasFocus = controlEnabled;
            return controlEnabled;
        }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        labelAlignment = 0;
        labelAnchor = 0;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (textSprite == null)
        {
            Text = UIControlNames.kFieldPlaceholder;
            Text = "";
        }
        if (textSprite != null)
        {
            textSprite.password = password;
            textSprite.maskingCharacter = maskingCharacter;
            textSprite.multiline = multiline;
            textHome = textSprite.transform.localPosition;
            SetMargins(margins);
        }
        insertionPoint = Text != null ? Text.Length : 0;
        if (SpriteKitPlayMode.IsPlaying)
        {
            if (collider == null)
                AddAutoCollider();
            int platform = Application.platform;
            if (platform == kIPhonePlayer || platform == kAndroidPlayer)
            {
                if (showCaretOnMobile)
                    CreateCaret();
            }
            else
                CreateCaret();
        }
        lastPosition = transform.position;
        lastRotation = transform.rotation;
        lastScale = transform.lossyScale;
        UpdateClippingRect();
        if (managed && hidden)
            Hide(true);
    }

    public override void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            Start();
        if (!(snapshot is UITextFieldSnapshot))
        {
            snapshot = new UITextFieldSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
        {
            InitQuad();
            snapshot.Capture(this);
        }
    }

    // ---- text ----

    public override string Text
    {
        get { return text; }
        set
        {
            bool hadNoText = textSprite == null;
            if (SpriteKitPlayMode.IsPlaying && !started)
                Start();
            bool caretAtEnd = text == null || insertionPoint == text.Length;
            base.Text = value;
            if (maxLength > 0)
                overflowed = value != null && value.Length > maxLength;
            if (hadNoText && textSprite != null)
            {
                // Inside the margins, where the text area starts (a margin that is not a number
                // counts as none).
                float mx = float.IsNaN(margins.x) ? 0f : margins.x, my = float.IsNaN(margins.y) ? 0f : margins.y;
                textSprite.transform.localPosition = new Vector3(-0.5f * width + mx, 0.5f * height - my, 0f);
                textSprite.removeUnsupportedCharacters = true;
                textSprite.parseColorTags = false;
                textSprite.multiline = multiline;
            }
            if (transform.position != lastPosition || transform.rotation != lastRotation || transform.lossyScale != lastScale)
            {
                lastPosition = transform.position;
                lastRotation = transform.rotation;
                lastScale = transform.lossyScale;
                UpdateClippingRect();
            }
            int length = Text != null ? Text.Length : 0;
            // A caret inside a text that became shorter would stand past its end.
            if (caretAtEnd || insertionPoint > length)
                insertionPoint = length;
            PositionCaret(true);
            if (changeListeners != null)
                changeListeners(this);
        }
    }

    // ---- keyboard focus ----

    public void FocusLost()
    {
        if (finishOnFocusLost)
            FinishTextEntry();
        hasFocus = false;
        HideCaret();
    }

    public string AcceptText(string newText, ref int caretIndex)
    {
        string taken = newText ?? "";
        if (!multiline)
        {
            if (taken.IndexOf('\n') >= 0)
            {
                if (UIManager.Exists)
                    UIManager.Instance.MoveFocus(null);
                taken = text ?? "";
            }
            if (taken.IndexOf('\r') >= 0)
            {
                if (UIManager.Exists)
                    UIManager.Instance.MoveFocus(null);
                taken = text ?? "";
            }
        }
        if (textValidator != null)
            taken = textValidator(this, taken, ref caretIndex) ?? "";
        // The listeners are told once a change, whichever way it goes: the Text write must not
        // tell them on its own.
        ValueChangedDelegate listeners = changeListeners;
        changeListeners = null;
        bool refused = maxLength > 0 && taken.Length > maxLength;
        try
        {
            if (refused)
            {
                string current = Text ?? "";
                Text = current.Length > maxLength ? current.Substring(0, maxLength) : current;
                caretIndex = caretIndex - 1;
                insertionPoint = Mathf.Clamp(caretIndex, 0, maxLength);
                overflowed = true;
            }
            else
            {
                Text = taken;
                insertionPoint = Mathf.Clamp(caretIndex, 0, Text != null ? Text.Length : 0);
            }
        }
        finally
        {
            changeListeners = listeners;
        }
        if (changeListeners != null)
            changeListeners(this);
        AudioSource sound = refused ? fullSound : typingSound;
        if (sound != null)
            sound.PlayOneShot(sound.clip);
        if (caret != null && caret.IsHidden() && hasFocus)
            caret.Hide(false);
        PositionCaret(true);
        if (UIManager.Exists && UIManager.Instance.KeyboardFocus == null && !finishOnFocusLost)
            FinishTextEntry();
        return text;
    }

    public string BeginTextEntry(ref KEYBOARD_INFO settings)
    {
        m_EntryOpen = true;
        settings.keyboardKind = keyboardKind;
        settings.autoCorrect = autoCorrect;
        settings.multiLine = multiline;
        settings.passwordEntry = password;
        settings.alertStyle = alertStyle;
        settings.hideInputLine = hideInputLine;
        settings.insertionIndex = insertionPoint;
        ShowCaret();
        return text;
    }

    public void FinishTextEntry()
    {
        if (!m_EntryOpen)
            return;
        m_EntryOpen = false;
        if (invokeTarget != null && !string.IsNullOrEmpty(invokeMethod))
            invokeTarget.Invoke(invokeMethod, 0f);
        if (finishListener != null)
            finishListener(this);
    }

    public void SetFinishListener(TextEntryFinishedDelegate listener) { finishListener = listener; }
    public void AddFinishListener(TextEntryFinishedDelegate listener) { finishListener += listener; }
    public void RemoveFinishListener(TextEntryFinishedDelegate listener) { finishListener -= listener; }
    public void SetTextValidator(UITextFieldValidator validator) { textValidator = validator; }
    public void AddTextValidator(UITextFieldValidator validator) { textValidator += validator; }
    public void RemoveTextValidator(UITextFieldValidator validator) { textValidator -= validator; }
    public void SetFocusListener(UITextFieldFocusListener listener) { focusListener = listener; }
    public void AddFocusListener(UITextFieldFocusListener listener) { focusListener += listener; }
    public void RemoveFocusListener(UITextFieldFocusListener listener) { focusListener -= listener; }

    public string CurrentText { get { return Text; } }
    public bool IsPasswordEntry { get { return password; } }

    // ---- pointer ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        if (!controlEnabled || IsHidden())
        {
            base.HandlePointer(ref pointer);
            return;
        }
        if (inputListeners != null)
            inputListeners(ref pointer);
        if (!controlEnabled || IsHidden())
        {
            base.HandlePointer(ref pointer);
            return;
        }
        if (pointer.pointerEvent == focusEvent && focusListener != null)
            focusListener(this);
        base.HandlePointer(ref pointer);
    }

    // ---- copying ----

    public override void Copy(SpriteRoot s)
    {
        CopyFrom(s, ControlCopyParts.Everything);
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UITextField source = s as UITextField;
        if (source == null)
            return;
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            maxLength = source.maxLength;
            multiline = source.multiline;
            password = source.password;
            maskingCharacter = source.maskingCharacter;
            customFocus = source.customFocus;
            focusEvent = source.focusEvent;
            margins = source.margins;
            keyboardKind = source.keyboardKind;
            autoCorrect = source.autoCorrect;
            alertStyle = source.alertStyle;
            hideInputLine = source.hideInputLine;
            typingSound = source.typingSound;
            fullSound = source.fullSound;
        }
        if ((parts & ControlCopyParts.Listeners) != 0)
        {
            invokeTarget = source.invokeTarget;
            invokeMethod = source.invokeMethod;
        }
        if ((parts & ControlCopyParts.Visuals) != 0)
        {
            if (caret != null && source.caret != null)
                caret.Copy(source.caret);
            caretSize = source.caretSize;
            caretOffset = source.caretOffset;
            caretAnchor = source.caretAnchor;
            showCaretOnMobile = source.showCaretOnMobile;
        }
        if ((parts & ControlCopyParts.Status) != 0)
        {
            insertionPoint = source.insertionPoint;
            Text = source.Text;
        }
        SetMargins(margins);
    }
}
