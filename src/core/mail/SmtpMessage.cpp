/*
 * Turns a MailMessage and an SmtpEnvelope into the full text of an internet mail, headers and
 * body, with CRLF line ends. smtpMessageText parses both addresses first and gives nothing when
 * one is unusable. Subject and names outside printable ASCII, or too long, are put into base64
 * encoded words. The body goes out as it is when it is ASCII with short lines, otherwise as
 * base64. The helpers keep no state between calls.
 */
#include "core/mail/SmtpMessage.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/mail/MailText.h"

namespace quorvalen::mail {

namespace {

constexpr std::size_t MaxEncodedBytes = 45; // 60 base64 characters: one encoded word of at most 75
constexpr std::size_t MaxPlainLine = 900;   // below the 998 characters a line may have, header name included

// In UTF-8 the second and later bytes of a character have 10 as their top two bits.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// Encoded words of whole UTF-8 characters, folded onto continuation lines.
std::string encodedWords(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), MaxEncodedBytes);
        // Moves the cut back to the start of a character. With 44 ASCII letters before a two-byte
        // "é", byte 45 is a continuation, so the piece ends at 44. Stopping at 1 makes sure that
        // malformed text still gets shorter in each round.
        while (size < text.size() && size > 1 && isContinuation(text[size])) {
            --size;
        }
        if (!out.empty()) {
            out += "\r\n ";
        }
        out += "=?UTF-8?B?" + base64(text.substr(0, size)) + "?=";
        text.remove_prefix(size);
    }
    return out;
}

// A line break is not printable, so a subject that has one is encoded and cannot start a header
// line of its own.
std::string headerText(std::string_view text)
{
    if (isPrintableAscii(text) && text.size() <= MaxPlainLine) {
        return std::string(text);
    }
    return encodedWords(text);
}

std::string displayName(std::string_view name)
{
    if (!isPrintableAscii(name) || name.size() > MaxPlainLine) {
        return encodedWords(name);
    }
    // Quote and backslash get a backslash in front, which parseMailAddress takes away again.
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// A body that may travel as it is: ASCII without NUL and no line longer than a line may be.
bool isSevenBit(std::string_view body)
{
    std::size_t lineLength = 0;
    for (const char c : body) {
        if (c == '\0' || static_cast<unsigned char>(c) > 0x7FU) {
            return false;
        }
        // The carriage return counts as part of the line: 899 characters and a CR pass, 900 and a
        // CR do not.
        lineLength = c == '\n' ? 0 : lineLength + 1;
        if (lineLength > MaxPlainLine) {
            return false;
        }
    }
    return true;
}

std::string base64Lines(std::string_view bytes)
{
    const std::string encoded = base64(bytes);
    std::string out;
    // 76 is a multiple of 4, so no group of base64 characters is split between lines. An empty
    // text gives no line at all.
    for (std::size_t at = 0; at < encoded.size(); at += 76) {
        out += encoded.substr(at, 76) + "\r\n";
    }
    return out;
}

// Days since 1970-01-01 to year, month and day (proleptic Gregorian calendar).
std::array<std::int64_t, 3> civilFromDays(std::int64_t days)
{
    // Counts from 1 March of year 0, so that a leap day is the last day of its year. Day 0 becomes
    // 719468: era 4, year 369 of the era, day 306 of the year, shifted month 10, which gives 1
    // January 1970.
    days += 719468;
    // Division rounds towards zero; the subtraction makes it round down for negative days.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the year that began the March before, hence the added 1.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

// Wants something on both sides of the last "@" and refuses the characters that have a meaning in
// address headers, so the address can be put between angle brackets unchanged.
bool isSafeAddress(std::string_view address)
{
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() || !isPrintableAscii(address)) {
        return false;
    }
    return address.find_first_of(" <>()[],;:\\\"") == std::string_view::npos;
}

std::optional<MailAddress> parseMailAddress(std::string_view text)
{
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // Without a closing ">" the whole text has to be a bare address. An empty text ends here too
    // and is refused for lacking an "@".
    if (text.empty() || text.back() != '>') {
        if (!isSafeAddress(text)) {
            return std::nullopt;
        }
        return MailAddress{{}, std::string(text)};
    }
    const std::size_t open = text.rfind('<');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    // The 2 stands for the two angle brackets.
    const std::string_view address = text.substr(open + 1, text.size() - open - 2);
    std::string_view name = text.substr(0, open);
    while (!name.empty() && blank(name.back())) {
        name.remove_suffix(1);
    }
    // A name with a line break is a pasted header, not a name.
    const bool control = std::any_of(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20U || c == '\x7F'; });
    if (!isSafeAddress(address) || control) {
        return std::nullopt;
    }
    std::string plainName;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        for (std::size_t i = 1; i + 1 < name.size(); ++i) {
            // A backslash gives way to the character after it, unless only the closing quote
            // follows; then it is kept.
            if (name[i] == '\\' && i + 2 < name.size()) {
                ++i;
            }
            plainName += name[i];
        }
    } else {
        plainName = name;
    }
    return MailAddress{plainName, std::string(address)};
}

std::string rfc5322Date(Time time)
{
    // Starts with Thursday because day 0, 1 January 1970, was one. Fixed names keep the date
    // English in every locale.
    static constexpr std::array<const char*, 7> weekdays = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds down before 1970 as well: time -1 gives day -1 and second 86399, which is Wed, 31 Dec
    // 1969 23:59:59.
    const std::int64_t days = (time >= 0 ? time : time - 86399) / 86400;
    const std::int64_t seconds = time - days * 86400;
    const auto [year, month, day] = civilFromDays(days);
    const auto weekday = static_cast<std::size_t>(((days % 7) + 7) % 7);
    std::array<char, 128> text{};
    std::snprintf(text.data(),
                  text.size(),
                  "%s, %02lld %s %04lld %02lld:%02lld:%02lld +0000",
                  weekdays[weekday],
                  static_cast<long long>(day),
                  months[static_cast<std::size_t>(month - 1)],
                  static_cast<long long>(year),
                  static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text.data();
}

std::optional<std::string> smtpMessageText(const MailMessage& message, const SmtpEnvelope& envelope)
{
    const std::optional<MailAddress> recipient = parseMailAddress(message.recipient);
    const std::optional<MailAddress> sender = parseMailAddress(envelope.sender);
    if (!recipient || !sender) {
        return std::nullopt;
    }
    // The "@" is certain to be found, as parseMailAddress accepts no address without one.
    const std::string domain = sender->address.substr(sender->address.rfind('@') + 1);
    const std::string& fromName = message.fromName.empty() ? sender->name : message.fromName;
    std::string text;
    text += "From: ";
    if (!fromName.empty()) {
        text += displayName(fromName) + " ";
    }
    text += "<" + sender->address + ">\r\n";
    text += "To: ";
    if (!recipient->name.empty()) {
        text += displayName(recipient->name) + " ";
    }
    text += "<" + recipient->address + ">\r\n";
    text += "Subject: " + headerText(message.subject) + "\r\n";
    text += "Date: " + rfc5322Date(envelope.date) + "\r\n";
    std::string uniqueId = envelope.uniqueId;
    // Takes out what would break the angle brackets or the single "@" of the Message-ID.
    std::erase_if(uniqueId, [](char c) {
        return !isPrintableAscii(std::string_view(&c, 1)) || c == '<' || c == '>' || c == '@' || c == ' ';
    });
    text += "Message-ID: <" + uniqueId + "@" + domain + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    // Must come before isSevenBit, which measures lines up to the line feed: a body with lone
    // carriage returns would look like one long line.
    const std::string body = withCrlf(message.body);
    if (isSevenBit(body)) {
        text += "Content-Transfer-Encoding: 7bit\r\n\r\n" + body;
        // Closes an unfinished last line; base64Lines ends its lines itself.
        if (!body.empty() && !body.ends_with("\r\n")) {
            text += "\r\n";
        }
    } else {
        text += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(body);
    }
    return text;
}

} // namespace quorvalen::mail
