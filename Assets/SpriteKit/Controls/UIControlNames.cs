// The kit's fixed texts: the controls' state and transition names (the state names are also the
// names layer sprites give the animations that follow a control), the label that keeps the
// current text, the name of a control's text child, and the messages the controls log.
using System.Globalization;

public static class UIControlNames
{
    public const string kNormal = "Normal";
    public const string kOver = "Over";
    public const string kActive = "Active";
    public const string kDisabled = "Disabled";

    public const string kFromNormal = "From Normal";
    public const string kFromOver = "From Over";
    public const string kFromActive = "From Active";
    public const string kFromDisabled = "From Disabled";

    // A state label equal to this leaves the control's text as it is when the state is entered.
    public const string kKeepLabel = "[=]";

    public const string kTextChildName = "Control Text";

    // The cycling toggle's two states of a new control (the last is its disabled look) and the
    // transitions into them.
    public const string kToggleFirstState = "State 1";
    public const string kToToggleFirstState = "To State 1";
    public const string kToDisabled = "To Disabled";

    // The panels' four standard transitions, by `PanelTransitionIndex`.
    public const string kEnterForward = "Enter Forward";
    public const string kEnterBack = "Enter Back";
    public const string kExitForward = "Exit Forward";
    public const string kExitBack = "Exit Back";

    public static string[] PanelTransitionNames()
    {
        return new string[] { kEnterForward, kEnterBack, kExitForward, kExitBack };
    }

    // The start of the navigator's warning for an index no panel has; the index follows.
    public const string kNoPanelWithIndex = "The panel navigator has no panel with the index ";

    public const string kNoPanelToBringIn = "The panel navigator was asked to bring in no panel; nothing changes.";

    public static string NoSuchPanelTransition(string panel, int index, int count)
    {
        return "The panel \"" + panel + "\" has no transition " + index.ToString(CultureInfo.InvariantCulture) + " (it has " +
               count.ToString(CultureInfo.InvariantCulture) + "); nothing is played.";
    }

    // The radio buttons' display states (their disabled state is kDisabled) and the transitions
    // from them.
    public const string kSelected = "Selected";
    public const string kUnselected = "Unselected";
    public const string kFromSelected = "From Selected";
    public const string kFromUnselected = "From Unselected";

    // The sprite cycling toggle's ordinary states: the prefix and the state's index ("State 0"
    // first); the transition into a state is "To " and its name.
    public const string kToggleStatePrefix = "State ";
    public const string kToStatePrefix = "To ";

    // The fill bar's and the slider's animations, and the names of the children they make.
    public const string kFilled = "Filled";
    public const string kEmpty = "Empty";
    public const string kKnobNormal = "Knob Normal";
    public const string kKnobOver = "Knob Over";
    public const string kKnobActive = "Knob Active";
    public const string kEmptyPartSuffix = " Empty";
    public const string kKnobSuffix = " Knob";

    // The four control states in their order (normal, over, active, disabled).
    public static string[] ButtonStateNames()
    {
        return new string[] { kNormal, kOver, kActive, kDisabled };
    }

    public static string NoManagerForText(string control)
    {
        return "The control \"" + control + "\" cannot make its text: the scene has no UI manager.";
    }

    public static string NoFallbackFont(string control)
    {
        return "The control \"" + control + "\" cannot make its text: the UI manager has no fallback font definition.";
    }

    // `arrays` names each short array with its length and the number of states.
    public static string ArrayTooShort(string control, string arrays)
    {
        return "The control \"" + control + "\" has too few entries in its " + arrays + "; the missing states have no animation, no transition and keep the text.";
    }

    public static string EmptyLayer(string control, int index)
    {
        return "The control \"" + control + "\" has an empty layer entry " + index.ToString(CultureInfo.InvariantCulture) + "; it is left out.";
    }

    public static string BadToggleState(string control, int state, int names)
    {
        return "The control \"" + control + "\" cannot enter state " + state.ToString(CultureInfo.InvariantCulture) + " of its " +
               names.ToString(CultureInfo.InvariantCulture) + " state names; it keeps its state.";
    }

    public static string NaNValue(string control)
    {
        return "The control \"" + control + "\" was given a value that is not a number; it keeps its value.";
    }

    // The text field's fixed texts: its two state animations, the caret's transition, the
    // masking character, the text that makes its text child, and the caret object's name suffix.
    public const string kFieldLook = "Field";
    public const string kCaretLook = "Caret";
    public const string kCaretTransition = "Caret Flash";
    public const string kDefaultMask = "*";
    public const string kFieldPlaceholder = "Text";
    public const string kCaretSuffix = " Caret";

    public static string NoRelayCollider(string relay)
    {
        return "The render-texture relay on \"" + relay + "\" has no collider: the UI manager's rays reach it only through other colliders.";
    }

    public static string NoBatcherForCaret(string field)
    {
        return "The text field \"" + field + "\" is batched but has no sprite batcher; its caret is drawn on its own.";
    }

    public static string NoBatcher(string control)
    {
        return "The control \"" + control + "\" is batched but has no sprite batcher; its parts are drawn on their own.";
    }

    public static string BadDefaultState(string control, int state, int states)
    {
        return "The control \"" + control + "\" has default state " + state.ToString(CultureInfo.InvariantCulture) + " of its " +
               states.ToString(CultureInfo.InvariantCulture) + " states; it starts on state " + (state < 0 ? "0" : "the remainder") + ".";
    }
}
