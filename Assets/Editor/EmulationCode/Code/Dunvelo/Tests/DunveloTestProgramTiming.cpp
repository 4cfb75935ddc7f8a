#include "Assets/Editor/EmulationCode/Code/Dunvelo/Tests/DunveloTestProgramTiming.h"

// Instruction costs: 4 for the opcode word and for every word extension or byte/word operand read, 8 for
// every long read (absolute long addresses, long immediates, long operands, a popped long), writes free,
// plus the handler's own charge: DBcc 2 (+6 when it falls through), Bcc.S taken 6, BRA.W 2, ANDI.L to a
// data register 2, MOVE to SR 8, MOVEM to registers 4, RTS 4, RTE 4, 2 more for an indexed source.
// Taking an interrupt costs 44 and the vector's long read 8.
enum DunveloTestProgramTiming::Pc : int
{
    // start
    kLeaPaletteTable, // lea d16(pc),a0            4 + 4
    kLeaPalette,      // lea (xxx).l,a1            4 + 8
    kPaletteCount,    // move.w #63,d0             4 + 4
    kPaletteMove,     // move.w (a0)+,(a1)+        4 + 4
    kPaletteLoop,     // dbra d0                   4 + 4 + 2 (+ 6)
    kLeaPlayfieldTable,
    kLeaPlayfield,
    kPlayfieldCount,
    kPlayfieldMove,   // move.l (a0)+,(a1)+        4 + 8
    kPlayfieldLoop,
    kLeaSpriteTable,
    kLeaSprites,
    kSpriteCount,
    kSpriteMove,
    kSpriteLoop,
    kTimerWrite0,     // five move.b #n,(xxx).l    4 + 4 + 8
    kTimerWrite1,
    kTimerWrite2,
    kTimerWrite3,
    kTimerWrite4,     // the low byte: timer 1 starts with latch 3 x 256 + 0xE8
    kMoveToSr,        // move.w #0x2000,sr         4 + 4 + 8, then the pending check
    kBraIdle,         // bra.w idle                4 + 4 + 2
    // idle
    kIdleBclr,        // bclr #0,(xxx).l           4 + 4 + 8 + 4; ends the slice
    kIdleBra,         // bra.s idle                4 + 6
    // frame_interrupt
    kFramePush,       // movem.l d0/d7/a0,-(sp)    4 + 4
    kFrameCount,      // addq.l #1,(xxx).l         4 + 8 + 8
    kFrameCopy0,      // move.b (xxx).l,(xxx).l    4 + 8 + 4 + 8
    kFrameCopy1,
    kFrameCopy2,
    kSpriteDrift,     // addq.b #1,(xxx).l         4 + 8 + 4
    kStickRead,       // move.b (xxx).l,d0         4 + 8 + 4
    kStickMask,       // andi.b #15,d0             4 + 4
    kStickIsRight,    // cmpi.b #7,d0              4 + 4
    kStickBneRight,   // bne.s                     4 (+ 6 taken)
    kStickRight,      // addq.b #2,(xxx).l         4 + 8 + 4
    kStickIsLeft,     // cmpi.b #15,d0             4 + 4
    kStickBneLeft,
    kStickLeft,       // subq.b #2,(xxx).l         4 + 8 + 4
    kFrameLoad,       // move.l (xxx).l,d0         4 + 8 + 8
    kFrameAnd15,      // andi.l #15,d0             4 + 8 + 2
    kFrameBne,        // bne.s                     4 (+ 6 taken)
    kSoundLoadIndex,  // move.l (xxx).l,d0         4 + 8 + 8
    kSoundLeaTable,   // lea d16(pc),a0            4 + 4
    kSoundPick,       // move.b 0(a0,d0.l),(xxx).l 4 + 4 + 2 + 4 + 8
    kSoundNext,       // addq.l #1,d0              4
    kSoundAnd3,       // andi.l #3,d0              4 + 8 + 2
    kSoundStoreIndex, // move.l d0,(xxx).l         4 + 8
    kSoundCall,       // jsr (xxx).l               4 + 8
    kSendMove,        // move.b (xxx).l,d7         4 + 8 + 4
    kSendReturn,      // rts                       4 + 8 + 4
    kFramePop,        // movem.l (sp)+,d0/d7/a0    4 + 4 + 4 + 3 x 8
    kFrameReturn,     // rte                       4 + 4 + 8 + 4
    // timer_interrupt
    kTimerStatus,     // tst.b (xxx).l             4 + 8 + 4
    kTimerCounter,
    kTimerCount,      // addq.l #1,(xxx).l         4 + 8 + 8
    kTimerReturn,     // rte
};

namespace
{
constexpr int32_t kCyclesPerFrame = 257460;
constexpr int32_t kSliceCycles = 128;
constexpr int32_t kInterruptEntry = 44 + 8;
constexpr int32_t kTimerPeriod = 3 * 256 + 0xE8;
} // namespace

DunveloTestProgramTiming::DunveloTestProgramTiming() : pc(kLeaPaletteTable)
{
    // Reset: supervisor mode, mask 7, nothing pending; the first frame refills the budget.
    frameCyclesLeft = kCyclesPerFrame;
}

void DunveloTestProgramTiming::RunFrame()
{
    frameCyclesLeft = kCyclesPerFrame;
    bool running = true;
    while (running)
    {
        cycles = kSliceCycles;
        Execute();
        const int32_t used = kSliceCycles - cycles;
        if (timerRunning)
        {
            timerCounter -= used;
            if (timerCounter <= 0)
            {
                timerCounter += timerLatch;
                timerIrqPending = true;
            }
        }
        if (timerIrqPending)
        {
            timerIrqPending = false;
            TakeInterrupt(2);
        }
        frameCyclesLeft -= used;
        if (frameCyclesLeft <= 0)
        {
            running = false;
            TakeInterrupt(1);
        }
    }
}

void DunveloTestProgramTiming::Execute()
{
    do
        cycles -= Step();
    while (cycles >= 0);
}

void DunveloTestProgramTiming::TakeInterrupt(int level)
{
    if (mask >= level)
    {
        pending[level] = true;
        return;
    }
    cycles -= kInterruptEntry;
    pending[level] = false;
    returnPc[depth] = pc;
    returnMask[depth] = mask;
    ++depth;
    mask = level;
    pc = level == 1 ? kFramePush : kTimerStatus;
}

void DunveloTestProgramTiming::CheckInterrupts()
{
    if (mask == 7)
        return;
    for (int level = 7; level > mask; --level)
    {
        if (!pending[level])
            continue;
        if (level == 1 && frameCyclesLeft >= 1)
            return;
        TakeInterrupt(level);
        return;
    }
}

void DunveloTestProgramTiming::ReturnFromInterrupt()
{
    --depth;
    pc = returnPc[depth];
    mask = returnMask[depth];
}

int32_t DunveloTestProgramTiming::Step()
{
    // Loops: dbra charges 4 + 4 + 2 while it branches and 6 more when the counter runs out.
    auto loop = [this](int body, int after) -> int32_t {
        if (--loopCounter >= 0)
        {
            pc = body;
            return 10;
        }
        pc = after;
        return 16;
    };
    switch (pc)
    {
    case kLeaPaletteTable:
    case kLeaPlayfieldTable:
    case kLeaSpriteTable:
        ++pc;
        return 8;
    case kLeaPalette:
    case kLeaPlayfield:
    case kLeaSprites:
        ++pc;
        return 12;
    case kPaletteCount:
        loopCounter = 63;
        ++pc;
        return 8;
    case kPlayfieldCount:
        loopCounter = 1023;
        ++pc;
        return 8;
    case kSpriteCount:
        loopCounter = 11;
        ++pc;
        return 8;
    case kPaletteMove:
        ++pc;
        return 8;
    case kPlayfieldMove:
    case kSpriteMove:
        ++pc;
        return 12;
    case kPaletteLoop:
        return loop(kPaletteMove, kLeaPlayfieldTable);
    case kPlayfieldLoop:
        return loop(kPlayfieldMove, kLeaSpriteTable);
    case kSpriteLoop:
        return loop(kSpriteMove, kTimerWrite0);
    case kTimerWrite0:
    case kTimerWrite1:
    case kTimerWrite2:
    case kTimerWrite3:
        ++pc;
        return 16;
    case kTimerWrite4:
        timerLatch = timerCounter = kTimerPeriod;
        timerRunning = true;
        ++pc;
        return 16;
    case kMoveToSr:
        mask = 0;
        pc = kBraIdle;
        cycles -= 16;
        CheckInterrupts();
        return 0;
    case kBraIdle:
        pc = kIdleBclr;
        return 10;
    case kIdleBclr:
        pc = kIdleBra;
        // The board's variant ends the slice here: the slice counts 129 cycles whatever it ran.
        cycles = -1;
        return 0;
    case kIdleBra:
        pc = kIdleBclr;
        return 10;
    case kFramePush:
        ++pc;
        return 8;
    case kFrameCount:
        ++frames;
        ++pc;
        return 20;
    case kFrameCopy0:
    case kFrameCopy1:
    case kFrameCopy2:
        ++pc;
        return 24;
    case kSpriteDrift:
        ++pc;
        return 16;
    case kStickRead:
        stickRead = stick;
        ++pc;
        return 16;
    case kStickMask:
    case kStickIsRight:
    case kStickIsLeft:
        ++pc;
        return 8;
    case kStickBneRight:
        pc = stickRead == 7 ? kStickRight : kStickIsLeft;
        return stickRead == 7 ? 4 : 10;
    case kStickBneLeft:
        pc = stickRead == 15 ? kStickLeft : kFrameLoad;
        return stickRead == 15 ? 4 : 10;
    case kStickRight:
        spriteStep += 2;
        pc = kStickIsLeft;
        return 16;
    case kStickLeft:
        spriteStep -= 2;
        ++pc;
        return 16;
    case kFrameLoad:
        ++pc;
        return 20;
    case kFrameAnd15:
        soundFrame = (frames & 15) == 0;
        ++pc;
        return 14;
    case kFrameBne:
        if (soundFrame)
        {
            pc = kSoundLoadIndex;
            return 4;
        }
        pc = kFramePop;
        return 10;
    case kSoundLoadIndex:
        ++pc;
        return 20;
    case kSoundLeaTable:
        ++pc;
        return 8;
    case kSoundPick:
        ++pc;
        return 22;
    case kSoundNext:
        ++pc;
        return 4;
    case kSoundAnd3:
        soundIndex = (soundIndex + 1) & 3;
        ++pc;
        return 14;
    case kSoundStoreIndex:
    case kSoundCall:
        ++pc;
        return 12;
    case kSendMove:
    case kSendReturn:
        ++pc;
        return 16;
    case kFramePop:
        ++pc;
        return 36;
    case kTimerStatus:
    case kTimerCounter:
        ++pc;
        return 16;
    case kTimerCount:
        ++ticks;
        ++pc;
        return 20;
    case kFrameReturn:
    case kTimerReturn:
        cycles -= 20;
        ReturnFromInterrupt();
        CheckInterrupts();
        return 0;
    default:
        return 0;
    }
}
