#pragma once
// The flat functions through which the engine's web request drives its shell connection.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CorvaWWWConnectionDelegate;

using WWWHeaderDictionary = std::map<std::string, std::string>;

// The engine's header map as the dictionary the shell's functions take, in the map's key order.
WWWHeaderDictionary StringMapToDictionary(const std::map<std::string, std::string>& map);

// A new delegate (the caller owns one reference) whose connection is already started.
CorvaWWWConnectionDelegate* ShellStartWWWGet(void* udata, const WWWHeaderDictionary& headers, const char* url);
CorvaWWWConnectionDelegate* ShellStartWWWPost(void* udata, const WWWHeaderDictionary& headers, const char* url,
                                              const void* body, size_t length);
void ShellDestroyWWWConnection(CorvaWWWConnectionDelegate* delegate);
const uint8_t* ShellWWWConnectionBytes(CorvaWWWConnectionDelegate* delegate);
size_t ShellWWWConnectionLength(CorvaWWWConnectionDelegate* delegate);
const char* ShellWWWConnectionURL(CorvaWWWConnectionDelegate* delegate);
void ShellAbortWWWConnection(CorvaWWWConnectionDelegate* delegate);
// The most body bytes the connection takes (see HttpRequest::maximumBodyBytes); set before the
// run loop pumps the connection, so that no body byte arrives first.
void ShellLimitWWWConnection(CorvaWWWConnectionDelegate* delegate, size_t maximumBytes);
