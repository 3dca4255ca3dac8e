// WebDAV answers as servers send them, and answers no server should send.
#include "platform/sync/DavXml.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace quorvalen::platform {
namespace {

// Checks on the way through that the two outcomes agree: a parsed answer leaves the error empty, a
// refused one fills it. Tests that only look at has_value() therefore also prove that a refusal
// says why.
std::optional<MultiStatus> parse(const char* xml)
{
    std::string error;
    auto result = parseMultiStatus(QByteArray(xml), error);
    EXPECT_EQ(result.has_value(), error.empty());
    return result;
}

TEST(DavXml, ReadsPropertiesByNamespaceNotPrefix)
{
    // The DAV: namespace is bound to x here, so a reader that looked for a fixed prefix would find
    // nothing. The last getetag belongs to urn:other and follows the real one; matching on local
    // names would let "no" replace "e1".
    const auto status = parse(R"(<?xml version="1.0"?>
<x:multistatus xmlns:x="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <x:response><x:href>/anna/tasks/</x:href>
  <x:propstat><x:prop><x:resourcetype><x:collection/><C:calendar/></x:resourcetype>
   <x:displayname> Work </x:displayname>
   <C:supported-calendar-component-set><C:comp name="VEVENT"/><C:comp name="VTODO"/></C:supported-calendar-component-set>
  </x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat>
  <x:propstat><x:prop><x:getetag/></x:prop><x:status>HTTP/1.1 404 Not Found</x:status></x:propstat>
 </x:response>
 <x:response><x:href>http://h/anna/tasks/a%20b%40c.ics</x:href><x:status>HTTP/1.1 404 Not Found</x:status></x:response>
 <x:response><x:href>/anna/tasks/e.ics</x:href><x:propstat><x:prop><x:getetag>"e1"</x:getetag>
  <C:calendar-data>BEGIN:VCALENDAR</C:calendar-data><y:getetag xmlns:y="urn:other">"no"</y:getetag></x:prop>
  <x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>
 <x:sync-token>tok-2</x:sync-token>
</x:multistatus>)");
    ASSERT_TRUE(status.has_value());
    ASSERT_EQ(status->responses.size(), 3U);
    const DavResponse& collection = status->responses[0];
    // VTODO is the second comp after VEVENT, so takesTodos holds only if the whole set is read.
    EXPECT_TRUE(collection.isCalendar && collection.isCollection && collection.componentsKnown
                && collection.takesTodos);
    EXPECT_EQ(collection.displayName, "Work");
    // The absolute URL comes back as its path, and its escapes in one spelling: %40 becomes @,
    // while %20 stays escaped.
    EXPECT_EQ(status->responses[1].href, "/anna/tasks/a%20b@c.ics");
    // This response has no propstat; its status stands directly under the response element.
    EXPECT_EQ(status->responses[1].status, 404);
    EXPECT_EQ(status->responses[2].etag, "\"e1\"");
    EXPECT_EQ(status->responses[2].calendarData, "BEGIN:VCALENDAR");
    EXPECT_EQ(status->syncToken, "tok-2");
}

TEST(DavXml, RefusesWhatIsNotAPlainMultistatus)
{
    const std::vector<std::pair<const char*, const char*>> bad{
        {"entity expansion",
         R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;">]>
            <d:multistatus xmlns:d="DAV:"><d:response><d:href>&b;</d:href></d:response></d:multistatus>)"},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY x SYSTEM "file:///etc/passwd">]>
            <d:multistatus xmlns:d="DAV:"><d:response><d:href>&x;</d:href></d:response></d:multistatus>)"},
        {"cut short", R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>/a</d:hr)"},
        {"another root", R"(<d:error xmlns:d="DAV:"><d:valid-sync-token/></d:error>)"},
        {"root in another namespace", R"(<multistatus xmlns="urn:x"/>)"},
        {"an HTML page", "<html><body>Login</body></html>"},
        {"empty", ""},
    };
    for (const auto& [name, xml] : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parse(xml).has_value());
    }
}

// Unknown properties of any shape are skipped, but one nested far deeper than any WebDAV answer
// goes would have the reader hold every open element: refused, at any place in the answer.
TEST(DavXml, NestingIsBoundedWhereverItIs)
{
    // Builds elements inside one another: depth 2 gives <x:a><x:a></x:a></x:a>. The prefix x is
    // bound only on the root that answer() writes.
    const auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<x:a>";
            close += "</x:a>";
        }
        return open + close;
    };
    // Places one piece among the properties, after the etag, and the other directly under the
    // root, before the response.
    const auto answer = [](const std::string& inProp, const std::string& atTop) {
        return R"(<d:multistatus xmlns:d="DAV:" xmlns:x="urn:x">)" + atTop
               + R"(<d:response><d:href>/c/a.ics</d:href><d:propstat><d:prop><d:getetag>"1"</d:getetag>)" + inProp
               + R"(</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)";
    };
    // The piece in prop already sits below four open elements, so counted from the root it goes
    // past MaxDavDepth, and it still has to be read. The bound applies to the skipped element's
    // own nesting.
    const std::string shallow = nested(MaxDavDepth - 1);
    const std::string deep = nested(100000);
    const auto read = parse(answer(shallow, shallow).c_str());
    ASSERT_TRUE(read);
    // The response follows the skipped piece at the top, so the etag is found only if skipping
    // stops at the right end tag.
    EXPECT_EQ(read->responses.at(0).etag, "\"1\"");
    for (const std::string& xml : {answer(deep, ""), answer("", deep)}) {
        std::string error;
        EXPECT_FALSE(parseMultiStatus(QByteArray::fromStdString(xml), error));
        EXPECT_EQ(error, "the server's answer is nested too deeply");
    }
}

TEST(DavXml, RequestBodiesAreWellFormed)
{
    // Each argument carries characters that XML reserves, so a body that pasted them in unescaped
    // would not parse.
    for (const QByteArray& body :
         {syncCollection("a<b&c"), calendarMultiget({"/x/<y>.ics"}), mkcalendar(QStringLiteral("R&D <1>"))}) {
        std::string error;
        QXmlStreamReader reader(body);
        // atEnd() also turns true on an error, so a malformed body ends the loop and shows in
        // hasError().
        while (!reader.atEnd()) {
            reader.readNext();
        }
        EXPECT_FALSE(reader.hasError()) << body.toStdString();
    }
    EXPECT_TRUE(mkcalendar(QStringLiteral("R&D")).contains("R&amp;D"));
    EXPECT_TRUE(mkcalendar(QStringLiteral("x")).contains("name=\"VTODO\""));
}

} // namespace
} // namespace quorvalen::platform
