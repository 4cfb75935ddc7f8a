// A control's change listener: told which UI object changed.
public delegate void ValueChangedDelegate(IUIObject control);
