// Real-time matches of the game network: matchmaking, friend requests, messages between the devices
// of a match, the connected players, disconnecting, voice chat and activity queries. Each operation
// reaches its native only on the phone player and answers its default elsewhere; outcomes come back
// as messages to GameCenterMultiplayerManager. Player identifier lists cross as one text joined
// with commas (GameCenterBinding.JoinPlayerIds), which the native side splits again.
//
// Peer delivery: a receiving device is never to call whatever object and method, or class and static
// method, the sending peer names: that would let any peer of a match run any receiver of the
// application. This build has no network service behind these natives, so nothing is delivered at
// all; a service added later must deliver only (object, method) pairs the application has
// registered for peer messages, and drop every other one with a log line.
using System;
using System.Runtime.InteropServices;

public static class GameCenterMultiplayerBinding
{
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerShowMatchmakerWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerShowFriendRequestController();
    [DllImport("__Internal")] static extern string _gameCenterMultiplayerSendMessageToAllPeers(string gameObject, string methodName, string parameter, bool reliably);
    [DllImport("__Internal")] static extern string _gameCenterMultiplayerSendMessageToPeers(string playerIds, string gameObject, string methodName, string parameter, bool reliably);
    [DllImport("__Internal")] static extern string _gameCenterMultiplayerSendRawMessageToAllPeers(string gameObject, string methodName, byte[] data, int length, bool reliably);
    [DllImport("__Internal")] static extern string _gameCenterMultiplayerSendRawMessageToPeers(string playerIds, string gameObject, string methodName, byte[] data, int length, bool reliably);
    [DllImport("__Internal")] static extern string _gameCenterGetAllConnectedPlayerIds();
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerDisconnectFromMatch();
    [DllImport("__Internal")] static extern bool _gameCenterMultiplayerIsVOIPAllowed();
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerEnableVoiceChat(bool enable);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerCloseAllOpenVoiceChats();
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerAddAndStartVoiceChatChannel(string channelName);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerStartVoiceChat(string channelName, bool start);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerEnableMicrophone(string channelName, bool enable);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerSetVolume(string channelName, float volume);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerSetMute(string channelName, string playerId, bool mute);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerReceiveUpdates(string channelName, bool receive);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes);
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerCancelProgrammaticMatchRequest();
    [DllImport("__Internal")] static extern void _gameCenterMultiplayerFindAllActivity();

    public static void ShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    public static void ShowMatchmakerWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerShowMatchmakerWithFilters(minPlayers, maxPlayers, playerGroup, playerAttributes);
    }

    public static void ShowFriendRequestController()
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerShowFriendRequestController();
    }

    // The service's error text, or an empty or null text once sent.
    public static string SendMessageToAllPeers(string gameObject, string methodName, string parameter, bool reliably)
    {
        if (!NativeBinding.OnPhone)
            return "";
        return _gameCenterMultiplayerSendMessageToAllPeers(gameObject, methodName, parameter, reliably);
    }

    public static string SendMessageToPeers(string[] playerIds, string gameObject, string methodName, string parameter, bool reliably)
    {
        if (!NativeBinding.OnPhone)
            return "";
        return _gameCenterMultiplayerSendMessageToPeers(GameCenterBinding.JoinPlayerIds(playerIds), gameObject, methodName, parameter, reliably);
    }

    // A null array sends no bytes.
    public static string SendRawMessageToAllPeers(string gameObject, string methodName, byte[] data, bool reliably)
    {
        if (!NativeBinding.OnPhone)
            return "";
        return _gameCenterMultiplayerSendRawMessageToAllPeers(gameObject, methodName, data, data == null ? 0 : data.Length, reliably);
    }

    public static string SendRawMessageToPeers(string[] playerIds, string gameObject, string methodName, byte[] data, bool reliably)
    {
        if (!NativeBinding.OnPhone)
            return "";
        return _gameCenterMultiplayerSendRawMessageToPeers(GameCenterBinding.JoinPlayerIds(playerIds), gameObject, methodName,
                                                           data, data == null ? 0 : data.Length, reliably);
    }

    // Split at every comma with empty parts kept: no match gives one empty identifier on the phone.
    public static string[] GetAllConnectedPlayerIds()
    {
        if (!NativeBinding.OnPhone)
            return new string[0];
        string joined = _gameCenterGetAllConnectedPlayerIds();
        return (joined ?? "").Split(',');
    }

    public static void DisconnectFromMatch()
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerDisconnectFromMatch();
    }

    public static bool IsVOIPAllowed()
    {
        return NativeBinding.OnPhone && _gameCenterMultiplayerIsVOIPAllowed();
    }

    public static void EnableVoiceChat(bool enable)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerEnableVoiceChat(enable);
    }

    public static void CloseAllOpenVoiceChats()
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerCloseAllOpenVoiceChats();
    }

    public static void AddAndStartVoiceChatChannel(string channelName)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerAddAndStartVoiceChatChannel(channelName);
    }

    public static void StartVoiceChat(string channelName, bool start)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerStartVoiceChat(channelName, start);
    }

    public static void EnableMicrophone(string channelName, bool enable)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerEnableMicrophone(channelName, enable);
    }

    public static void SetVolume(string channelName, float volume)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerSetVolume(channelName, volume);
    }

    public static void SetMute(string channelName, string playerId, bool mute)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerSetMute(channelName, playerId, mute);
    }

    public static void ReceiveUpdates(string channelName, bool receive)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerReceiveUpdates(channelName, receive);
    }

    public static void FindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    public static void FindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes)
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(minPlayers, maxPlayers, playerGroup, playerAttributes);
    }

    public static void CancelProgrammaticMatchRequest()
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerCancelProgrammaticMatchRequest();
    }

    public static void FindAllActivity()
    {
        if (NativeBinding.OnPhone)
            _gameCenterMultiplayerFindAllActivity();
    }
}
