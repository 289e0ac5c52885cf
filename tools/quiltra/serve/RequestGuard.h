#pragma once

#include <string>
#include <vector>

// What a request says of where it comes from and what it may do.
struct RequestCredentials {
    std::string host;        // the Host header, as sent
    std::string origin;      // the Origin header; empty when the browser sent none
    std::string cookie;      // the Cookie header
    std::string queryToken;  // ?token=
    std::string headerToken; // X-Quiltra-Token
};

struct GuardVerdict {
    int status = 0; // 0: let in; else the refusal's status
    std::string reason;
    // The token came in the address: the answer sets the cookie, so that the
    // address can drop it.
    bool tokenInAddress = false;
};

// Who may talk to the editor. A request gets in when it names the server by
// one of its own names (so that a page of another site cannot reach it
// through a name of its own that resolves to this machine: DNS rebinding),
// comes from none or from the editor's own page (Origin), and carries the
// access token: in its cookie, its address or a header.
class RequestGuard {
  public:
    // hostNames: what the server answers to besides 127.0.0.1, localhost and
    // [::1] (the --host address); port: the one it listens on.
    RequestGuard(std::string token, const std::vector<std::string>& hostNames, int port);

    GuardVerdict Check(const RequestCredentials& request) const;

    // The cookie that carries the token after the first page.
    std::string CookieHeader() const;
    static constexpr const char* kCookieName = "quiltra-token";

  private:
    bool isOwnHost(const std::string& host) const;

    std::string token;
    std::vector<std::string> hosts; // "name:port", lower case
};
