// The web request tests' internal calls that only the managed test host registers: the project's
// test HTTP server on 127.0.0.1 and what it saw, and the references on a native request.
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        // "http://127.0.0.1:<port>", the same server for the whole run; empty when it could not start.
        // Its paths: "/files/<name>" serves a file of TestHttpFilesFolder, "/hold" sends its headers
        // and holds the 1 MiB body of "h" back until "/release" is asked for, "/bad/short" promises
        // 100 bytes and sends 10.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string StartTestHttpServer();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TestHttpFilesFolder();
        // The header in the server's last request for the path; null when it saw none for the path.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TestHttpRequestHeader(string path, string name);
        // The paths (query included) of every request the server logged this run, in order, one a line.
        // "/missing" answers 404 and "/failing" 500.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TestHttpRequestPaths();
        // The references on the request behind the managed WWW; -1 without one.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int WWWReferenceCount(WWW www);
    }
}
