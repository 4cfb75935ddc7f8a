#pragma once
// First bytes of the packets a peer hands to its user: the connection events the peer makes
// itself, the database messages and the master server's own messages (values fixed by the
// master-server protocol; 17 is this layer's own, see README.md).

#include <cstdint>

enum NetMessageID : uint8_t
{
    kIdConnectionRequestAccepted = 14,
    kIdConnectionAttemptFailed = 15,
    kIdAlreadyConnected = 16,
    kIdNewIncomingConnection = 17,
    kIdDisconnectionNotification = 19,
    kIdConnectionLost = 20,
    kIdConnectionBanned = 22,
    kIdDatabaseQueryRequest = 75,
    kIdDatabaseUpdateRow = 76,
    kIdDatabaseQueryReply = 78,
    kIdDatabaseUnknownTable = 79,
    kIdDatabaseIncorrectPassword = 80,
    kIdMasterServerRowIdentifier = 200,
    kIdMasterServerRedirect = 201,
    kIdMasterServerMessage = 202,
};
