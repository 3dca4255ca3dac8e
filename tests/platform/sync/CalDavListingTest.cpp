// What the server lists and sends back: only resources inside the collection, in multigets that stay
// within the answer limit; and the collection's own name and contents.
#include <regex>

#include <gtest/gtest.h>

#include "ScriptedHttp.h"
#include "platform/sync/CalDavServer.h"

namespace quorvalen::platform {
namespace {

using test::ScriptedHttp;
using test::status;

// The absolute URL of the collection. The tests expect resources back as paths on this host, such
// as /cal/work/a.ics.
const std::string Collection = "http://fake/cal/work/";

// Wraps response elements in a complete 207 body. The fragments put in must use the prefixes d and
// C, which are declared only here. An empty token still leaves an empty sync-token element in the
// answer.
std::string multistatus(const std::string& responses, const std::string& token = "t1")
{
    return R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">)" + responses
           + "<d:sync-token>" + token + "</d:sync-token></d:multistatus>";
}

// One resource as a listing shows it. Without a length the size element is left out altogether,
// which is how a server that reports no sizes looks to the client.
std::string listed(const std::string& href, const std::string& length = "")
{
    return "<d:response><d:href>" + href + R"(</d:href><d:propstat><d:prop><d:getetag>"e"</d:getetag>)"
           + (length.empty() ? "" : "<d:getcontentlength>" + length + "</d:getcontentlength>")
           + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// The smallest calendar with one task. The UID doubles as the summary, and since multigetAnswer
// passes the href, each task can be traced to the resource it came from.
std::string todoData(const std::string& uid)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:" + uid
           + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

std::vector<std::string> askedHrefs(const HttpRequest& request)
{
    // Matches the tag with exactly this prefix, so it depends on how the client writes its
    // request. The text is taken as it stands, with no XML entities decoded.
    static const std::regex href("<d:href>([^<]*)</d:href>");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(request.body.begin(), request.body.end(), href); it != std::sregex_iterator();
         ++it) {
        out.push_back((*it)[1]);
    }
    return out;
}

// A multiget answered for every href asked for, plus whatever extra names.
HttpResponse multigetAnswer(const HttpRequest& request, const std::vector<std::string>& extra = {})
{
    std::string responses;
    std::vector<std::string> hrefs = askedHrefs(request);
    hrefs.insert(hrefs.end(), extra.begin(), extra.end());
    // Extras come after the hrefs asked for and look just like them, so the client can tell them
    // apart only by comparing with its own request.
    for (const std::string& href : hrefs) {
        responses += "<d:response><d:href>" + href
                     + R"(</d:href><d:propstat><d:prop><d:getetag>"e"</d:getetag><C:calendar-data>)" + todoData(href)
                     + "</C:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    }
    return status(207, multistatus(responses));
}

TEST(CalDavListing, OnlyResourcesInsideTheCollectionAreListedOrFetched)
{
    // The third is an absolute URL on the collection's own host and port; it counts as inside and
    // comes back reduced to its path.
    const std::vector<std::string> inside{"/cal/work/a.ics", "/cal/work/b%20c.ics", "http://fake/cal/work/d.ics"};
    // Ways to leave the collection or only seem to be in it: another path, dot segments plain and
    // percent-encoded, a sibling that shares the prefix "/cal/work", an empty segment, and another
    // host, scheme or port. The one with "./" would resolve to a resource inside, but is turned
    // down too.
    const std::vector<std::string> outside{
        "/other/victim.ics",
        "../../escape.ics",
        "/cal/work/../../escape.ics",
        "/cal/work/%2e%2e/%2e%2e/escape.ics",
        "/cal/work/./a.ics",
        "/cal/workshop/e.ics",
        "/cal/work//f.ics",
        "http://evil.example/cal/work/g.ics",
        "https://fake/cal/work/h.ics",
        "http://fake:8080/cal/work/i.ics",
    };
    // Servers list the collection itself along with its contents. It must turn up neither as a
    // resource nor in the count of outsiders.
    std::string responses = listed("/cal/work/");
    for (const std::string& href : inside) {
        responses += listed(href);
    }
    for (const std::string& href : outside) {
        responses += listed(href);
    }
    // A 404 entry in a sync report means that the resource was deleted. This one lies elsewhere,
    // so it must not be reported as removed.
    responses += "<d:response><d:href>/other/gone.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
    ScriptedHttp http;
    http.answers = {status(207, multistatus(responses))};
    CalDavServer server("http://fake/", http);
    const auto listing = server.list(Collection, "old-token");
    ASSERT_TRUE(listing.value) << listing.error;
    std::vector<std::string> hrefs;
    for (const sync::ListedResource& resource : listing.value->resources) {
        hrefs.push_back(resource.href);
    }
    EXPECT_EQ(hrefs, (std::vector<std::string>{"/cal/work/a.ics", "/cal/work/b%20c.ics", "/cal/work/d.ics"}));
    EXPECT_TRUE(listing.value->removed.empty());
    // Ten outside hrefs plus the deleted one make 11; the collection's own entry is not counted.
    EXPECT_EQ(listing.value->outside, outside.size() + 1);

    // A multiget answer naming what was not asked for is not taken for it.
    http.answer = [](const HttpRequest& request) {
        return multigetAnswer(request, {"/other/victim.ics"});
    };
    const auto fetched = server.fetch(Collection, {"/cal/work/a.ics"});
    ASSERT_TRUE(fetched.value) << fetched.error;
    // The answer held two resources, and only the one asked for is kept.
    ASSERT_EQ(fetched.value->size(), 1U);
    EXPECT_EQ(fetched.value->front().href, "/cal/work/a.ics");
}

TEST(CalDavListing, MultigetsStayWithinTheAnswerLimit)
{
    // Sizes from the listing: tasks of 3 MB go a few at a time.
    {
        std::string responses;
        std::vector<std::string> hrefs;
        for (int i = 0; i < 10; ++i) {
            hrefs.push_back("/cal/work/" + std::to_string(i) + ".ics");
            // The size is given in bytes, 3 MiB for each task. fetch() gets nothing but hrefs, so
            // the server object has to remember the sizes from list(); that is why both calls go
            // to the same one.
            responses += listed(hrefs.back(), std::to_string(3 * 1024 * 1024));
        }
        ScriptedHttp http;
        http.answers = {status(207, multistatus(responses))};
        CalDavServer server("http://fake/", http);
        ASSERT_TRUE(server.list(Collection, "").value);
        http.answer = [](const HttpRequest& request) {
            return multigetAnswer(request);
        };
        const auto fetched = server.fetch(Collection, hrefs);
        ASSERT_TRUE(fetched.value) << fetched.error;
        EXPECT_EQ(fetched.value->size(), hrefs.size());
        // Starts at 1 because request 0 is the listing. The announced sizes in one multiget may
        // add up to half the limit at most: with a limit of 16 MiB the bound would be 8, so two
        // tasks (6) pass and three (9) do not.
        for (std::size_t i = 1; i < http.requests.size(); ++i) {
            EXPECT_LE(askedHrefs(http.requests[i]).size() * 3, MaxResponseBytes / (1024 * 1024) / 2);
        }
    }
    // No sizes (as some servers give none in a sync report): an answer cut off at the limit is asked
    // for again in halves, and later batches keep to the size that fitted. One task too large alone is
    // left out, and said.
    {
        // No list() comes before this fetch, so nothing is known about sizes.
        std::vector<std::string> hrefs;
        for (int i = 0; i < 300; ++i) {
            hrefs.push_back("/cal/work/" + std::to_string(i) + ".ics");
        }
        ScriptedHttp http;
        http.answer = [](const HttpRequest& request) {
            const std::vector<std::string> asked = askedHrefs(request);
            // Any request that includes 7.ics is cut off, even when it asks for that one alone, so
            // halving can never get it through.
            const bool huge = std::find(asked.begin(), asked.end(), "/cal/work/7.ics") != asked.end();
            if (asked.size() > 50 || (huge && asked.size() > 0)) {
                // The status is 0, as when no answer came; the tooLarge flag is what tells the
                // client that asking for less may help.
                HttpResponse cut = status(0);
                cut.tooLarge = true;
                return cut;
            }
            return multigetAnswer(request);
        };
        CalDavServer server("http://fake/", http);
        const auto fetched = server.fetch(Collection, hrefs);
        ASSERT_TRUE(fetched.value) << fetched.error;
        // The result has a value and an error text at once: 299 tasks arrived, and the text names
        // the one left out.
        EXPECT_EQ(fetched.value->size(), hrefs.size() - 1);
        EXPECT_NE(fetched.error.find("/cal/work/7.ics"), std::string::npos) << fetched.error;
        // Halved down to the large one; later batches keep to what fitted, and are not all of one.
        EXPECT_LT(http.requests.size(), 40U);
        // Halving the smallest batch that is cut for its number, 51, gives 25 and 26, so a batch
        // size found that way is at least 25. A smaller last batch would mean that the single
        // steps around 7.ics had been carried over to the rest.
        EXPECT_GE(askedHrefs(http.requests.back()).size(), 25U);
    }
}

TEST(CalDavListing, RenameSetsTheDisplayNameAndSaysWhenRefused)
{
    // A PROPPATCH answer is 207 whether or not the change was made; the status inside the propstat
    // element decides. These answers differ in that inner code alone.
    const auto propstat = [](const char* code) {
        return status(207,
                      multistatus("<d:response><d:href>/cal/work/</d:href><d:propstat><d:prop><d:displayname/>"
                                  "</d:prop><d:status>HTTP/1.1 "
                                      + std::string(code) + "</d:status></d:propstat></d:response>",
                                  ""));
    };
    // A plain 200 without a body counts as done as well. Status 0, no answer at all, is a failure
    // like a refusal.
    const std::vector<std::pair<HttpResponse, sync::Outcome>> cases{
        {propstat("200 OK"), sync::Outcome::Done},
        {status(200), sync::Outcome::Done},
        {propstat("403 Forbidden"), sync::Outcome::Failed},
        {status(403), sync::Outcome::Failed},
        {status(0), sync::Outcome::Failed},
    };
    for (const auto& [answer, expected] : cases) {
        ScriptedHttp http;
        http.answers = {answer};
        CalDavServer server("http://fake/", http);
        EXPECT_EQ(server.renameCollection(Collection, "Bills & <Tax>").outcome, expected) << answer.status;
        ASSERT_EQ(http.requests.size(), 1U);
        EXPECT_EQ(http.requests[0].method, "PROPPATCH");
        EXPECT_EQ(http.requests[0].url, Collection);
        // The name goes into XML, so & and < and > must arrive escaped, or the request would be
        // malformed. The leading > is the end of the opening tag, which makes this a match on the
        // whole name.
        EXPECT_NE(http.requests[0].body.find(">Bills &amp; &lt;Tax&gt;</d:displayname>"), std::string::npos)
            << http.requests[0].body;
    }
}

TEST(CalDavListing, ACalendarHoldsTodosUnlessItsTaskQuerySaysNone)
{
    // The third case is a task outside the collection; as in a listing it does not count, so the
    // calendar is taken to hold none.
    const std::vector<std::pair<HttpResponse, bool>> cases{
        {status(207, multistatus("")), false},
        {status(207, multistatus(listed("/cal/work/t.ics"))), true},
        {status(207, multistatus(listed("/other/t.ics"))), false},
        {status(501), true}, // a server without the query: as before, the calendar counts
    };
    for (const auto& [answer, holds] : cases) {
        ScriptedHttp http;
        http.answers = {answer};
        CalDavServer server("http://fake/", http);
        const auto result = server.holdsTodos(Collection);
        // Every case gives a value, the 501 too: a missing query is an answer here and not an
        // error.
        ASSERT_TRUE(result.value);
        EXPECT_EQ(*result.value, holds) << answer.body;
        // The answers are scripted whatever is asked, so the request itself has to be checked for
        // the VTODO filter.
        EXPECT_NE(http.requests.at(0).body.find("VTODO"), std::string::npos);
    }
}

} // namespace
} // namespace quorvalen::platform
