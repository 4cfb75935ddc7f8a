// Told when a keyboard-focusable object's text entry has finished.
public delegate void TextEntryFinishedDelegate(IKeyFocusable entry);
