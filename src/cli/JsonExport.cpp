/*
 * Turns items and whole accounts into JSON. Each item becomes a complete JSON object, while the
 * account and its groups are written piecewise around their lists, so the full document is never
 * held in memory. Texts that JSON cannot carry exactly get a second member with their bytes in
 * Base64. The braces left open by one step are closed by fixed text in a later one, so those steps
 * must stay paired.
 */
#include "cli/JsonExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include "core/base/Text.h"

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// Stores a text so that its bytes can be recovered. For a title of the bytes "caf" and 0xE9,
// "title" gets the readable form and "titleBytes" gets "Y2Fm6Q==".
void putText(QJsonObject& object, const QString& key, std::string_view bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Valid UTF-8 alone is not enough: the text must also turn back into the same bytes, or the
    // Base64 member is added.
    if (isValidUtf8(bytes) && text.toStdString() == bytes) {
        object.insert(key, text);
        return;
    }
    object.insert(key, QString::fromStdString(displayText(bytes)));
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    object.insert(key + u"Bytes"_s, QString::fromLatin1(raw.toBase64()));
}

// The stored form of a time: the files keep its low 32 bits, unsigned.
qint64 storedTime(Time time)
{
    // The unsigned step drops the high bits and the sign, so -1 becomes 4294967295; the wider type
    // then keeps that value positive.
    return static_cast<qint64>(static_cast<std::uint32_t>(time));
}

QJsonObject fontToJson(const LogFont& font)
{
    QJsonObject object{
        {u"height"_s, font.height},
        {u"width"_s, font.width},
        {u"escapement"_s, font.escapement},
        {u"orientation"_s, font.orientation},
        {u"weight"_s, font.weight},
        {u"italic"_s, font.italic},
        {u"underline"_s, font.underline},
        {u"strikeOut"_s, font.strikeOut},
        {u"charSet"_s, font.charSet},
        {u"outPrecision"_s, font.outPrecision},
        {u"clipPrecision"_s, font.clipPrecision},
        {u"quality"_s, font.quality},
        {u"pitchAndFamily"_s, font.pitchAndFamily},
    };
    // The face name is stored bytes like any other text, so it may bring a "faceNameBytes" member
    // with it.
    putText(object, u"faceName"_s, font.face());
    return object;
}

QJsonObject reminderToJson(const model::CReminderSpec& reminder)
{
    return {
        {u"dueTime"_s, storedTime(reminder.dueTime)},
        {u"lead"_s, reminder.lead},
        {u"displayMessage"_s, reminder.displayMessage},
        {u"playSound"_s, reminder.playSound},
        {u"email"_s, reminder.email},
        {u"showNote"_s, reminder.showNote},
        {u"enabled"_s, reminder.enabled},
        {u"repeat"_s, reminder.repeat},
    };
}

// An object's text without its closing brace, so that a list can be written after its members.
QByteArray openObject(const QJsonObject& members)
{
    QByteArray text = QJsonDocument(members).toJson(QJsonDocument::Compact);
    // {"name":"Home"} becomes {"name":"Home" and the caller adds the list and the brace. The
    // members must not be empty, because the callers go on with a comma.
    text.chop(1);
    return text;
}

void write(std::ostream& out, const QByteArray& text)
{
    out.write(text.constData(), static_cast<std::streamsize>(text.size()));
}

} // namespace

QJsonObject itemToJson(const model::CToDoItem& item)
{
    const Rect& rect = item.noteRect;
    // QJsonObject sorts its members by key, so the order here does not set the order in the
    // output.
    QJsonObject object{
        {u"id"_s, static_cast<qint64>(item.id)},
        {u"created"_s, storedTime(item.created)},
        {u"priority"_s, item.priority},
        {u"inQuickList"_s, item.inQuickList},
        {u"noteShown"_s, item.noteShown},
        {u"noteRect"_s, QJsonArray{rect.left, rect.top, rect.right, rect.bottom}},
        {u"backgroundColour"_s, static_cast<qint64>(item.backgroundColour)},
        {u"textColour"_s, static_cast<qint64>(item.textColour)},
        {u"font"_s, fontToJson(item.noteFont)},
        {u"done"_s, item.done},
        {u"reminder"_s, reminderToJson(item.reminder)},
        {u"alwaysOnTop"_s, item.alwaysOnTop},
    };
    // Added after the list because each text may need one member or two.
    putText(object, u"title"_s, item.title);
    putText(object, u"message"_s, item.message);
    return object;
}

bool writeAccountJson(std::ostream& out,
                      std::string_view accountName,
                      const std::vector<const model::CToDoGroup*>& groups)
{
    QJsonObject account;
    putText(account, u"account"_s, accountName);
    write(out, openObject(account));
    out << R"(,"groups":[)";
    // Testing the stream in both loops ends a long export soon after a write fails.
    for (std::size_t g = 0; g < groups.size() && out; ++g) {
        QJsonObject group;
        putText(group, u"name"_s, groups[g]->name());
        out << (g == 0 ? "\n" : ",\n");
        write(out, openObject(group));
        out << R"(,"items":[)";
        const std::vector<model::CToDoItem>& items = groups[g]->items();
        for (std::size_t i = 0; i < items.size() && out; ++i) {
            out << (i == 0 ? "\n" : ",\n"); // one item a line: backups compare well with diff
            write(out, QJsonDocument(itemToJson(items[i])).toJson(QJsonDocument::Compact));
        }
        // Closes the item list and then the group object that openObject left open; the line after
        // the loop does the same for the group list and the account.
        out << "]}";
    }
    out << "]}\n";
    // Makes a failure on the last buffered part show in the result.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace quorvalen::cli
