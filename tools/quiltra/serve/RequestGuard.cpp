/*
 * Decides whether an HTTP request may reach the editor. The constructor expands the names the
 * server answers to into lower-case "name:port" strings. Check then tests, in order, the Host
 * header, the Origin header against those same strings, and the token from cookie, header or
 * query, stopping at the first refusal. CookieHeader hands the token back as a cookie so that
 * later requests carry it without the address.
 */
#include "tools/quiltra/serve/RequestGuard.h"

#include "tools/quiltra/serve/AccessToken.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of the named cookie in a Cookie header; empty when absent.
std::string cookieValue(const std::string& header, const std::string& name) {
    // Walks the ';'-separated pairs; the first pair whose name matches exactly wins, so "a=1;
    // quiltra-token=abc" gives "abc".
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::size_t start = at;
        while (start < end && header[start] == ' ') {
            ++start;
        }
        const std::string pair = header.substr(start, end - start);
        // The '=' test keeps a longer cookie name that merely starts with this one from matching.
        if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 &&
            pair[name.size()] == '=') {
            return pair.substr(name.size() + 1);
        }
        // When no ';' remains, end is the header's size, so this steps past the end and the loop
        // stops.
        at = end + 1;
    }
    return std::string();
}

} // namespace

RequestGuard::RequestGuard(std::string t, const std::vector<std::string>& hostNames, int port)
    : token(std::move(t)) {
    std::vector<std::string> names = {"127.0.0.1", "localhost", "[::1]"};
    for (const std::string& name : hostNames) {
        // An IPv6 address is written in brackets in a Host header.
        names.push_back(
            name.find(':') != std::string::npos && name.front() != '[' ? "[" + name + "]" : name);
    }
    for (const std::string& name : names) {
        hosts.push_back(lowerCase(name) + ":" + std::to_string(port));
        // Browsers leave port 80 out of the Host header, so the bare name is kept as well.
        if (port == 80) {
            hosts.push_back(lowerCase(name));
        }
    }
}

// Exact match after lower-casing: with port 8080, "LOCALHOST:8080" matches and "localhost" does
// not.
bool RequestGuard::isOwnHost(const std::string& host) const {
    return std::find(hosts.begin(), hosts.end(), lowerCase(host)) != hosts.end();
}

GuardVerdict RequestGuard::Check(const RequestCredentials& request) const {
    GuardVerdict verdict;
    if (request.host.empty()) {
        verdict.status = 400;
        verdict.reason = "the request names no Host";
        return verdict;
    }
    if (!isOwnHost(request.host)) {
        verdict.status = 403;
        verdict.reason = "the request names another host than this server";
        return verdict;
    }
    if (!request.origin.empty()) {
        const std::string prefix = "http://";
        const std::string origin = lowerCase(request.origin);
        if (origin.compare(0, prefix.size(), prefix) != 0 ||
            !isOwnHost(origin.substr(prefix.size()))) {
            verdict.status = 403;
            verdict.reason = "the request comes from a page of another site";
            return verdict;
        }
    }
    // Cookie and header are tried before the address, so a request that also carries a valid
    // cookie never gets tokenInAddress set.
    if (sameToken(cookieValue(request.cookie, kCookieName), token) ||
        sameToken(request.headerToken, token)) {
        return verdict;
    }
    if (sameToken(request.queryToken, token)) {
        verdict.tokenInAddress = true;
        return verdict;
    }
    verdict.status = 403;
    verdict.reason = "the request carries no valid access token; open the address that quiltra "
                     "serve printed";
    return verdict;
}

std::string RequestGuard::CookieHeader() const {
    // Not for scripts, not sent along from other sites' pages.
    return std::string(kCookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
}
