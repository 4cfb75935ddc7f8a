#pragma once
// The Morbrel board's interface on top of the 68000 core: the video, sound-response, status, scroll and
// EEPROM operations the machine and the sound latch call, and the bank-switching chip it carries.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Chips/BankSwitch/BankSwitchChip.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

// MorbrelBoard is its one implementation.
class MorbrelCpuBoard : public M68000Cpu, public SoundCommandLatchOwner
{
public:
    void SetVBlank(int state) override = 0;
    int EndOfTimeslice() override = 0;

    virtual void RaiseVideoInterrupt() = 0;
    void DeliverSoundResponse() override = 0;
    virtual int GetSoundResponsePending() = 0;
    void SetSoundResponsePending(int state) override = 0;
    virtual int IsStatusBit3Clear() = 0;
    virtual void SetStatusBit3(int state) = 0;
    virtual void WriteVideoControlByte(int value) = 0;
    virtual int ReadVideoControlByte() = 0;
    virtual void WriteScrollX(int value) = 0;
    virtual int ReadScrollX() = 0;
    virtual void WriteScrollY(int value) = 0;
    virtual int ReadScrollY() = 0;
    virtual void EraseEeprom() = 0;
    virtual void EepromHook() = 0;
    virtual void SnapshotOrRestoreEeprom() = 0;
    virtual void LoadEeprom(const uint8_t* data) = 0;
    virtual void ClearEeprom() = 0;

    BankSwitchChip bankChip;
};
