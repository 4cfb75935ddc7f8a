/*
 * Carries one request from its checks to its last delegate call. Configure validates it and fills
 * a libcurl handle, or marks it as a file read. During a transfer the static callbacks pass header
 * lines, body pieces and upload counts to the methods that keep the response state, and Completed
 * settles the outcome afterwards. A file takes the shorter way through ServeFile. Both ways end in
 * Fail or Finish unless the connection is cancelled, after which the delegate hears nothing more.
 */
#include "Platform/Http/HttpConnection.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <optional>

#include "Platform/Http/FileUrlReader.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnectionDelegate.h"

namespace
{
bool HoldsLineBreak(const std::string& text)
{
    // The explicit length of 3 takes the NUL into the set; without it the literal would end after
    // CR and LF.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = strlen(b);
    if (a.size() != length)
        return false;
    // The casts matter: tolower is undefined for the negative values a plain char can have.
    for (size_t i = 0; i < length; ++i)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    return true;
}

// Returns the first match. The pointer goes into the given vector, so it is good only until that
// vector changes.
const HttpHeaderField* FindField(const std::vector<HttpHeaderField>& fields, const char* name)
{
    for (const HttpHeaderField& field : fields)
        if (EqualsIgnoringCase(field.name, name))
            return &field;
    return nullptr;
}

// Takes the half-open range from begin to end, which need not end in a NUL. Text of nothing but
// blanks and line ends gives an empty string.
std::string Trimmed(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
        --end;
    return std::string(begin, end);
}

// Only plain decimal digits count as a length; anything else is "not given".
std::string BodyLimitError(const std::string& url, size_t limit)
{
    return "the response from " + url + " is larger than its limit of " + std::to_string(limit) + " bytes";
}

int64_t ParseContentLength(const HttpHeaderField* field)
{
    // Eighteen digits stay below the largest int64_t, about 9.2 x 10^18, so the sum below cannot
    // overflow. Longer values count as not given.
    if (!field || field->value.empty() || field->value.size() > 18)
        return -1;
    int64_t value = 0;
    for (char c : field->value)
    {
        if (c < '0' || c > '9')
            return -1;
        // For "42" the value goes 0, 4, 42.
        value = value * 10 + (c - '0');
    }
    return value;
}

// The URL's scheme in lower case; empty when the text is no URL libcurl's parser reads.
std::string SchemeOf(const std::string& url)
{
    // The flag used below lets the parser accept schemes libcurl cannot transfer. Without it such
    // a URL would look like no URL at all, and Configure could not name the scheme it refuses.
    CURLU* parsed = curl_url();
    char* scheme = nullptr;
    std::string text;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme)
        text = scheme;
    curl_free(scheme);
    curl_url_cleanup(parsed);
    for (char& c : text)
        c = (char)tolower((unsigned char)c);
    return text;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

void HttpConnectionDelegate::HttpDidSendBodyData(HttpConnection&, int64_t, int64_t) {}

// No credential is the default answer, and Completed turns that into a failure. A delegate that
// wants to log in has to override this.
std::optional<HttpCredential> HttpConnectionDelegate::HttpDidReceiveAuthenticationChallenge(HttpConnection&,
                                                                                          const HttpAuthenticationChallenge&)
{
    return std::nullopt;
}

HttpConnection::HttpConnection(HttpClient& client, HttpRequest request, HttpConnectionDelegate& delegate)
    : m_Client(&client), m_Request(std::move(request)), m_Delegate(delegate)
{
}

HttpConnection::~HttpConnection()
{
    // The order counts: the handle leaves the multi handle through Forget before it is cleaned up,
    // and the header list goes last because the handle refers to it without a copy. m_Client is
    // null when the client was destroyed first, and m_Easy is null for file reads.
    m_Cancelled = true;
    if (m_Client)
        m_Client->Forget(*this);
    if (m_Easy)
        curl_easy_cleanup(static_cast<CURL*>(m_Easy));
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
}

// Returns false with a reason when the request cannot be sent; Start keeps the reason and Pump
// reports it. What was built up to that point is released by the destructor, except a half-made
// header list, which is freed on the spot.
bool HttpConnection::Configure(std::string& error)
{
    const std::string scheme = SchemeOf(m_Request.url);
    if (scheme == "file")
    {
        if (m_Request.method != "GET")
        {
            error = "file URL '" + m_Request.url + "' refused: a file is only read (GET), never sent " + m_Request.method;
            return false;
        }
        // No libcurl handle is made for a file. The flag sends Start to the file list instead of
        // the multi handle.
        m_FromFile = true;
        return true;
    }
    // Anything but the web's two schemes and the files above is refused before a transfer starts.
    // A text that is no URL at all goes to libcurl, which names what is wrong with it.
    if (!scheme.empty() && scheme != "http" && scheme != "https")
    {
        error = "URL '" + m_Request.url + "' refused: the scheme '" + scheme +
                "' is not loaded (only http, https and file URLs of the application's folders)";
        return false;
    }
    curl_slist* list = nullptr;
    bool sawExpect = false;
    for (const HttpHeaderField& field : m_Request.headers)
    {
        // A line break inside a field would start another header line, and a NUL would cut the
        // line short when it is passed as a C string. A colon in the name would move the border
        // between name and value.
        if (field.name.empty() || HoldsLineBreak(field.name) || HoldsLineBreak(field.value) ||
            field.name.find(':') != std::string::npos)
        {
            curl_slist_free_all(list);
            // Writes CR and LF as visible escapes, so the error text stays on one line.
            std::string shown;
            for (char c : field.name)
                shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
            error = "request header '" + shown + "' refused: a header name must be non-empty without ':', and "
                    "names and values must not hold CR or LF";
            return false;
        }
        // A caller's own Expect header is kept; otherwise an empty one is added below, which makes
        // libcurl leave out its own.
        sawExpect = sawExpect || EqualsIgnoringCase(field.name, "Expect");
        // An empty value is written with ';': libcurl drops a field written "Name:".
        const std::string line = field.value.empty() ? field.name + ";" : field.name + ": " + field.value;
        list = curl_slist_append(list, line.c_str());
    }
    // Bodies go at once, without waiting for an interim answer.
    if (!sawExpect)
        list = curl_slist_append(list, "Expect:");
    // libcurl does not copy the list, so it has to live as long as the handle.
    m_HeaderList = list;

    CURL* easy = curl_easy_init();
    m_Easy = easy;
    if (!easy)
    {
        error = "the HTTP client could not make a transfer";
        return false;
    }
    // Lets Pump find the connection from a finished handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, m_Request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Configure has checked only the first URL; this holds redirects to the same two schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaximumRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, HttpClient::kIdleTimeoutSeconds);
    // Together with the next option: fewer than 1 byte per second over 60 seconds ends the
    // transfer. A slow transfer that keeps moving has no total time limit.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, HttpClient::kIdleTimeoutSeconds);
    // Every encoding libcurl decodes is offered, and bodies arrive decoded.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    // libcurl writes into this member during the transfer, and Completed reads it when the
    // transfer fails.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_ErrorText.data());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpConnection::HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpConnection::WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpConnection::ProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // Despite its name this switches progress calls on; with the default, ProgressCallback would
    // not run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    if (m_Request.method == "GET")
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else
    {
        // PUT, for example, is sent as a POST with its method name replaced, so it carries its
        // body through the same options.
        if (m_Request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is given because a body may hold NUL bytes; libcurl would otherwise measure it
        // as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)m_Request.body.size());
        // libcurl keeps this pointer without copying, so m_Request.body must not change while the
        // handle is in use. An empty vector's data may be null, and a null here would make libcurl
        // ask a read callback for the body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_Request.body.empty() ? "" : (const char*)m_Request.body.data());
    }

    if (!m_Request.pinnedPublicKey.empty())
    {
        // The pinned key is the trust: the issuer and name checks give way to it, the key check is
        // made on every handshake.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, m_Request.pinnedPublicKey.c_str());
    }
    return true;
}

// Once the flag is set the callbacks refuse further data and Completed returns at once. Repeated
// calls do nothing.
void HttpConnection::Cancel()
{
    if (m_Cancelled)
        return;
    m_Cancelled = true;
    // Inside a transfer the handle has to stay where it is; Pump detaches it as soon as
    // curl_multi_perform has returned.
    if (m_Client && !m_Client->m_InTransfer)
        m_Client->Detach(*this);
}

// Clears what the 401 answer left behind before the request is sent again. The count of answered
// challenges stays, since the next challenge reports it.
void HttpConnection::ResetResponseState()
{
    m_BlockHeaders.clear();
    m_DiscardBody = false;
    m_ChallengePending = false;
    m_ChallengeMethod.clear();
}

// libcurl passes one complete header line per call and takes any result other than its length as
// an order to stop. The flags are tested again after HeaderLine because the delegate may have
// cancelled, or the limit may have been found exceeded, inside it.
size_t HttpConnection::HeaderCallback(char* line, size_t size, size_t count, void* connection)
{
    HttpConnection& self = *static_cast<HttpConnection*>(connection);
    const size_t length = size * count;
    if (self.m_Cancelled)
        return 0;
    self.HeaderLine(line, length);
    return self.m_Cancelled || !self.m_LimitError.empty() ? 0 : length;
}

// Collects the fields of one header block: a status line starts a block, an empty line ends it.
// One transfer can bring several blocks, such as an interim answer, a redirect and the final
// response.
void HttpConnection::HeaderLine(const char* line, size_t length)
{
    // Trailers after a delivered body are not part of the response.
    if (m_ResponseDelivered)
        return;
    const char* end = line + length;
    // The length is tested first because the line is not NUL-terminated.
    if (length >= 5 && memcmp(line, "HTTP/", 5) == 0)
    {
        m_BlockHeaders.clear();
        return;
    }
    const std::string trimmed = Trimmed(line, end);
    if (trimmed.empty())
    {
        EndOfHeaderBlock();
        return;
    }
    // Only the first colon separates, so "Host: a:80" gives the name "Host" and the value "a:80".
    const char* colon = static_cast<const char*>(memchr(line, ':', length));
    if (!colon)
        return;  // Not a header field: skipped.
    m_BlockHeaders.push_back({Trimmed(line, colon), Trimmed(colon + 1, end)});
}

// Decides from the status what the finished block means. Interim answers are dropped, followed
// redirects and 401 challenges have their bodies discarded, and anything else is delivered as the
// response unless its announced length is over the limit.
void HttpConnection::EndOfHeaderBlock()
{
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200)
    {
        m_BlockHeaders.clear();
        return;
    }
    // A redirect status without a Location field cannot be followed, so it is delivered like any
    // other response.
    if (IsRedirect(status) && FindField(m_BlockHeaders, "Location"))
    {
        // libcurl follows it; the next block is the answer.
        m_DiscardBody = true;
        return;
    }
    if (status == 401)
    {
        // A 401 without this field offers no way to log in and is delivered as an ordinary
        // response.
        if (const HttpHeaderField* authenticate = FindField(m_BlockHeaders, "WWW-Authenticate"))
        {
            m_ChallengePending = true;
            const std::string& value = authenticate->value;
            // Takes the word before the first space, so "Basic realm=x" gives "Basic". Without a
            // space find returns npos and the whole value is used.
            m_ChallengeMethod = value.substr(0, value.find(' '));
            m_DiscardBody = true;
            return;
        }
    }
    // An earlier redirect block in the same transfer may have set this; the body that follows now
    // is wanted.
    m_DiscardBody = false;
    // The value is -1 when no usable length was sent, and such a body is checked only as it
    // arrives, in Body. For an encoded body the header counts encoded bytes, while Body counts
    // decoded ones.
    const int64_t announced = ParseContentLength(FindField(m_BlockHeaders, "Content-Length"));
    if (announced > 0 && (uint64_t)announced > (uint64_t)m_Request.maximumBodyBytes)
    {
        // Refused before a byte of it is taken.
        m_LimitError = BodyLimitError(m_Request.url, m_Request.maximumBodyBytes);
        return;
    }
    // From here on later header lines are ignored, body bytes go to the delegate and upload
    // reports stop.
    m_ResponseDelivered = true;
    HttpResponse response;
    response.status = (int)status;
    response.headers = std::move(m_BlockHeaders);
    response.expectedContentLength = announced;
    m_Delegate.HttpDidReceiveResponse(*this, response);
}

size_t HttpConnection::WriteCallback(char* bytes, size_t size, size_t count, void* connection)
{
    HttpConnection& self = *static_cast<HttpConnection*>(connection);
    return self.Body(bytes, size * count);
}

size_t HttpConnection::Body(const char* bytes, size_t length)
{
    if (m_Cancelled || !m_LimitError.empty())
        return 0;
    // Reporting the bytes as taken keeps the transfer going; a smaller number would make libcurl
    // end it with a write error.
    if (m_DiscardBody || !m_ResponseDelivered || length == 0)
        return length;
    // m_BodyBytes never passes the limit, so the subtraction cannot wrap. With a limit of 100 and
    // 90 bytes taken, a piece of 10 passes and one of 11 is refused whole.
    if (length > m_Request.maximumBodyBytes - m_BodyBytes)
    {
        m_LimitError = BodyLimitError(m_Request.url, m_Request.maximumBodyBytes);
        return 0;
    }
    m_BodyBytes += length;
    m_Delegate.HttpDidReceiveData(*this, reinterpret_cast<const uint8_t*>(bytes), length);
    // The delegate may have cancelled while it was given the bytes.
    return m_Cancelled ? 0 : length;
}

// A result other than 0 makes libcurl abort the transfer, so a cancelled connection stops here
// even when no data is moving.
int HttpConnection::ProgressCallback(void* connection, int64_t, int64_t, int64_t uploadTotal, int64_t uploaded)
{
    HttpConnection& self = *static_cast<HttpConnection*>(connection);
    return self.UploadProgress(uploaded, uploadTotal) ? 0 : 1;
}

bool HttpConnection::UploadProgress(int64_t sent, int64_t total)
{
    if (m_Cancelled)
        return false;
    // libcurl calls this repeatedly with unchanged numbers. Only a new count is passed on, only
    // when there is a body to send, and only until the response has been delivered.
    if (total > 0 && sent != m_UploadReported && !m_ResponseDelivered)
    {
        m_UploadReported = sent;
        m_Delegate.HttpDidSendBodyData(*this, sent, total);
    }
    return !m_Cancelled;
}

// The order of the tests matters. A body limit also shows up as a libcurl error, so it is looked
// at first to give the delegate the real reason, and a challenge is considered only after the
// transfer itself succeeded.
void HttpConnection::Completed(int result)
{
    if (m_Cancelled || m_Ended)
        return;
    if (!m_LimitError.empty())
    {
        // Stopped by its limit (the callback's refusal ended the transfer): the delegate hears why.
        Fail(m_LimitError);
        return;
    }
    if (result != CURLE_OK)
    {
        std::string description = curl_easy_strerror(static_cast<CURLcode>(result));
        // The buffer holds details for some errors only; when it is empty the general text stands
        // alone.
        if (m_ErrorText[0] != '\0')
            description += std::string(": ") + m_ErrorText.data();
        Fail(description);
        return;
    }
    if (m_ChallengePending)
    {
        HttpAuthenticationChallenge challenge;
        challenge.authenticationMethod = m_ChallengeMethod;
        challenge.previousFailureCount = m_ChallengesAnswered;
        std::optional<HttpCredential> credential = m_Delegate.HttpDidReceiveAuthenticationChallenge(*this, challenge);
        // The delegate may cancel instead of answering, and then it must not be told of a failure.
        if (m_Cancelled)
            return;
        if (!credential)
        {
            Fail("authentication for " + m_Request.url + " was cancelled");
            return;
        }
        // The next challenge reports a count one higher, which lets the delegate see that its last
        // credential was not accepted.
        ++m_ChallengesAnswered;
        CURL* easy = static_cast<CURL*>(m_Easy);
        // libcurl copies both strings, so the credential may go out of scope.
        curl_easy_setopt(easy, CURLOPT_USERNAME, credential->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, credential->password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH,
                         EqualsIgnoringCase(challenge.authenticationMethod, "Basic") ? (long)CURLAUTH_BASIC
                                                                                     : (long)CURLAUTH_ANY);
        m_ErrorText[0] = '\0';
        ResetResponseState();
        // Pump detached the handle before calling this method, so it can be added again. The
        // request, with its body, is sent again when libcurl next runs.
        m_Client->Attach(*this);
        return;
    }
    // Ensures that HttpDidFinishLoading never comes without a response before it.
    if (!m_ResponseDelivered)
    {
        Fail("no response from " + m_Request.url);
        return;
    }
    Finish();
}

// Gives the delegate the same sequence as a transfer: response, data, end. The status 200 and the
// length header are made here, so a 3-byte file announces "3". The whole file is read before the
// first call, so a read error is told as a failure without a response.
void HttpConnection::ServeFile()
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadFileUrl(m_Request.url, m_Request.fileFolders, m_Request.maximumBodyBytes, bytes, error))
    {
        Fail(error);
        return;
    }
    HttpResponse response;
    response.status = 200;
    response.headers.push_back({"Content-Length", std::to_string(bytes.size())});
    response.expectedContentLength = (int64_t)bytes.size();
    m_ResponseDelivered = true;
    m_Delegate.HttpDidReceiveResponse(*this, response);
    // Each delegate call may cancel, and nothing further may be told after that.
    if (m_Cancelled)
        return;
    // An empty file gets no data call, only the response and the end.
    if (!bytes.empty())
    {
        m_Delegate.HttpDidReceiveData(*this, bytes.data(), bytes.size());
        if (m_Cancelled)
            return;
    }
    Finish();
}

void HttpConnection::Fail(const std::string& description)
{
    // Set before the delegate is told, so GetActiveCount no longer counts this connection during
    // the call. No member is touched afterwards, since the delegate may destroy the connection.
    m_Ended = true;
    m_Delegate.HttpDidFail(*this, description);
}

void HttpConnection::Finish()
{
    m_Ended = true;
    m_Delegate.HttpDidFinishLoading(*this);
}
