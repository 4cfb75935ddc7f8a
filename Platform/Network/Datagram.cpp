/*
 * Converts between raw datagram bytes and the fields of each kind. Parse turns received bytes into
 * a Parsed, and the builders write the same layouts the other way, through Start for the two
 * leading bytes and PutU32 for big-endian numbers. No state is kept between calls, but a change to
 * a kind's layout has to be made both in its builder and in its case in Parse.
 */
#include "Platform/Network/Datagram.h"

namespace Datagram
{
namespace
{
// Reads four bytes unchecked, so the caller must have tested the size. Without the casts p[0]
// would be promoted to int, and a byte of 0x80 or more shifted by 24 would reach the sign bit.
uint32_t ReadU32(const uint8_t* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back((uint8_t)(value >> 24));
    out.push_back((uint8_t)(value >> 16));
    out.push_back((uint8_t)(value >> 8));
    out.push_back((uint8_t)value);
}

std::vector<uint8_t> Start(Kind kind)
{
    return std::vector<uint8_t>{kProtocolByte, (uint8_t)kind};
}
} // namespace

bool Parse(const uint8_t* data, size_t length, Parsed& out, std::string& reason)
{
    if (length < 2)
        return reason = "shorter than its header (" + std::to_string(length) + " bytes)", false;
    if (length > kMaxDatagramBytes)
        return reason = "longer than a datagram may be (" + std::to_string(length) + " bytes)", false;
    if (data[0] != kProtocolByte)
        return reason = "not of this protocol (first byte " + std::to_string(data[0]) + ")", false;
    // Refusals above leave out untouched; those below leave it reset, with the kind already set.
    out = Parsed();
    out.kind = (Kind)data[1];
    const uint8_t* body = data + 2;
    const size_t bodyBytes = length - 2;
    switch (out.kind)
    {
    case kConnectRequest:
        // The size test comes first because body[4], the password length, exists only from five
        // bytes on. For "abc" the body is 4 + 1 + 3 = 8 bytes, which equals 5 + body[4].
        if (bodyBytes < 5 || bodyBytes != 5u + body[4])
            return reason = "a connection request of the wrong size (" + std::to_string(length) + " bytes)", false;
        out.nonce = ReadU32(body);
        out.password.assign(reinterpret_cast<const char*>(body + 5), body[4]);
        return true;
    case kConnectAccept:
        if (bodyBytes != 4)
            return reason = "a connection acceptance of the wrong size (" + std::to_string(length) + " bytes)", false;
        out.nonce = ReadU32(body);
        return true;
    case kConnectRefused:
        if (bodyBytes != 1 || body[0] > kRefusedPassword)
            return reason = "a bad connection refusal", false;
        out.reason = body[0];
        return true;
    case kData:
        if (bodyBytes < 5)
            return reason = "a data header cut off (" + std::to_string(length) + " bytes)", false;
        out.sequence = ReadU32(body);
        out.flags = body[4];
        if ((out.flags & ~kFlagLastFragment) != 0)
            return reason = "data flags " + std::to_string(out.flags) + " this protocol does not have", false;
        // The subtraction cannot wrap, since bodies under five bytes were refused above. An empty
        // fragment passes.
        if (bodyBytes - 5 > kMaxFragmentBytes)
            return reason = "a data fragment above " + std::to_string(kMaxFragmentBytes) + " bytes", false;
        out.payload = body + 5;
        out.payloadBytes = bodyBytes - 5;
        return true;
    case kAck:
        if (bodyBytes != 4)
            return reason = "an acknowledgement of the wrong size (" + std::to_string(length) + " bytes)", false;
        out.sequence = ReadU32(body);
        return true;
    case kDisconnect:
    case kPing:
        if (bodyBytes != 0)
            return reason = "a control datagram with trailing bytes", false;
        return true;
    }
    return reason = "of the unknown kind " + std::to_string(data[1]), false;
}

std::vector<uint8_t> ConnectRequest(uint32_t nonce, const std::string& password)
{
    std::vector<uint8_t> out = Start(kConnectRequest);
    PutU32(out, nonce);
    // The length travels in one byte, so a longer password is cut; 256 would otherwise be written
    // as 0.
    const size_t bytes = password.size() < kMaxPasswordBytes ? password.size() : kMaxPasswordBytes;
    out.push_back((uint8_t)bytes);
    out.insert(out.end(), password.begin(), password.begin() + bytes);
    return out;
}

std::vector<uint8_t> ConnectAccept(uint32_t nonce)
{
    std::vector<uint8_t> out = Start(kConnectAccept);
    PutU32(out, nonce);
    return out;
}

std::vector<uint8_t> ConnectRefused(RefusalReason reason)
{
    std::vector<uint8_t> out = Start(kConnectRefused);
    out.push_back(reason);
    return out;
}

std::vector<uint8_t> Data(uint32_t sequence, uint8_t flags, const uint8_t* payload, size_t bytes)
{
    std::vector<uint8_t> out = Start(kData);
    PutU32(out, sequence);
    out.push_back(flags);
    out.insert(out.end(), payload, payload + bytes);
    return out;
}

std::vector<uint8_t> Ack(uint32_t sequence)
{
    std::vector<uint8_t> out = Start(kAck);
    PutU32(out, sequence);
    return out;
}

std::vector<uint8_t> Simple(Kind kind)
{
    // Only kDisconnect and kPing make sense here: Parse requires a body for the other kinds.
    return Start(kind);
}
} // namespace Datagram
