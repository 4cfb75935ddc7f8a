/*
 * Starts the Python test server as a child process and talks to it through two channels: a pipe on
 * its standard output, which gives the port once, and a log file with one JSON line per request.
 * The constructor blocks until the port arrives or the pipe closes; on failure the port stays 0,
 * so IsRunning must be asked before use. The destructor ends the child, waits for it and deletes
 * the log.
 */
#include "Classes/WWW/Tests/LocalHttpServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace
{
// The pointers lead into the given strings, so the vector must stay alive and unchanged until the
// spawn call. The closing null ends the list, as the spawn functions require.
std::vector<char*> ArgumentPointers(std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<std::string> copy = arguments;
    std::vector<char*> pointers = ArgumentPointers(copy);
    pid_t pid = -1;
    if (posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

LocalHttpServer::LocalHttpServer(const Options& options)
{
    char logTemplate[] = "/tmp/corva-http-log-XXXXXX";
    const int logFile = mkstemp(logTemplate);
    if (logFile < 0)
        return;
    // Only the unique name is needed here; the server is given the path.
    close(logFile);
    m_LogPath = logTemplate;

    int output[2];
    if (pipe(output) != 0)
        return;
    std::vector<std::string> arguments = {CORVA_PYTHON3, CORVA_TEST_HTTP_SERVER, "--log", m_LogPath, "--files",
                                          options.filesFolder, "--lifetime", std::to_string(options.lifetimeSeconds)};
    if (!options.certificateFile.empty())
    {
        arguments.insert(arguments.end(), {"--cert", options.certificateFile, "--key", options.keyFile});
        m_Secure = true;
    }
    std::vector<char*> pointers = ArgumentPointers(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading. Otherwise a child that dies without
    // printing its port would never cause an end of file, and the read below would hang.
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        return;
    }
    // Kept even when no port is read, so that the destructor still ends the child.
    m_Pid = pid;
    FILE* stream = fdopen(output[0], "r");
    int port = 0;
    if (stream && fscanf(stream, "PORT %d", &port) == 1)
        m_Port = port;
    // fclose also closes the pipe's descriptor; it needs closing by hand only when fdopen failed.
    if (stream)
        fclose(stream);
    else
        close(output[0]);
}

LocalHttpServer::~LocalHttpServer()
{
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGTERM);
        int status = 0;
        waitpid(m_Pid, &status, 0);
    }
    if (!m_LogPath.empty())
        unlink(m_LogPath.c_str());
}

std::string LocalHttpServer::URL(const std::string& path) const
{
    return std::string(m_Secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<nlohmann::json> LocalHttpServer::ReadRequests() const
{
    std::vector<nlohmann::json> requests;
    std::ifstream log(m_LogPath);
    std::string line;
    size_t index = 0;
    // Skips the first m_Mark lines that are not empty: with a mark of 2 and three requests logged,
    // only the third is returned. A line that does not parse becomes a discarded value instead of
    // an exception.
    while (std::getline(log, line))
        if (!line.empty() && index++ >= m_Mark)
            requests.push_back(nlohmann::json::parse(line, nullptr, false));
    return requests;
}

void LocalHttpServer::MarkLog()
{
    // Reset first, because ReadRequests leaves out what lies before the mark and the count must
    // cover the whole log.
    m_Mark = 0;
    std::vector<nlohmann::json> all = ReadRequests();
    m_Mark = all.size();
}

std::string LocalHttpServer::HeaderValue(const nlohmann::json& request, const std::string& name)
{
    for (const auto& field : request["headers"])
        if (strcasecmp(field[0].get<std::string>().c_str(), name.c_str()) == 0)
            return field[1].get<std::string>();
    return std::string();
}

// Tells a header sent with an empty value from one not sent, which HeaderValue answers alike.
bool LocalHttpServer::HasHeader(const nlohmann::json& request, const std::string& name)
{
    for (const auto& field : request["headers"])
        if (strcasecmp(field[0].get<std::string>().c_str(), name.c_str()) == 0)
            return true;
    return false;
}

bool MakeSelfSignedCertificate(const std::string& folder, const std::string& stem)
{
    const std::string base = folder + "/" + stem;
    // The address is also given as a subject alternative name, where TLS clients look for it when
    // they connect to an IP address.
    if (RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out",
                    base + ".crt", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}) != 0)
        return false;
    return RunProgram({"openssl", "pkey", "-in", base + ".key", "-pubout", "-out", base + ".pub"}) == 0;
}
