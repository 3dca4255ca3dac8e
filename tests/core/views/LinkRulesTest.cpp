/*
 * Checks the two rules for links in note text. findLinks searches a line and reports where links
 * lie, and openableLink decides whether a whole text may be opened and with which address. Both
 * accept http, https, ftp and mailto as well as bare www names, and turn down other schemes and
 * prefixes with nothing after them.
 */
#include "core/views/LinkRules.h"

#include <gtest/gtest.h>

namespace quorvalen::views {
namespace {

// Cuts the reported spans out of the line so that cases can compare readable text; start and
// length count bytes, which matters for lines with letters outside ASCII.
std::vector<std::string> linkTexts(std::string_view line)
{
    std::vector<std::string> texts;
    for (const LinkSpan& span : findLinks(line)) {
        texts.emplace_back(line.substr(span.start, span.length));
    }
    return texts;
}

TEST(LinkRules, FindsWebAndMailLinksOnly)
{
    struct Case
    {
        std::string_view line;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"see https://example.org now", {"https://example.org"}},
        {"HTTP://Example.org/a?b=c#d", {"HTTP://Example.org/a?b=c#d"}},
        {"ftp://host/file and mailto:me@example.org", {"ftp://host/file", "mailto:me@example.org"}},
        {"visit www.example.org.", {"www.example.org"}},
        {"(see http://example.org/x), then", {"http://example.org/x"}},
        {"http://en.example.org/wiki/A_(b)", {"http://en.example.org/wiki/A_(b)"}},
        {"<http://example.org>\"www.a.b\"", {"http://example.org", "www.a.b"}},
        {"tab\thttp://a.b\tend", {"http://a.b"}},
        {"caf\xC3\xA9 http://example.org/\xC3\xA4", {"http://example.org/\xC3\xA4"}},
        // Not links: other schemes, paths, bare prefixes, prefixes inside a word or another address.
        {"file:///etc/passwd", {}},
        {"/bin/sh -c 'rm -rf ~'", {}},
        {"javascript:alert(1) smb://host/share news:comp.lang", {}},
        {"http:// and www. and mailto:", {}},
        {"xhttp://example.org and awww.example.org", {}},
        {"file://www.example.org/x", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkTexts(c.line), c.links) << c.line;
    }
}

TEST(LinkRules, OpensOnlyWebAndMailAddresses)
{
    struct Case
    {
        std::string_view text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"https://example.org", "https://example.org"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"ftp://host/file", "ftp://host/file"},
        {"mailto:me@example.org", "mailto:me@example.org"},
        {"www.example.org", "http://www.example.org"},
        {"WWW.example.org", "http://WWW.example.org"},
        {"file:///etc/passwd", std::nullopt},
        {"/bin/sh", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"http://", std::nullopt},
        {"www.", std::nullopt},
        {"http://a b", std::nullopt},
        {"http://a\nfile:///x", std::nullopt},
        {" http://a", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openableLink(c.text), c.url) << c.text;
    }
}

} // namespace
} // namespace quorvalen::views
