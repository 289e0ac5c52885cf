/*
 * Tests the access token and the guard that checks a request's credentials. A RequestGuard holds
 * the token, the extra addresses it was told to listen on and its port. Check takes a request's
 * host, origin, cookie, token in the address and token in a header. It returns status 0 to let the
 * request in, 400 with no host and 403 otherwise, and it notes when the token came in the address.
 * CookieHeader builds the cookie that carries the token.
 */
#include "tools/quiltra/serve/RequestGuard.h"

#include "tools/quiltra/serve/AccessToken.h"

#include <gtest/gtest.h>

namespace {

// A fixed token of the right length, so the checks do not depend on a random one.
const std::string kToken(64, 'a');

TEST(AccessToken, IsSixtyFourHexDigitsAndNewEachTime) {
    const std::string first = newAccessToken();
    EXPECT_EQ(first.size(), 64u);
    // Lower-case hex digits only.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, newAccessToken());
}

TEST(AccessToken, OnlyTheWholeTokenIsTheToken) {
    EXPECT_TRUE(sameToken(kToken, kToken));
    // A prefix, an extension and a different last character all fail, and two empty strings do not
    // match either.
    EXPECT_FALSE(sameToken(kToken.substr(1), kToken));
    EXPECT_FALSE(sameToken(kToken + "a", kToken));
    EXPECT_FALSE(sameToken(std::string(63, 'a') + "b", kToken));
    EXPECT_FALSE(sameToken("", kToken));
    EXPECT_FALSE(sameToken("", ""));
}

struct Case {
    const char* what;
    RequestCredentials request;
    int status;
    bool tokenInAddress;
};

TEST(RequestGuard, LetsInOnlyItsOwnHostWithTheToken) {
    const RequestGuard guard(kToken, {}, 8600);
    const std::string cookie = "quiltra-token=" + kToken;
    // Fields in order: host, origin, cookie, token in the address, token in a header. The cookie's
    // name and the host name must match whole, not only by their endings.
    const Case cases[] = {
        {"cookie", {"127.0.0.1:8600", "", cookie, "", ""}, 0, false},
        {"cookie among others",
         {"localhost:8600", "", "a=b; " + cookie + "; c=d", "", ""},
         0,
         false},
        {"header", {"[::1]:8600", "", "", "", kToken}, 0, false},
        {"address", {"127.0.0.1:8600", "", "", kToken, ""}, 0, true},
        {"own origin", {"127.0.0.1:8600", "http://127.0.0.1:8600", cookie, "", ""}, 0, false},
        {"host in capitals", {"LOCALHOST:8600", "", cookie, "", ""}, 0, false},
        {"no token", {"127.0.0.1:8600", "", "", "", ""}, 403, false},
        {"cookie of another name", {"127.0.0.1:8600", "", "x" + cookie, "", ""}, 403, false},
        {"wrong token",
         {"127.0.0.1:8600", "", "quiltra-token=" + std::string(64, 'b'), "", ""},
         403,
         false},
        {"no host", {"", "", cookie, "", ""}, 400, false},
        {"other name", {"evil.example:8600", "", cookie, "", ""}, 403, false},
        {"name ending in ours", {"evil.localhost:8600", "", cookie, "", ""}, 403, false},
        {"other port", {"127.0.0.1:8601", "", cookie, "", ""}, 403, false},
        {"no port", {"127.0.0.1", "", cookie, "", ""}, 403, false},
        {"other origin", {"127.0.0.1:8600", "http://evil.example", cookie, "", ""}, 403, false},
        {"origin of another port",
         {"127.0.0.1:8600", "http://127.0.0.1:9000", cookie, "", ""},
         403,
         false},
        {"null origin", {"127.0.0.1:8600", "null", cookie, "", ""}, 403, false},
        {"https origin", {"127.0.0.1:8600", "https://127.0.0.1:8600", cookie, "", ""}, 403, false},
    };
    for (const Case& c : cases) {
        const GuardVerdict verdict = guard.Check(c.request);
        EXPECT_EQ(verdict.status, c.status) << c.what << ": " << verdict.reason;
        EXPECT_EQ(verdict.tokenInAddress, c.tokenInAddress) << c.what;
    }
}

TEST(RequestGuard, TakesTheAddressItWasToldToListenOn) {
    const RequestGuard guard(kToken, {"192.168.1.5", "fe80::1"}, 80);
    const std::string cookie = "quiltra-token=" + kToken;
    EXPECT_EQ(guard.Check({"192.168.1.5:80", "", cookie, "", ""}).status, 0);
    EXPECT_EQ(guard.Check({"192.168.1.5", "", cookie, "", ""}).status, 0);
    EXPECT_EQ(guard.Check({"[fe80::1]:80", "", cookie, "", ""}).status, 0);
    EXPECT_EQ(guard.Check({"192.168.1.6:80", "", cookie, "", ""}).status, 403);
}

TEST(RequestGuard, CookieIsForThisSiteAloneAndNotForScripts) {
    const std::string cookie = RequestGuard(kToken, {}, 1).CookieHeader();
    // HttpOnly keeps scripts from reading the cookie, and SameSite=Strict keeps browsers from
    // sending it with requests started by other sites.
    EXPECT_EQ(cookie.find("quiltra-token=" + kToken), 0u);
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
}

} // namespace
