// May rewrite a text field's new text and move its caret; answers the text the field keeps.
public delegate string UITextFieldValidator(UITextField field, string text, ref int caret);
