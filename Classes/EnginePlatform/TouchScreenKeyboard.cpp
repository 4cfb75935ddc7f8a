/*
 * Carries the scripts' keyboard calls to the shell's keyboard functions. Constructing a request
 * shows the keyboard at once, and the request then keeps its settings for a later show. The
 * polling functions ignore the request they are given: the answers come from the shell's keyboard
 * state, so two requests asked at the same moment get the same answer.
 */
#include "Classes/EnginePlatform/TouchScreenKeyboard.h"

#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// A type outside the range is replaced, not refused: 8 or -1 logs a warning and becomes 0, so the
// request still shows a keyboard.
int CheckedKeyboardType(int keyboardType)
{
    if (keyboardType >= 0 && keyboardType <= 7)
        return keyboardType;
    WarningString("TouchScreenKeyboard: keyboard type " + std::to_string(keyboardType) +
                  " is not one of 0 to 7; the default keyboard is shown");
    return 0;
}
} // namespace

KeyboardRequest::KeyboardRequest(const std::string& text, int type, bool autocorrect, bool isMultiline,
                                 bool isSecure, bool isAlert, const std::string& placeholderText)
    : keyboardType(CheckedKeyboardType(type)), placeholder(placeholderText), autocorrection(autocorrect),
      multiline(isMultiline), secure(isSecure), alert(isAlert)
{
    // Passes the member, not the raw type argument, so the shell gets the checked value.
    ShellKeyboardShow(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
}

bool TouchScreenKeyboardIsActive(const KeyboardRequest&)
{
    return ShellKeyboardIsActive();
}

bool TouchScreenKeyboardIsDone(const KeyboardRequest&)
{
    return ShellKeyboardIsDone();
}

bool TouchScreenKeyboardWasCanceled(const KeyboardRequest&)
{
    return ShellKeyboardWasCanceled();
}

void TouchScreenKeyboardSetHideInput(bool hide)
{
    ShellKeyboardSetInputHidden(hide);
}

std::string TouchScreenKeyboardGetText(const KeyboardRequest&)
{
    return ShellKeyboardGetText();
}

void TouchScreenKeyboardSetText(const KeyboardRequest&, const std::string& text)
{
    ShellKeyboardSetText(text);
}

void TouchScreenKeyboardSetActive(const KeyboardRequest& request, bool active)
{
    // The text given at construction is not restored here; a caller that wants it back sets it
    // after this call.
    if (active)
        ShellKeyboardShow(request.keyboardType, request.autocorrection, request.multiline, request.secure,
                          request.alert, std::string(), request.placeholder);
    else
        ShellKeyboardHide();
}

void TouchScreenKeyboardHide()
{
    ShellKeyboardHide();
}
