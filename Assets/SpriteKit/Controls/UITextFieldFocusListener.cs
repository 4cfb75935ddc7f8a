// Told when the pointer event a text field listens for reaches it.
public delegate void UITextFieldFocusListener(UITextField field);
