/*
 * Keeps the one on-screen keyboard as a model of text, frames and flags, and leaves the work on
 * real views to a KeyboardHost. Show fills one of two controls and queues ShowUI, which adds the
 * edit view and gives the control focus; the frame notifications then place the input above the
 * keyboard and record the covered area. Return, Escape or a call to Hide ends the session. The
 * ShellKeyboard functions drive the single instance, while the hide-input request lives outside it
 * and so can be made before it exists. Nothing is locked, so callers must keep to one thread.
 */
#include "Classes/EnginePlatform/KeyboardDelegate.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
// Set once by Instance and never cleared, so the delegate lasts for the rest of the process.
KeyboardDelegate* g_Instance = nullptr;
bool g_HideInputRequest = false;
// Raised with each new hide request and lowered when UpdateInputHidden applies it, so a request
// made while no keyboard is up is not lost.
bool g_RequestChanged = false;

// Until the shell installs its host: no game view, and queued calls wait for RunQueuedKeyboardCalls.
class DetachedKeyboardHost final : public KeyboardHost
{
public:
    bool HasGameView() const override { return false; }
    float GameViewHeight() const override { return 0.0f; }
    KeyboardRect ConvertFromWindow(const KeyboardRect&) const override { return KeyboardRect(); }
    void AddToGameView(const void*) override {}
    void RemoveFromGameView(const void*) override {}
    float StatusBarHeight() const override { return 0.0f; }
    void QueueOnMainRunLoop(std::function<void()> call) override { queued.push_back(std::move(call)); }
    std::vector<std::function<void()>> queued;
};
DetachedKeyboardHost g_DetachedHost;
KeyboardHost* g_Host = nullptr;

[[noreturn]] void KeyboardAssertion(const char* message)
{
    std::printf("%s (Classes/UI/Keyboard)\n", message);
    // abort need not flush stdio, so without this the message could be lost.
    std::fflush(stdout);
    std::abort();
}

// The platform's keyboard types: 0 default, 1 ASCII-capable, 2 numbers and punctuation, 3 URL,
// 4 number pad, 5 phone pad, 6 name and phone pad, 7 e-mail. The pads carry no return key, so
// their input never hides.
bool TypeMayHideInput(int keyboardType)
{
    // Numbers outside the list answer false like the pads, so an unknown type keeps its input
    // visible.
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}
} // namespace

void SetKeyboardHost(KeyboardHost* host)
{
    // The host is borrowed and must outlive its use here; null goes back to the detached one.
    // Calls already queued on the detached host stay there until RunQueuedKeyboardCalls.
    g_Host = host;
}

void RunQueuedKeyboardCalls()
{
    std::vector<std::function<void()>> calls;
    // Taken out before running: a call may queue another, which would otherwise grow the vector
    // under the loop. Such a call waits for the next run.
    calls.swap(g_DetachedHost.queued);
    for (auto& call : calls)
        call();
}

KeyboardHost& KeyboardDelegate::Host()
{
    return g_Host ? *g_Host : g_DetachedHost;
}

void KeyboardDelegate::Initialize()
{
    // Instance creates the delegate on demand, even for ShellKeyboardGetText, so Initialize has to
    // come before any such use.
    if (g_Instance)
        KeyboardAssertion("[KeyboardDelegate Initialize] called after creating keyboard");
    Instance();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (!g_Instance)
    {
        void* memory = MallocWithLabel(sizeof(KeyboardDelegate), alignof(KeyboardDelegate), kMemInput, 0, __FILE__,
                                       __LINE__);
        // g_Instance is still null while the constructor runs, which is why the constructor's own
        // check passes here and stops only a second construction.
        g_Instance = new (memory) KeyboardDelegate();
    }
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfExists()
{
    return g_Instance;
}

KeyboardDelegate::KeyboardDelegate()
{
    if (g_Instance)
        KeyboardAssertion("You can have only one instance of KeyboardDelegate");
    textView.fontSize = 18.0f;
    textView.hidden = true;
    // PositionInput changes only this field's width, so the height set here lasts.
    textField.frame.height = 30.0f;
    textField.fontSize = 20.0f;
    viewToolbar.frame.height = 48.0f;
    fieldToolbar.hidden = true;
    // Touches on the toolbar belong to the editor, not to the game.
    EngineSetTouchViewMode(&m_FieldToolbarTouchView, 0);
}

void KeyboardDelegate::StartReorientation()
{
    if (g_Instance && g_Instance->m_Active)
        g_Instance->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (!g_Instance || !g_Instance->m_Active)
        return;
    // Cleared before the focus is retaken, so a placement that follows can change the views'
    // hidden flags again.
    g_Instance->m_Rotating = false;
    if (KeyboardControl* input = g_Instance->m_InputView)
    {
        input->focused = false;
        input->focused = true;
    }
}

void KeyboardDelegate::Show(const KeyboardShowParam& param)
{
    // Closes the running session while m_InputView and m_EditView still point at its views. The
    // done flag that Hide raises is lowered again below.
    if (m_Active)
        Hide();
    // Copied, because the parameter's pointers need only last for this call and GetText returns
    // this text after a cancel.
    m_InitialText = param.text ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;
    KeyboardControl& control = m_Multiline ? textView : textField;
    if (!m_Multiline)
        control.placeholder = param.placeholder ? param.placeholder : "";
    control.text = m_InitialText;
    control.keyboardType = param.keyboardType;
    control.autocorrectionType = param.autocorrectionType;
    control.secure = param.secure;
    control.keyboardAppearance = param.keyboardAppearance;
    m_InputView = &control;
    // In single-line mode the text goes into textField but the view that is added, moved and
    // hidden is its toolbar; in multi-line mode both are textView.
    m_EditView = m_Multiline ? &textView : &fieldToolbar;
    // Depends on m_KeyboardType, so it must follow that assignment.
    ShouldHideInput(g_HideInputRequest);
    m_Done = false;
    m_Canceled = false;
    // Active from now on, before any view is up; typed text and keys are still refused until
    // ShowUI gives the control focus.
    m_Active = true;
    Host().QueueOnMainRunLoop([this] { ShowUI(); });
}

void KeyboardDelegate::ShowUI()
{
    if (!m_EditView)
        return;
    Host().AddToGameView(m_EditView);
    if (m_InputView)
        m_InputView->focused = true;
}

void KeyboardDelegate::Hide()
{
    // Clears the area and the active flag directly, so closing does not depend on a notification
    // arriving.
    KeyboardWillHide(nullptr);
    if (m_InputView)
        m_InputView->focused = false;
    if (m_EditView)
        Host().RemoveFromGameView(m_EditView);
    m_Done = true;
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // From here GetText answers the initial text: opened with "Ann" and edited to "Anna", a
    // cancelled keyboard gives "Ann". Hide also marks it done, so both flags read true.
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::InsertText(const std::string& utf8)
{
    if (m_Active && m_InputView && m_InputView->focused)
        m_InputView->text += utf8;
}

namespace
{
const int kReturnKey = 13;
const int kKeypadEnterKey = 271;
const int kBackspaceKey = 8;
const int kEscapeKey = 27;

// Removes the last UTF-8 character: its continuation bytes and the byte that leads them.
void RemoveLastCharacter(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80)
        --end;
    // For "aé", bytes 61 C3 A9, end has moved from 3 to 2 and the resize to 1 drops C3 too. The
    // test keeps empty text from wrapping below zero.
    text.resize(end > 0 ? end - 1 : 0);
}
} // namespace

bool KeyboardDelegate::PressKey(int keyCode)
{
    if (!m_Active || !m_InputView || !m_InputView->focused)
        return false;
    switch (keyCode)
    {
    case kReturnKey:
    case kKeypadEnterKey:
        if (m_Multiline)
            m_InputView->text += '\n';
        else
            TextFieldShouldReturn();
        return true;
    case kBackspaceKey:
        RemoveLastCharacter(m_InputView->text);
        return true;
    case kEscapeKey:
        TextInputCancel();
        return true;
    default:
        // Not consumed: ordinary characters arrive as text through InsertText.
        return false;
    }
}

KeyboardRect KeyboardDelegate::RectFromNotification(const KeyboardNotification* notification) const
{
    const KeyboardRect window = notification && notification->hasEndFrame ? notification->endFrame : KeyboardRect();
    return Host().HasGameView() ? Host().ConvertFromWindow(window) : KeyboardRect();
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardNotification* notification)
{
    if (!notification || !m_InputView)
        return;
    const KeyboardRect rect = RectFromNotification(notification);
    PositionInput(rect, rect.x, rect.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardWillHide(const KeyboardNotification*)
{
    // Run on its own, this leaves m_Done alone, so a keyboard can be inactive without being done.
    m_Area = KeyboardRect();
    if (m_EditView)
        m_EditView->hidden = true;
    m_Active = false;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardNotification* notification)
{
    m_Active = true;
    const KeyboardRect rect = RectFromNotification(notification);
    // A top edge at or below the view's bottom means the keyboard is off screen: in a view 480
    // high, y = 480 closes it and y = 264 places it. With the detached host both sides are 0,
    // which counts as closed.
    if (rect.y >= Host().GameViewHeight())
    {
        m_Active = false;
        if (m_EditView)
            m_EditView->hidden = true;
        return;
    }
    PositionInput(rect, rect.x, rect.y);
}

void KeyboardDelegate::PositionInput(const KeyboardRect& rect, float x, float y)
{
    if (m_Multiline)
    {
        // The text view's bottom edge rests on the keyboard's top: at y = 264 and over 300 DPI it
        // spans 189 to 264.
        const float height = GetScreenDPI() > 300.0f ? 75.0f : 100.0f;
        textView.frame = KeyboardRect{0.0f, y - height, rect.width, height};
    }
    else
    {
        const float statusBar = (float)(int)Host().StatusBarHeight();
        // With y = 264 and a status bar of 20 the toolbar's top is 264 - 48 - 20 = 196.
        fieldToolbar.frame = KeyboardRect{0.0f, y - 48.0f - statusBar, rect.width, 48.0f};
        textField.frame.width = rect.width - 154.0f;
        // The constructor registered this member's address, so it is rewritten in place and must
        // match the toolbar's frame.
        m_FieldToolbarTouchView =
            PlatformView{fieldToolbar.frame.x, fieldToolbar.frame.y, fieldToolbar.frame.width, fieldToolbar.frame.height};
    }
    m_Area = KeyboardRect{x, y, rect.width, rect.height};
    UpdateInputHidden();
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (g_RequestChanged)
    {
        ShouldHideInput(g_HideInputRequest);
        g_RequestChanged = false;
    }
    textField.returnKeyType = m_InputHidden ? 9 : 0;
    // During a rotation the new setting is kept in m_InputHidden, but the views keep their
    // visibility until a later call.
    if (m_Rotating)
        return;
    if (m_Multiline)
        viewToolbar.hidden = m_InputHidden;
    if (m_EditView)
        m_EditView->hidden = m_InputHidden;
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    m_InputHidden = hide && TypeMayHideInput(m_KeyboardType);
}

KeyboardRect KeyboardDelegate::QueryArea() const
{
    if (!m_EditView || m_EditView->hidden)
        return m_Area;
    const KeyboardRect& edit = m_EditView->frame;
    // The smallest rectangle around both: keyboard {0, 264, 320, 216} and toolbar {0, 196, 320,
    // 48} give {0, 196, 320, 284}.
    const float left = std::min(m_Area.x, edit.x);
    const float top = std::min(m_Area.y, edit.y);
    const float right = std::max(m_Area.x + m_Area.width, edit.x + edit.width);
    const float bottom = std::max(m_Area.y + m_Area.height, edit.y + edit.height);
    return KeyboardRect{left, top, right - left, bottom - top};
}

std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? textView.text : textField.text;
}

// Leaves m_InitialText alone, so after a cancel GetText does not show the new text.
void KeyboardDelegate::SetText(const std::string& text)
{
    (m_Multiline ? textView : textField).text = text;
}

void ShellKeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                       const std::string& text, const std::string& placeholder)
{
    KeyboardShowParam param;
    // These pointers borrow the caller's strings; Show copies them before it returns.
    param.text = text.c_str();
    param.placeholder = placeholder.c_str();
    param.keyboardType = keyboardType;
    // Runs opposite to the flag: true gives 0, false gives 1.
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.keyboardAppearance = alert ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;
    KeyboardDelegate::Instance().Show(param);
}

void ShellKeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->Hide();
}

void ShellKeyboardSetText(const std::string& text)
{
    KeyboardDelegate::Instance().SetText(text);
}

std::string ShellKeyboardGetText()
{
    return KeyboardDelegate::Instance().GetText();
}

bool ShellKeyboardIsActive()
{
    // Asking does not create the delegate; before the first use the answer is false.
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->Active();
}

bool ShellKeyboardIsDone()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->Done();
}

bool ShellKeyboardWasCanceled()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->Canceled();
}

void ShellKeyboardSetInputHidden(bool hidden)
{
    g_HideInputRequest = hidden;
    g_RequestChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    // An open keyboard changes at once; otherwise the next Show reads the request.
    if (keyboard && keyboard->Active())
        keyboard->UpdateInputHidden();
}
