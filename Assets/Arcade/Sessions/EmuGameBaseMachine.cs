// The flat entry points of a game's machine that every session calls in the same way, one table a
// session, filled in by the game's constructor: the operations below are written once from it, and a
// game overrides one only where its machine is reached otherwise (a coin that also presses start, a
// picture in layers, a high-score table read from work memory). An entry left empty does nothing.
using System;

public partial class EmuGameBase
{
    public class MachineEntryPoints
    {
        public Action<int> pressStart;
        public Action<int> addCoin;
        // The screen texture's name and its size, the picture in its corner.
        public Action<int, int, int> render;
        public Action<int[], int> getPlayedSounds;
        public Action runForOneFrame;
        // What the session follows after each machine frame (the end of a game, the score).
        public Action afterFrame;
        public Action<byte[]> getHighScoreTable;
        public Action<byte[]> setHighScoreTable;
        public Action<byte[], int, int> readMemBlock;
        public Action dispose;
    }

    protected readonly MachineEntryPoints machine = new MachineEntryPoints();

    // One byte for ReadMachineByte: the frame loop reads its bytes without allocating.
    readonly byte[] m_MachineByte = new byte[1];

    public virtual void PressStart()
    {
        if (machine.pressStart != null)
            machine.pressStart(playerIndex);
    }

    public virtual void AddCoin()
    {
        if (machine.addCoin != null)
            machine.addCoin(playerIndex);
    }

    public virtual void RenderScreen()
    {
        if (machine.render != null)
            machine.render(m_ScreenTexture.GetNativeTextureID(), m_ScreenTextureSize, m_ScreenTextureSize);
    }

    public virtual void CollectPlayedSounds()
    {
        if (machine.getPlayedSounds != null)
            machine.getPlayedSounds(playedSounds, playedSounds.Length);
    }

    public virtual void RunFrame()
    {
        if (machine.runForOneFrame != null)
            machine.runForOneFrame();
        if (machine.afterFrame != null)
            machine.afterFrame();
    }

    // The table as the machine holds it: highScoreEntryCount records of highScoreEntrySize bytes. The
    // machine writes its whole table into the array it is given, so there is none before the machine's
    // set-up has said how many records it holds.
    public virtual byte[] GetHighScoreTable()
    {
        if (machine.getHighScoreTable == null || highScoreEntryCount <= 0)
            return null;
        byte[] table = new byte[highScoreEntryCount * highScoreEntrySize];
        machine.getHighScoreTable(table);
        return table;
    }

    public virtual void SetHighScoreTable(byte[] table)
    {
        if (machine.setHighScoreTable != null)
            machine.setHighScoreTable(table);
    }

    public byte ReadMachineByte(int address)
    {
        machine.readMemBlock(m_MachineByte, address, 1);
        return m_MachineByte[0];
    }

    protected virtual void DisposeMachine()
    {
        if (machine.dispose != null)
            machine.dispose();
    }
}
