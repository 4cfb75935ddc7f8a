#pragma once
// The cabinet controller's bridge: one manager per process that owns the cabinet key decoder while
// the bridge is on and keeps a table of twelve held (1) / released (0) words from its reports. Game
// sessions copy the table once a frame through iCadeUpdateState. Every time the application becomes
// active the table is cleared. Main thread only.


#include "Assets/Editor/NativeBridges/CabinetKeyDecoder.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

// Shared with the managed binding by value: twelve 32-bit words in this order.
struct iCadePluginState
{
    UInt32 iCadeJoystickUp;
    UInt32 iCadeJoystickRight;
    UInt32 iCadeJoystickDown;
    UInt32 iCadeJoystickLeft;
    UInt32 iCadeButtonA;
    UInt32 iCadeButtonB;
    UInt32 iCadeButtonC;
    UInt32 iCadeButtonD;
    UInt32 iCadeButtonE;
    UInt32 iCadeButtonF;
    UInt32 iCadeButtonG;
    UInt32 iCadeButtonH;
};
static_assert(sizeof(iCadePluginState) == 48, "the managed side reads twelve 32-bit words");

constexpr int kiCadeWordCount = 12;

class iCadeManager final : public CabinetKeyDecoderDelegate
{
public:
    // Made on the first call, never destroyed.
    static iCadeManager& sharedManager();

    // On: a decoder in the root view controller's view, focused, reporting here; a second switch-on
    // changes nothing. Off: the decoder leaves the view and goes; the table keeps its words.
    void setActive(bool active);
    void buttonDown(int code) override;
    void buttonUp(int code) override;
    // code: a single bit 0x001 to 0x800; any other code changes nothing.
    void SetStateForButton(UInt32 value, int code);
    void appDidBecomeActive();

    const iCadePluginState& state() const { return m_State; }
    void setState(const iCadePluginState& state) { m_State = state; }
    // Null while the bridge is off.
    CabinetKeyDecoder* iCade() const { return m_Decoder; }

    // The word of a button code, or -1.
    static int WordOfButton(int code);

private:
    iCadeManager();
    ~iCadeManager() = delete;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);

    // Owned while the bridge is on (made under the input label).
    CabinetKeyDecoder* m_Decoder = nullptr;
    iCadePluginState m_State{};
};
