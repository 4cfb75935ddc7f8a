#pragma once
// Something attached to a peer that sends through it. A plugin is attached to at most one peer;
// attaching it elsewhere detaches it first, and whichever of the two goes first detaches.

class NetPeer;

class NetPlugin
{
public:
    NetPlugin() = default;
    NetPlugin(const NetPlugin&) = delete;
    NetPlugin& operator=(const NetPlugin&) = delete;
    virtual ~NetPlugin();

    NetPeer* GetPeer() const { return m_Peer; }

private:
    friend class NetPeer;
    NetPeer* m_Peer = nullptr;
};
