#pragma once
// The on-screen keyboard's editing control and its states, kept as a model: there is no UI
// toolkit to draw it with, so nothing is drawn, but its text, frames, hidden states, focus and
// return key follow the keyboard's notifications, and typed text reaches scripts through GetText.
// One instance per process; main thread only.

#include <string>

#include "Classes/EnginePlatform/KeyboardHost.h"
#include "Platform/Input/PlatformTouch.h"

struct KeyboardShowParam
{
    const char* text = nullptr;
    const char* placeholder = "";
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

// One editing control or toolbar of the keyboard.
struct KeyboardControl
{
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool secure = false;
    KeyboardRect frame;
    bool hidden = false;
    bool focused = false;
    // 0 default, 9 done.
    int returnKeyType = 0;
    float fontSize = 0.0f;
};

// A keyboard notification's user info: the keyboard's end frame in window coordinates.
struct KeyboardNotification
{
    bool hasEndFrame = false;
    KeyboardRect endFrame;
};

class KeyboardDelegate
{
public:
    static void Initialize();
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* InstanceIfExists();
    static void StartReorientation();
    static void FinishReorientation();

    void Show(const KeyboardShowParam& param);
    void ShowUI();
    void Hide();
    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();
    // Text the user typed into the control that has the focus.
    void InsertText(const std::string& utf8);
    // A key pressed on the machine's keyboard while the model takes text (engine key codes):
    // Return and keypad Enter confirm a single-line keyboard and break the line of a multi-line
    // one, Backspace removes the last character, Escape cancels. False when the model took
    // nothing (no focused input, or another key).
    bool PressKey(int keyCode);

    // A null notification is one without user info.
    void KeyboardDidShow(const KeyboardNotification* notification);
    void KeyboardWillHide(const KeyboardNotification* notification);
    void KeyboardDidChangeFrame(const KeyboardNotification* notification);

    void PositionInput(const KeyboardRect& rect, float x, float y);
    void UpdateInputHidden();
    void ShouldHideInput(bool hide);
    KeyboardRect QueryArea() const;
    std::string GetText() const;
    void SetText(const std::string& text);

    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }
    bool InputHidden() const { return m_InputHidden; }
    bool Multiline() const { return m_Multiline; }

    KeyboardControl textView;
    KeyboardControl textField;
    KeyboardControl viewToolbar;
    KeyboardControl fieldToolbar;
    // The toolbar's rectangle as the touch input knows it.
    const PlatformView& FieldToolbarTouchView() const { return m_FieldToolbarTouchView; }
    const KeyboardControl* InputView() const { return m_InputView; }
    const KeyboardControl* EditView() const { return m_EditView; }

private:
    KeyboardDelegate();
    KeyboardRect RectFromNotification(const KeyboardNotification* notification) const;
    static KeyboardHost& Host();

    KeyboardControl* m_InputView = nullptr;
    KeyboardControl* m_EditView = nullptr;
    KeyboardRect m_Area;
    std::string m_InitialText;
    int m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_Rotating = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    PlatformView m_FieldToolbarTouchView;
};

void SetKeyboardHost(KeyboardHost* host);
// Runs the calls the default host queued (tests; the shell's host uses the main run loop).
void RunQueuedKeyboardCalls();

// The shell's keyboard functions.
void ShellKeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                       const std::string& text, const std::string& placeholder);
void ShellKeyboardHide();
void ShellKeyboardSetText(const std::string& text);
std::string ShellKeyboardGetText();
bool ShellKeyboardIsActive();
bool ShellKeyboardIsDone();
bool ShellKeyboardWasCanceled();
void ShellKeyboardSetInputHidden(bool hidden);
