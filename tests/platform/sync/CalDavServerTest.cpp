// How a new collection is made with its tasks: in one request where the server takes a whole
// calendar, the usual way where it does not, and never leaving something else behind.
#include "platform/sync/CalDavServer.h"

#include <gtest/gtest.h>

#include "ScriptedHttp.h"

namespace quorvalen::platform {
namespace {

using test::ScriptedHttp;
using test::status;

// With calendar false the resource type is empty, as for an ordinary file that the server stored
// under the path. The default name is the one the tests ask for; another name stands for a
// collection that belongs to a different group.
HttpResponse propfindAnswer(bool calendar, const std::string& name = "Work")
{
    const std::string type = calendar ? "<resourcetype><collection/><C:calendar/></resourcetype>" : "<resourcetype/>";
    return status(207,
                  R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response>)"
                  R"(<href>/cal/x/</href><propstat><prop>)"
                      + type + "<displayname>" + name
                      + R"(</displayname></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)");
}

TEST(CalDavServer, NewCollectionIsFilledInOneRequestOrMadeTheUsualWay)
{
    // Only the number matters: with no tasks there would be no PUT to begin with.
    const std::vector<ical::VTodo> todos(3);
    struct Case
    {
        const char* name;
        std::vector<HttpResponse> answers;
        std::vector<std::string> methods;
        bool filled;
    };
    // Each case scripts one answer per expected request, in order. In "refused", 405 answers the
    // PUT and 201 the MKCALENDAR. After a 412 or 409 the PROPFIND decides by name: "work" is the
    // same group as "Work", so that collection is used, while "Home" leads to a second PUT
    // elsewhere. The result is filled only if a PUT was taken and the PROPFIND found a calendar
    // there.
    const std::vector<Case> cases{
        {"whole calendar taken",
         {status(201), status(207), propfindAnswer(true)},
         {"PUT", "PROPPATCH", "PROPFIND"},
         true},
        {"refused", {status(405), status(201)}, {"PUT", "MKCALENDAR"}, false},
        {"taken as something else, which is removed",
         {status(201), status(207), propfindAnswer(false), status(204), status(201)},
         {"PUT", "PROPPATCH", "PROPFIND", "DELETE", "MKCALENDAR"},
         false},
        // Another device made the group's collection a moment ago.
        {"already made by another device", {status(412), propfindAnswer(true, "work")}, {"PUT", "PROPFIND"}, false},
        {"made by another device, no whole calendars",
         {status(405), status(409), propfindAnswer(true)},
         {"PUT", "MKCALENDAR", "PROPFIND"},
         false},
        // The path holds another group's collection (one renamed since): a fresh path.
        {"path taken by something else",
         {status(412), propfindAnswer(true, "Home"), status(201), status(207), propfindAnswer(true)},
         {"PUT", "PROPFIND", "PUT", "PROPPATCH", "PROPFIND"},
         true},
    };
    for (const Case& c : cases) {
        ScriptedHttp http;
        http.answers.assign(c.answers.begin(), c.answers.end());
        CalDavServer server("http://fake/", http);
        const auto made = server.createFilledCollection("http://fake/cal/", "Work", todos);
        ASSERT_TRUE(made.value) << c.name << ": " << made.error;
        EXPECT_EQ(made.value->filled, c.filled) << c.name;
        // Comparing the whole sequence also rules out extra requests, such as a DELETE on a
        // collection that another device made.
        EXPECT_EQ(http.methods, c.methods) << c.name;
        EXPECT_TRUE(made.value->url.starts_with("http://fake/cal/")) << c.name;
        // All cases end at the shared path except the last, where another group holds it. The new
        // path must still lie below the same calendar home.
        EXPECT_EQ(made.value->url == sharedCollectionUrl("http://fake/cal/", "Work"),
                  std::string(c.name) != "path taken by something else")
            << c.name;
    }
}

TEST(CalDavServer, AGroupsCollectionPathIsTheSameOnEveryDevice)
{
    // Fixed for good: devices of different versions must arrive at the same path.
    EXPECT_EQ(sharedCollectionUrl("https://dav.example/cal/anna", "Work"),
              "https://dav.example/cal/anna/work-7058edf6366825c0/");
    // Upper and lower case make no difference, so devices that spell the group differently still
    // meet at one collection.
    EXPECT_EQ(sharedCollectionUrl("https://h/c/", "Work"), sharedCollectionUrl("https://h/c/", "WORK"));
    EXPECT_NE(sharedCollectionUrl("https://h/c/", "Work"), sharedCollectionUrl("https://h/c/", "Home"));
    // rfind with position 0 tests for a prefix. The space, the ampersand and the second space
    // become a single hyphen.
    EXPECT_EQ(sharedCollectionUrl("https://h/c/", "Bills & Tax").rfind("https://h/c/bills-tax-", 0), 0U);
    // The letter outside ASCII is dropped and leaves no hyphen at the front.
    EXPECT_EQ(sharedCollectionUrl("https://h/c/", "Ärger").rfind("https://h/c/rger-", 0), 0U);
}

// The server object remembers the 405: group A costs a PUT and a MKCALENDAR, B goes straight to
// MKCALENDAR although it has tasks, and C has none to send. Four answers match four requests, so
// one more PUT would show up in the list of methods.
TEST(CalDavServer, RefusedWholeCalendarIsNotTriedAgainAndAGroupWithoutTasksIsMadeEmpty)
{
    ScriptedHttp http;
    http.answers = {status(405), status(201), status(201), status(201)};
    CalDavServer server("http://fake/", http);
    ASSERT_TRUE(server.createFilledCollection("http://fake/cal/", "A", std::vector<ical::VTodo>(2)).value);
    ASSERT_TRUE(server.createFilledCollection("http://fake/cal/", "B", std::vector<ical::VTodo>(2)).value);
    ASSERT_TRUE(server.createFilledCollection("http://fake/cal/", "C", {}).value);
    EXPECT_EQ(http.methods, (std::vector<std::string>{"PUT", "MKCALENDAR", "MKCALENDAR", "MKCALENDAR"}));
}

TEST(CalDavServer, NoAnswerOrRefusedLoginIsAFailureNotAnotherTry)
{
    // 0 is no answer and 401 a refused login. Unlike a 405, neither says anything about whole
    // calendars, so no MKCALENDAR may follow and the single PUT stays the only request.
    for (const long code : {0L, 401L}) {
        ScriptedHttp http;
        http.answers = {status(code)};
        CalDavServer server("http://fake/", http);
        const auto made = server.createFilledCollection("http://fake/cal/", "Work", std::vector<ical::VTodo>(1));
        EXPECT_FALSE(made.value) << code;
        EXPECT_EQ(http.methods.size(), 1U) << code;
    }
}

TEST(CalDavServer, WritesOfARoundReadTheCopiesToChangeFirstAndKeepTheirOrder)
{
    ScriptedHttp http;
    // The copy has a category, which the new task does not set, and an old summary for the update
    // to replace.
    const std::string copy = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:b\r\nSUMMARY:old\r\n"
                             "CATEGORIES:phone\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    // Scripted in the order of the requests: first the two reads for the updates, then the three
    // writes. The second field is the ETag.
    http.answers = {{200, "\"b1\"", copy, ""}, // the copy of b, unchanged since
                    {200, "\"c2\"", copy, ""}, // c changed meanwhile: not written
                    status(201),
                    status(204),
                    status(204)};
    CalDavServer server("http://fake/", http);
    std::vector<sync::RemoteOp> ops(4);
    ops[0].href = "/cal/a.ics";
    // This ETag equals the one the GET returns, so the update goes ahead. For c the operation
    // carries "c1" while the server now has "c2".
    ops[1] = {sync::RemoteAction::Update, "b", "/cal/b.ics", "\"b1\"", {}, 0};
    ops[1].todo.uid = "b";
    ops[1].todo.summary = "new";
    ops[2] = {sync::RemoteAction::Update, "c", "/cal/c.ics", "\"c1\"", {}, 0};
    ops[3] = {sync::RemoteAction::Delete, "d", "/cal/d.ics", "\"d1\"", {}, 0};
    const std::vector<sync::RemoteResult> results = server.write(ops);
    // Only the updates are read beforehand. Four operations give three writes, a, b and d in their
    // original order, because c drops out after its GET.
    EXPECT_EQ(http.methods, (std::vector<std::string>{"GET", "GET", "PUT", "PUT", "DELETE"}));
    ASSERT_EQ(results.size(), 4U);
    EXPECT_EQ(results[0].outcome, sync::Outcome::Done);
    EXPECT_EQ(results[1].outcome, sync::Outcome::Done);
    // Results line up with the operations by index, so c keeps its place although nothing was
    // written for it, and the delete after it is still carried out.
    EXPECT_EQ(results[2].outcome, sync::Outcome::PreconditionFailed);
    EXPECT_EQ(results[3].outcome, sync::Outcome::Done);
}

} // namespace
} // namespace quorvalen::platform
