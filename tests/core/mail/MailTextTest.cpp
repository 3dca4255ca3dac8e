// The texts an item becomes: body and recipient, the mailto: link, the message for a mail server.

#include "core/mail/MailText.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/mail/MailtoUrl.h"
#include "core/mail/SmtpMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/ItemBuilder.h"

namespace quorvalen::mail {
namespace {

// One row of the table: the two settings, the item's text and the mode go in, body and recipient
// are what must come out. When body is empty, recipient is not compared, because there is no
// message to look at.
struct ComposeCase
{
    std::string mailTo;
    std::string addendum;
    std::string message;
    MailMode mode;
    std::optional<std::string> body; // nothing: no message is made
    std::string recipient;
};

TEST(MailCompose, BodyAndRecipientFollowTheSettings)
{
    // The addendum goes first, on a CRLF line of its own, even when the item has no text: "Note"
    // and "" give "Note\r\n". With no MailTo setting the mode decides: Interactive puts
    // NoRecipientText in the recipient's place for the user to fill in, Automatic makes no mail.
    const std::vector<ComposeCase> cases = {
        {"a@b.example", "", "Buy milk", MailMode::Automatic, "Buy milk", "a@b.example"},
        {"a@b.example",
         "From the office:",
         "Buy milk",
         MailMode::Interactive,
         "From the office:\r\nBuy milk",
         "a@b.example"},
        {"a@b.example", "Note", "", MailMode::Automatic, "Note\r\n", "a@b.example"},
        {"", "", "text", MailMode::Interactive, "text", std::string(NoRecipientText)},
        {"", "Note", "text", MailMode::Automatic, std::nullopt, ""},
    };
    for (const ComposeCase& c : cases) {
        // A new backend for each row, so that an addendum or address set by one row cannot reach
        // the next.
        settings::MemorySettingsBackend backend;
        settings::CAppSettings settings(backend);
        settings.set<settings::Setting::MailTo>(c.mailTo);
        settings.set<settings::Setting::Addendum>(c.addendum);
        settings.set<settings::Setting::MailFrom>("Robin");
        const auto mail = composeMail(test::ItemBuilder().title("Title").message(c.message).build(), settings, c.mode);
        // This has to be an ASSERT: if a mail came where none was expected, the comparison below
        // would read an empty optional.
        ASSERT_EQ(mail.has_value(), c.body.has_value()) << c.mailTo << "/" << c.addendum;
        if (mail) {
            EXPECT_EQ(*mail, (MailMessage{"Title", *c.body, c.recipient, "Robin"}));
        }
    }
}

TEST(MailtoUrl, EncodesEverythingThatCouldEndAFieldOrAddOne)
{
    // The title holds the characters that have a meaning in a link, & ? % = and #, so each must
    // come out as a percent code. In the body the single \n becomes %0D%0A, and the two bytes of é
    // are escaped one by one.
    const MailMessage message{"Call Bob & Ann? 100% = sure #1", "line 1\nline 2 caf\xC3\xA9", "me@x.example", ""};
    EXPECT_EQ(mailtoUrl(message),
              "mailto:me@x.example?subject=Call%20Bob%20%26%20Ann%3F%20100%25%20%3D%20sure%20%231"
              "&body=line%201%0D%0Aline%202%20caf%C3%A9");
    // The placeholder recipient is escaped like an address, brackets and spaces included, and an
    // empty body still leaves its "&body=" field.
    const MailMessage noRecipient{"s", "", std::string(NoRecipientText), ""};
    EXPECT_EQ(mailtoUrl(noRecipient), "mailto:%5BENTER%20RECIPIENT%20EMAIL%20HERE%5D?subject=s&body=");
    const MailMessage sneaky{"s", "", "a@b.example?cc=evil@c.example", ""};
    // The first question mark in the link must be the one before "subject=". If the one in the
    // address stayed bare, it would be found earlier and "cc=" would be read as a field.
    EXPECT_EQ(mailtoUrl(sneaky).find('?'), mailtoUrl(sneaky).find("?subject="));
}

TEST(MailText, LineBreaksBecomeCrlfAndBase64MatchesTheStandardVectors)
{
    // A \r\n pair counts as one break and stays as it is, while a lone \n or a lone \r is widened
    // to the pair.
    EXPECT_EQ(withCrlf("a\nb\r\nc\rd\n"), "a\r\nb\r\nc\r\nd\r\n");
    // Lengths of one, two and three bytes cover two, one and no padding characters. The last row
    // has bytes above 0x7F, which would give wrong digits if they were sign-extended as char.
    const std::vector<std::pair<std::string_view, std::string_view>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
    for (const auto& [bytes, encoded] : vectors) {
        EXPECT_EQ(base64(bytes), encoded);
    }
}

TEST(Rfc5322Date, WeekdayAndCalendarDate)
{
    EXPECT_EQ(rfc5322Date(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    // The year 2000 is a leap year although it is divisible by 100, and this is its leap day.
    EXPECT_EQ(rfc5322Date(951782400), "Tue, 29 Feb 2000 00:00:00 +0000");
    EXPECT_EQ(rfc5322Date(1797353157), "Tue, 15 Dec 2026 16:45:57 +0000");
    // One second before the epoch belongs to the day before, so the division into days has to
    // round down and not towards zero.
    EXPECT_EQ(rfc5322Date(-1), "Wed, 31 Dec 1969 23:59:59 +0000");
}

const SmtpEnvelope envelope{"robin@home.example", 0, "42.abc"};

// The header block of a message, up to the blank line.
std::string headersOf(const std::string& text)
{
    // The added 2 keeps the CRLF that ends the last header line.
    return text.substr(0, text.find("\r\n\r\n") + 2);
}

TEST(SmtpMessage, PlainMessageHasTheHeadersAndTheBodyInCrlfLines)
{
    // Quotes inside the sender's name are escaped with a backslash. Title and body are plain
    // ASCII, so neither is encoded, and the body gets a closing CRLF that the item's text did not
    // have.
    const auto text =
        smtpMessageText({"Buy milk", "Two litres\nsemi-skimmed", "sam@work.example", "Robin \"R\" Doe"}, envelope);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "From: \"Robin \\\"R\\\" Doe\" <robin@home.example>\r\n"
              "To: <sam@work.example>\r\n"
              "Subject: Buy milk\r\n"
              "Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"
              "Message-ID: <42.abc@home.example>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "Two litres\r\nsemi-skimmed\r\n");
}

TEST(SmtpMessage, TitleWithLineBreaksCannotAddAHeader)
{
    const auto text = smtpMessageText({"Hi\r\nBcc: all@x.example", "", "sam@work.example", "Eve\nBcc: x@y"}, envelope);
    ASSERT_TRUE(text);
    // Searching for a bare \n before "Bcc" also catches the CRLF form, so this covers both the
    // title and the sender's name.
    EXPECT_EQ(headersOf(*text).find("\nBcc"), std::string::npos);
    // The title is not shortened: its line break survives inside the base64 text, where it cannot
    // end the header line.
    EXPECT_NE(text->find("Subject: =?UTF-8?B?" + base64("Hi\r\nBcc: all@x.example") + "?="), std::string::npos);
}

TEST(SmtpMessage, LongUtf8SubjectIsSplitIntoWholeCharacters)
{
    std::string subject;
    for (int i = 0; i < 40; ++i) {
        subject += "\xC3\xA9"; // é, two bytes each: 45 bytes would cut one in half
    }
    // The 80 bytes split into 44 and 36, that is 22 and 18 characters. The second encoded word
    // stands on a line that begins with a space, which marks it as a continuation of the same
    // header.
    const auto text = smtpMessageText({subject, "caf\xC3\xA9", "sam@work.example", ""}, envelope);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Subject: =?UTF-8?B?" + base64(subject.substr(0, 44)) + "?=\r\n =?UTF-8?B?"
                         + base64(subject.substr(44)) + "?=\r\n"),
              std::string::npos);
    // One character outside ASCII in the body is enough to switch the whole body from 7bit to
    // base64.
    EXPECT_NE(text->find("Content-Transfer-Encoding: base64\r\n\r\n" + base64("caf\xC3\xA9") + "\r\n"),
              std::string::npos);
}

TEST(SmtpMessage, UnusableAddressesMakeNoMessage)
{
    for (const std::string& bad : std::vector<std::string>{"",
                                                           "nobody",
                                                           "@x.example",
                                                           "a@",
                                                           "a b@x.example",
                                                           "a@x.example\r\nRCPT TO:<b@y>",
                                                           "Sam <a@x.example",
                                                           "Sam <a@x.example> more",
                                                           "Sam <a b@x.example>",
                                                           "Sam <>",
                                                           std::string(NoRecipientText)}) {
        // Each bad address is tried once as recipient and once as sender, with a good one on the
        // other side, so a refusal can only come from the bad one.
        EXPECT_FALSE(smtpMessageText({"s", "b", bad, ""}, envelope)) << bad;
        EXPECT_FALSE(smtpMessageText({"s", "b", "sam@work.example", ""}, {bad, 0, "1"})) << bad;
    }
}

TEST(SmtpMessage, AddressesWrittenWithANameKeepItInTheHeaderOnly)
{
    // The fields to and from hold whole header lines without their CRLF.
    struct Case
    {
        const char* recipient;
        const char* sender;
        const char* fromName;
        const char* to;
        const char* from;
    };
    // The name written with the sender's address is used only while the mail has no sender name:
    // "Robin" gives way to "Rob" in the last row. Blanks around an address are dropped, and an
    // escaped quote in a name comes out escaped once, not twice.
    for (const Case& c : {Case{"Sam Doe <sam@work.example>",
                               "robin@home.example",
                               "",
                               "To: \"Sam Doe\" <sam@work.example>",
                               "From: <robin@home.example>"},
                          Case{" <sam@work.example> ",
                               "\"Robin \\\"R\\\"\" <robin@home.example>",
                               "",
                               "To: <sam@work.example>",
                               "From: \"Robin \\\"R\\\"\" <robin@home.example>"},
                          Case{"sam@work.example",
                               "Robin <robin@home.example>",
                               "Rob",
                               "To: <sam@work.example>",
                               "From: \"Rob\" <robin@home.example>"}}) {
        const auto text = smtpMessageText({"s", "b", c.recipient, c.fromName}, {c.sender, 0, "1"});
        ASSERT_TRUE(text) << c.recipient << " / " << c.sender;
        // The breaks on both sides make this match a complete line, so extra text before or after
        // the address would fail.
        EXPECT_NE(text->find(std::string("\r\n") + c.to + "\r\n"), std::string::npos) << *text;
        EXPECT_TRUE(text->starts_with(std::string(c.from) + "\r\n")) << *text;
        EXPECT_NE(text->find("@home.example>\r\nTo:"), std::string::npos);
    }
    // The parsed address is bare, without name or brackets.
    EXPECT_EQ(parseMailAddress("Sam Doe <sam@work.example>")->address, "sam@work.example");
}

} // namespace
} // namespace quorvalen::mail
