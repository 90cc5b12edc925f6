// Web pages fetched through the real libcurl from a real web server on
// 127.0.0.1 that each test starts, and "import-web" with a web address.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "data/recipebook.h"
#include "exchange/fixtures.h"
#include "exchange/webrecipe.h"
#include "network/webfetch.h"
#include "support/clirun.h"
#include "support/httpserver.h"
#include "support/tempfolder.h"
#include "support/trickleserver.h"

using namespace pottiva;

namespace {

// ASSERT_FALSE returns only from this helper, so the calling test goes on to its next check; the
// message must contain says, which is often the address itself.
void ExpectFileError(const Result<std::string>& r, const std::string& says)
{
    ASSERT_FALSE(r.ok()) << says;
    EXPECT_EQ(r.error().code, ErrorCode::FileError);
    EXPECT_NE(r.error().message.find(says), std::string::npos) << r.error().message;
}

}  // namespace

TEST(WebFetch, FollowsAtMostFiveRedirects)
{
    test::TestHttpServer server;
    const std::string page = test::Fixture("web/jsonld-graph.html");
    server.write("recipe.html", page);
    auto r = FetchWebPage(server.url("recipe.html"), kWebPageMaxBytes);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, page);
    // "redirect/4" is counted as five redirects, so "redirect/5" makes six and exceeds the limit.
    r = FetchWebPage(server.url("redirect/4/recipe.html"), kWebPageMaxBytes);  // five redirects
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, page);
    ExpectFileError(FetchWebPage(server.url("redirect/5/recipe.html"), kWebPageMaxBytes), "more than 5 times");
    // Nowhere but the web, however the server sends it on.
    ExpectFileError(FetchWebPage(server.url("to-ftp"), kWebPageMaxBytes), server.url("to-ftp"));
}

TEST(WebFetch, PagesPastTenMegabytesAreCutOff)
{
    test::TestHttpServer server;
    // One page one byte past the limit and one exactly at it pin the boundary: kWebPageMaxBytes
    // itself is allowed.
    server.write("big.html", std::string(kWebPageMaxBytes + 1, ' '));
    server.write("fits.html", std::string(kWebPageMaxBytes, ' '));
    // Told in advance by the length, and found out while the bytes come.
    ExpectFileError(FetchWebPage(server.url("big.html"), kWebPageMaxBytes), "larger than 10 MB");
    ExpectFileError(FetchWebPage(server.url("stream/" + std::to_string(kWebPageMaxBytes + 1)), kWebPageMaxBytes),
                    "larger than 10 MB");
    auto r = FetchWebPage(server.url("fits.html"), kWebPageMaxBytes);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->size(), kWebPageMaxBytes);
    // A streamed page under the limit must come through whole, all 70000 bytes.
    r = FetchWebPage(server.url("stream/70000"), kWebPageMaxBytes);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->size(), 70000u);
}

TEST(WebFetch, FailuresNameTheAddressAndTheReason)
{
    test::TestHttpServer server;
    ExpectFileError(FetchWebPage(server.url("missing.html"), kWebPageMaxBytes), "the server answered 404");
    // An ftp or file scheme, or an address with a space, is refused as not a web address.
    ExpectFileError(FetchWebPage("ftp://127.0.0.1/recipe.html", kWebPageMaxBytes), "is not a web address");
    ExpectFileError(FetchWebPage("file:///etc/passwd", kWebPageMaxBytes), "is not a web address");
    ExpectFileError(FetchWebPage("http://127.0.0.1/a page", kWebPageMaxBytes), "is not a web address");
    // A port where nobody listens: the server's own, once it has stopped.
    std::string gone;
    {
        // The scope stops the server, so its port was just in use but now has no listener, and the
        // failure must still name the address.
        test::TestHttpServer stopped;
        gone = stopped.url("recipe.html");
    }
    ExpectFileError(FetchWebPage(gone, kWebPageMaxBytes), gone);
}

TEST(WebFetch, CancelStopsATransferInTheMiddle)
{
    // Cancelled from another thread once the page has begun to come: the
    // fetch gives up at once and hangs up on the rest.
    test::TricklingServer server;
    // cancel is the flag handed to FetchWebPage; done stops the canceller from waiting forever if
    // the fetch returns before the server reports that it started.
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread canceller([&] {
        while (!server.started() && !done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel = true;
    });
    auto r = FetchWebPage(server.url(), kWebPageMaxBytes, &cancel);
    done = true;
    canceller.join();
    EXPECT_TRUE(server.started());
    ExpectFileError(r, "was cancelled");
    // The server notices the closed connection on its own time, so the test waits up to 500 × 10
    // ms, or five seconds, for it.
    for (int i = 0; i < 500 && !server.hungUp(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(server.hungUp());
}

TEST(WebFetch, HttpsChecksTheCertificate)
{
    // true starts the test server with TLS.
    test::TestHttpServer server(true);
    server.write("recipe.html", test::Fixture("web/microdata.html"));
    // Self-signed: refused with the system's certificates...
    auto r = FetchWebPage(server.url("recipe.html"), kWebPageMaxBytes);
    ExpectFileError(r, server.url("recipe.html"));
    EXPECT_NE(r.error().message.find("certificate"), std::string::npos) << r.error().message;
    // ...fetched once it is trusted.
    WebFetchLimits trusting;
    // Hands the fetch the server's certificate file to trust.
    trusting.trustedCertificates = test::TestHttpServer::certFile();
    r = FetchWebPage(server.url("recipe.html"), kWebPageMaxBytes, nullptr, trusting);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, test::Fixture("web/microdata.html"));
}

TEST(WebFetch, ImportWebTakesAnAddress)
{
    test::TestHttpServer server;
    server.write("recipe.html", test::Fixture("web/jsonld-sections.html"));
    server.write("story.html", "<html><body>No recipe.</body></html>");
    test::TempFolder dir;
    // A book list, an ini file and an empty STANDARD.TXT give the command line a book to import
    // into.
    dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
    dir.write("STANDARD.TXT", "");
    const auto run = [&](const std::string& address, std::string& out, std::string& err) {
        // RunCliOn runs the command line in dir, fills out and err, and returns the exit code.
        return test::RunCliOn(dir.path(), {"import-web", address}, out, err);
    };
    std::string out, err;
    ASSERT_EQ(run(server.url("redirect/1/recipe.html"), out, err), 0) << err;
    EXPECT_EQ(out, "1 recipe imported: \"Apple pie\".\n");
    auto pie = ReadRecipe(dir.path(), "STANDARD.TXT", "Apple pie");
    ASSERT_TRUE(pie.ok());
    // The address as it was given, not where the redirect led.
    EXPECT_EQ(pie->method.back(), server.url("redirect/1/recipe.html"));

    const std::string before = dir.read("STANDARD.TXT");
    // A page without a recipe exits with 2 and a failed fetch with 3, and neither may change the
    // book.
    EXPECT_EQ(run(server.url("story.html"), out, err), 2);
    EXPECT_NE(err.find("The page holds no recipe"), std::string::npos) << err;
    EXPECT_EQ(run(server.url("missing.html"), out, err), 3);
    EXPECT_NE(err.find("404"), std::string::npos) << err;
    EXPECT_EQ(dir.read("STANDARD.TXT"), before);
}
