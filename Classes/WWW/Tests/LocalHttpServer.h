#pragma once
// The test HTTP server (test_http_server.py) as a child process listening on 127.0.0.1, with the
// requests it received read back from its log.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Runs a program to its end; answers its exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& arguments);

class LocalHttpServer
{
public:
    struct Options
    {
        std::string filesFolder = ".";
        // Both set: HTTPS.
        std::string certificateFile;
        std::string keyFile;
        double lifetimeSeconds = 120;
    };
    explicit LocalHttpServer(const Options& options);
    LocalHttpServer() : LocalHttpServer(Options()) {}
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool IsRunning() const { return m_Port != 0; }
    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string URL(const std::string& path) const;
    // One JSON object per request received since the last MarkLog: method, path, headers
    // ([name, value] pairs), body.
    std::vector<nlohmann::json> ReadRequests() const;
    void MarkLog();
    // The value of a header field in a logged request, case ignored; empty when absent.
    static std::string HeaderValue(const nlohmann::json& request, const std::string& name);
    static bool HasHeader(const nlohmann::json& request, const std::string& name);

private:
    int m_Pid = -1;
    int m_Port = 0;
    bool m_Secure = false;
    std::string m_LogPath;
    size_t m_Mark = 0;
};

// Makes a self-signed certificate for 127.0.0.1 with its key and public key in the folder (names
// given without folder: "<stem>.crt", "<stem>.key", "<stem>.pub"). False when openssl failed.
bool MakeSelfSignedCertificate(const std::string& folder, const std::string& stem);
