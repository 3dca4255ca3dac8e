#include "cli/JsonExport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "core/base/Text.h"

namespace quorvalen::cli {

namespace {

// Output is collected in a buffer and handed to the stream in pieces of about this size.
constexpr std::size_t FlushBytes = 1 << 16;

// Bytes that stop a plain copy: those JSON escapes, and those beyond ASCII, whose text must be
// checked to be UTF-8 first.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (std::size_t c = 0; c < special.size(); ++c) {
        special[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    }
    return special;
}();

bool isSpecial(char c)
{
    return SpecialBytes[static_cast<unsigned char>(c)];
}

bool isAscii(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Escapes valid UTF-8 the way Qt's JSON writer does: quote, backslash and the control characters
// below 0x20 (short forms where JSON has them, else \u00xx in lower case); everything else as is.
void appendEscaped(std::string& out, std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // start of the run not yet copied
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!isSpecial(utf8[i]) || c >= 0x80) {
            continue;
        }
        out.append(utf8.substr(plain, i - plain));
        plain = i + 1;
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += Hex[c >> 4U];
            out += Hex[c & 0xFU];
        }
    }
    out.append(utf8.substr(plain));
    out += '"';
}

// A text as a JSON string: what Qt writes for the same text read into a QString from UTF-8.
// ASCII, which most texts are, needs no decoding.
void appendString(std::string& out, std::string_view text)
{
    if (isAscii(text)) {
        appendEscaped(out, text);
        return;
    }
    const QByteArray utf8 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
    appendEscaped(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Members are written with their opening, '"name":', as one piece.
void appendInteger(std::string& out, std::string_view member, std::int64_t value)
{
    out += member;
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
    out += ',';
}

void appendBool(std::string& out, std::string_view member, bool value)
{
    out += member;
    out += value ? "true," : "false,";
}

// A stored text: as it is when it survives UTF-8 unchanged, else readable with its exact bytes in
// the companion member "<name>Bytes" (which sorts right after it).
void appendText(std::string& out, std::string_view member, std::string_view bytes)
{
    out += member;
    if (std::none_of(bytes.begin(), bytes.end(), isSpecial)) {
        out += '"';
        out += bytes;
        out += "\",";
        return;
    }
    if (isAscii(bytes)) {
        appendEscaped(out, bytes);
        out += ',';
        return;
    }
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (isValidUtf8(bytes) && text.toStdString() == bytes) {
        appendEscaped(out, bytes);
        out += ',';
        return;
    }
    appendString(out, displayText(bytes));
    out += ',';
    out.append(member.substr(0, member.size() - 2)); // '"name' without '":'
    out += R"(Bytes":)";
    const QByteArray raw = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    out += '"';
    out.append(raw.constData(), static_cast<std::size_t>(raw.size()));
    out += "\",";
}

// Ends an object whose last member left a comma behind.
void closeObject(std::string& out)
{
    out.back() = '}';
    out += ',';
}

// The stored form of a time: the files keep its low 32 bits, unsigned.
std::int64_t storedTime(Time time)
{
    return static_cast<std::uint32_t>(time);
}

void appendFont(std::string& out, const LogFont& font)
{
    out += R"("font":)";
    out += '{';
    appendInteger(out, R"("charSet":)", font.charSet);
    appendInteger(out, R"("clipPrecision":)", font.clipPrecision);
    appendInteger(out, R"("escapement":)", font.escapement);
    appendText(out, R"("faceName":)", font.face());
    appendInteger(out, R"("height":)", font.height);
    appendInteger(out, R"("italic":)", font.italic);
    appendInteger(out, R"("orientation":)", font.orientation);
    appendInteger(out, R"("outPrecision":)", font.outPrecision);
    appendInteger(out, R"("pitchAndFamily":)", font.pitchAndFamily);
    appendInteger(out, R"("quality":)", font.quality);
    appendInteger(out, R"("strikeOut":)", font.strikeOut);
    appendInteger(out, R"("underline":)", font.underline);
    appendInteger(out, R"("weight":)", font.weight);
    appendInteger(out, R"("width":)", font.width);
    closeObject(out);
}

void appendReminder(std::string& out, const model::CReminderSpec& reminder)
{
    out += R"("reminder":)";
    out += '{';
    appendBool(out, R"("displayMessage":)", reminder.displayMessage);
    appendInteger(out, R"("dueTime":)", storedTime(reminder.dueTime));
    appendBool(out, R"("email":)", reminder.email);
    appendBool(out, R"("enabled":)", reminder.enabled);
    appendInteger(out, R"("lead":)", reminder.lead);
    appendBool(out, R"("playSound":)", reminder.playSound);
    appendInteger(out, R"("repeat":)", reminder.repeat);
    appendBool(out, R"("showNote":)", reminder.showNote);
    closeObject(out);
}

void flushIfFull(std::ostream& stream, std::string& buffer)
{
    if (buffer.size() >= FlushBytes) {
        stream.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }
}

} // namespace

void appendItemJson(std::string& out, const model::CToDoItem& item, std::optional<std::string_view> groupName)
{
    out += '{';
    appendBool(out, R"("alwaysOnTop":)", item.alwaysOnTop);
    appendInteger(out, R"("backgroundColour":)", item.backgroundColour);
    appendInteger(out, R"("created":)", storedTime(item.created));
    appendBool(out, R"("done":)", item.done);
    appendFont(out, item.noteFont);
    if (groupName) {
        out += R"("group":)";
        appendString(out, displayText(*groupName));
        out += ',';
    }
    appendInteger(out, R"("id":)", item.id);
    appendBool(out, R"("inQuickList":)", item.inQuickList);
    appendText(out, R"("message":)", item.message);
    const Rect& rect = item.noteRect;
    out += R"("noteRect":)";
    out += '[';
    for (const std::int32_t side : {rect.left, rect.top, rect.right, rect.bottom}) {
        std::array<char, 12> digits{};
        const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), side);
        out.append(digits.data(), end);
        out += ',';
    }
    out.back() = ']';
    out += ',';
    appendBool(out, R"("noteShown":)", item.noteShown);
    appendInteger(out, R"("priority":)", item.priority);
    appendReminder(out, item.reminder);
    appendInteger(out, R"("textColour":)", item.textColour);
    appendText(out, R"("title":)", item.title);
    out.back() = '}';
}

bool writeAccountJson(std::ostream& out,
                      std::string_view accountName,
                      const std::vector<const model::CToDoGroup*>& groups)
{
    std::string buffer;
    buffer.reserve(FlushBytes + 4096);
    buffer += '{';
    appendText(buffer, R"("account":)", accountName);
    buffer += R"("groups":[)";
    for (std::size_t g = 0; g < groups.size() && out; ++g) {
        buffer += g == 0 ? "\n{" : ",\n{";
        appendText(buffer, R"("name":)", groups[g]->name());
        buffer += R"("items":[)";
        const std::vector<model::CToDoItem>& items = groups[g]->items();
        for (std::size_t i = 0; i < items.size() && out; ++i) {
            buffer += i == 0 ? "\n" : ",\n"; // one item a line: backups compare well with diff
            appendItemJson(buffer, items[i]);
            flushIfFull(out, buffer);
        }
        buffer += "]}";
    }
    buffer += "]}\n";
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.flush();
    return static_cast<bool>(out);
}

} // namespace quorvalen::cli
