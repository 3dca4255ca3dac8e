// How a new collection is made with its tasks: in one request where the server takes a whole
// calendar, the usual way where it does not, and never leaving something else behind.
#include "platform/sync/CalDavServer.h"

#include <deque>

#include <gtest/gtest.h>

namespace quorvalen::platform {
namespace {

// Answers from a script, in order, and notes each request's method.
class ScriptedHttp final : public HttpClient
{
public:
    ScriptedHttp()
        : HttpClient("", "")
    {}
    HttpResponse send(const HttpRequest& request) override
    {
        methods.push_back(request.method);
        if (answers.empty()) {
            return {};
        }
        HttpResponse next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<HttpResponse> answers;
    std::vector<std::string> methods;
};

HttpResponse status(long code, std::string body = {})
{
    return {code, "", std::move(body), ""};
}

std::string propfindAnswer(bool calendar)
{
    const std::string type = calendar ? "<resourcetype><collection/><C:calendar/></resourcetype>" : "<resourcetype/>";
    return R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response>)"
           R"(<href>/cal/x/</href><propstat><prop>)"
           + type + R"(</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)";
}

TEST(CalDavServer, NewCollectionIsFilledInOneRequestOrMadeTheUsualWay)
{
    const std::vector<ical::VTodo> todos(3);
    struct Case
    {
        const char* name;
        std::vector<HttpResponse> answers;
        std::vector<std::string> methods;
        bool filled;
    };
    const std::vector<Case> cases{
        {"whole calendar taken",
         {status(201), status(207), status(207, propfindAnswer(true))},
         {"PUT", "PROPPATCH", "PROPFIND"},
         true},
        {"refused", {status(405), status(201)}, {"PUT", "MKCALENDAR"}, false},
        {"taken as something else, which is removed",
         {status(201), status(207), status(207, propfindAnswer(false)), status(204), status(201)},
         {"PUT", "PROPPATCH", "PROPFIND", "DELETE", "MKCALENDAR"},
         false},
    };
    for (const Case& c : cases) {
        ScriptedHttp http;
        http.answers.assign(c.answers.begin(), c.answers.end());
        CalDavServer server("http://fake/", http);
        const auto made = server.createFilledCollection("http://fake/cal/", "Work", todos);
        ASSERT_TRUE(made.value) << c.name << ": " << made.error;
        EXPECT_EQ(made.value->filled, c.filled) << c.name;
        EXPECT_EQ(http.methods, c.methods) << c.name;
        EXPECT_TRUE(made.value->url.starts_with("http://fake/cal/")) << c.name;
    }
}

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
    for (const long code : {0L, 401L}) {
        ScriptedHttp http;
        http.answers = {status(code)};
        CalDavServer server("http://fake/", http);
        const auto made = server.createFilledCollection("http://fake/cal/", "Work", std::vector<ical::VTodo>(1));
        EXPECT_FALSE(made.value) << code;
        EXPECT_EQ(http.methods.size(), 1U) << code;
    }
}

} // namespace
} // namespace quorvalen::platform
