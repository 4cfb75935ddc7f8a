/*
 * Hashes the bytes with SHA-1 into a stack buffer and replaces out with the digest as text.
 */
#include "Runtime/Player/WebFiles/WebFileChecksums.h"

#include "Runtime/Core/Hash/SHA1.h"
#include "Runtime/Core/Strings/StringUtilities.h"

void Sha1HexDigest(std::string& out, const void* data, size_t length)
{
    uint8_t digest[SHA1::kDigestSize];
    ComputeSHA1(data, length, digest);
    out = BytesToHexString(digest, sizeof(digest));
}
