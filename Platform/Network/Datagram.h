#pragma once
// One UDP datagram of the peer protocol (layout in README.md): a protocol byte, a kind and the
// kind's fields. The parser checks everything before the peer acts on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Datagram
{
constexpr uint8_t kProtocolByte = 0xC5;
// Payload of one data datagram; larger messages travel as several, in order.
constexpr size_t kMaxFragmentBytes = 1200;
constexpr size_t kMaxDatagramBytes = 1400;
constexpr size_t kMaxPasswordBytes = 255;

enum Kind : uint8_t
{
    kConnectRequest = 1,
    kConnectAccept = 2,
    kConnectRefused = 3,
    kData = 4,
    kAck = 5,
    kDisconnect = 6,
    kPing = 7,
};

enum RefusalReason : uint8_t
{
    kRefusedNoRoom = 0,
    kRefusedBanned = 1,
    kRefusedAlreadyConnected = 2,
    kRefusedPassword = 3,
};

constexpr uint8_t kFlagLastFragment = 0x01;

struct Parsed
{
    Kind kind = kPing;
    uint32_t nonce = 0;        // connect request and accept
    std::string password;      // connect request
    uint8_t reason = 0;        // refusal
    uint32_t sequence = 0;     // data and ack
    uint8_t flags = 0;         // data
    const uint8_t* payload = nullptr;
    size_t payloadBytes = 0;
};

// False with the reason when the bytes are not a datagram of this protocol; payload points into data.
bool Parse(const uint8_t* data, size_t length, Parsed& out, std::string& reason);

std::vector<uint8_t> ConnectRequest(uint32_t nonce, const std::string& password);
std::vector<uint8_t> ConnectAccept(uint32_t nonce);
std::vector<uint8_t> ConnectRefused(RefusalReason reason);
std::vector<uint8_t> Data(uint32_t sequence, uint8_t flags, const uint8_t* payload, size_t bytes);
std::vector<uint8_t> Ack(uint32_t sequence);
std::vector<uint8_t> Simple(Kind kind);
} // namespace Datagram
