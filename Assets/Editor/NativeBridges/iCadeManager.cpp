#include "Assets/Editor/NativeBridges/iCadeManager.h"

#include "Classes/ShellViewCollaborators.h"
#include "Platform/AppHost/Application.h"
#include "Runtime/Core/Memory/LabelledNew.h"

iCadeManager& iCadeManager::sharedManager()
{
    static iCadeManager* manager = NewObjectWithLabel<iCadeManager>(kMemManager);
    return *manager;
}

iCadeManager::iCadeManager()
{
    // For the process's life, as the manager's.
    GetDefaultNotificationCenter().AddObserver(kApplicationDidBecomeActiveNotification, nullptr,
                                               [this](const Notification&) { appDidBecomeActive(); });
}

void iCadeManager::setActive(bool active)
{
    if (active)
    {
        if (m_Decoder)
            return;
        // Words left held by an earlier switch-off would read as held inputs the cabinet has not
        // reported since: a new session of the bridge starts from a released table.
        m_State = iCadePluginState{};
        m_Decoder = NewObjectWithLabel<CabinetKeyDecoder>(kMemInput);
        m_Decoder->AddToSuperview(ShellGetRootViewController());
        m_Decoder->SetActive(true);
        m_Decoder->SetDelegate(this);
        return;
    }
    if (!m_Decoder)
        return;
    m_Decoder->SetDelegate(nullptr);
    m_Decoder->RemoveFromSuperview();
    DeleteObjectWithLabel(m_Decoder, kMemInput);
    m_Decoder = nullptr;
}

void iCadeManager::buttonDown(int code)
{
    SetStateForButton(1, code);
}

void iCadeManager::buttonUp(int code)
{
    SetStateForButton(0, code);
}

int iCadeManager::WordOfButton(int code)
{
    for (int word = 0; word < kiCadeWordCount; ++word)
        if (code == 1 << word)
            return word;
    return -1;
}

void iCadeManager::SetStateForButton(UInt32 value, int code)
{
    const int word = WordOfButton(code);
    if (word < 0)
        return;
    UInt32* words = &m_State.iCadeJoystickUp;
    words[word] = value;
}

void iCadeManager::appDidBecomeActive()
{
    m_State = iCadePluginState{};
}
