/*
 * Receives typed text through the shared text focus and reports each cabinet letter to the
 * delegate as a press or a release. Activation takes the focus and deactivation releases it; the
 * application notifications do the same around a stay in the background but leave the active flag
 * alone, which is how the decoder knows to take the focus back. Membership of the view tree is
 * only counted and affects neither focus nor decoding.
 */
#include "Assets/Editor/NativeBridges/CabinetKeyDecoder.h"

#include <cstring>

#include "Classes/EnginePlatform/TextInputFocus.h"
#include "Platform/AppHost/Application.h"

namespace
{
int g_InViewTree = 0;

void FocusedText(const std::string& utf8, void* owner)
{
    static_cast<CabinetKeyDecoder*>(owner)->InsertText(utf8);
}

// The input of a letter in one of the two alphabets, or -1.
int InputOf(const char* letters, unsigned char byte)
{
    // strchr also matches the terminating zero, so without this test a zero byte would come back
    // as input 12.
    if (byte == 0 || byte >= 0x80)
        return -1;
    const char* found = std::strchr(letters, char(byte));
    return found ? int(found - letters) : -1;
}
} // namespace

CabinetKeyDecoder::CabinetKeyDecoder()
{
    NotificationCenter& center = GetDefaultNotificationCenter();
    m_BackgroundToken = center.AddObserver(kApplicationDidEnterBackgroundNotification, nullptr,
                                           [this](const Notification&) { GiveUpFocus(); });
    m_ActiveToken = center.AddObserver(kApplicationDidBecomeActiveNotification, nullptr, [this](const Notification&) {
        if (m_Active)
            TakeFocus();
    });
}

CabinetKeyDecoder::~CabinetKeyDecoder()
{
    // The notification callbacks capture this object, so they are removed before it goes away.
    NotificationCenter& center = GetDefaultNotificationCenter();
    center.RemoveObserver(m_BackgroundToken);
    center.RemoveObserver(m_ActiveToken);
    GiveUpFocus();
    RemoveFromSuperview();
}

void CabinetKeyDecoder::AddToSuperview(void* view)
{
    if (!view || view == m_Superview)
        return;
    // Moving to another view leaves the old one first, so a decoder counts once however often it
    // is moved.
    RemoveFromSuperview();
    m_Superview = view;
    ++g_InViewTree;
}

void CabinetKeyDecoder::RemoveFromSuperview()
{
    if (!m_Superview)
        return;
    m_Superview = nullptr;
    --g_InViewTree;
}

void CabinetKeyDecoder::SetActive(bool active)
{
    m_Active = active;
    if (active)
        TakeFocus();
    else
        GiveUpFocus();
}

bool CabinetKeyDecoder::HasFocus() const
{
    return HoldsTextInputFocus(this);
}

void CabinetKeyDecoder::InsertText(const std::string& utf8)
{
    for (unsigned char byte : utf8)
    {
        // The delegate may be cleared by a report; the rest of the text then reaches nobody.
        if (!m_Delegate)
            return;
        // No letter is in both alphabets: h is press index 5 and reports buttonDown(32), r is
        // release index 5 and reports buttonUp(32).
        const int pressed = InputOf(kPressLetters, byte);
        const int released = InputOf(kReleaseLetters, byte);
        if (pressed >= 0)
            m_Delegate->buttonDown(1 << pressed);
        else if (released >= 0)
            m_Delegate->buttonUp(1 << released);
    }
}

int CabinetKeyDecoder::CountInViewTree()
{
    return g_InViewTree;
}

void CabinetKeyDecoder::TakeFocus()
{
    TakeTextInputFocus(&FocusedText, this);
}

void CabinetKeyDecoder::GiveUpFocus()
{
    ReleaseTextInputFocus(this);
}
