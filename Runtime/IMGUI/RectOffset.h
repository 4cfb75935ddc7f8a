/*
 * Holds four signed edge distances that compare edge by edge and pass through any transfer object
 * under fixed names.
 */
#pragma once
// Four edge distances of a GUI rectangle, in pixels; serialized as "RectOffset".

#include "Runtime/Core/BaseTypes.h"

struct RectOffset
{
    SInt32 left = 0;
    SInt32 right = 0;
    SInt32 top = 0;
    SInt32 bottom = 0;

    bool operator==(const RectOffset& o) const
    {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The transfer sees these strings, not the member names, so changing one changes the
        // serialized form.
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};
