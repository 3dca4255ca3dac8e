/*
 * Turns the bytes of a JSON file into a plan of groups and items, or into one message naming the
 * place of the first problem. Control runs from readImport through readGroup and readItem down to
 * the font, reminder and rectangle, and the place grows on the way, as in
 * "groups[1].items[0].font". All levels share one error string, the plan's own, which stays empty
 * while all is well. Once it is set, reads through a FieldReader do nothing, the loops stop, and
 * readImport drops the groups gathered so far.
 */
#include "cli/JsonImport.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include "core/base/LogFont.h"
#include "core/model/NameRules.h"

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// This is 4294967295, the largest unsigned 32-bit number of seconds; a time of 4294967296 refuses
// the file.
constexpr qint64 LatestStoredTime = std::numeric_limits<std::uint32_t>::max();

// Reads the fields of one JSON object into a record, remembering the first problem with the place
// where it was found ("groups[1].items[0].priority").
class FieldReader
{
public:
    // Keeps references to the object and the error, so both must outlive the reader.
    FieldReader(const QJsonObject& object, QString where, std::string& error)
        : m_object(object)
        , m_where(std::move(where))
        , m_error(error)
    {}

    [[nodiscard]] bool ok() const { return m_error.empty(); }
    [[nodiscard]] QString place(const QString& key) const { return m_where.isEmpty() ? key : m_where + u'.' + key; }
    void fail(const QString& key, std::string_view problem)
    {
        if (ok()) {
            m_error = place(key).toStdString() + ": " + std::string(problem);
        }
    }

    // A missing key leaves the field as it is, but a JSON null counts as a present value of the
    // wrong type and is refused.
    void readBool(const QString& key, bool& field)
    {
        if (const std::optional<QJsonValue> value = member(key)) {
            if (!value->isBool()) {
                return fail(key, "must be true or false.");
            }
            field = value->toBool();
        }
    }

    // The range must fit T, since the cast relies on the check in integerIn. After a refusal
    // value_or puts back the field's own value.
    template <typename T>
    void readInteger(const QString& key, T& field, qint64 lowest, qint64 highest)
    {
        if (const std::optional<QJsonValue> value = member(key)) {
            field = static_cast<T>(integerIn(key, *value, lowest, highest).value_or(field));
        }
    }

    // The type of the field sets the range: a std::uint8_t takes 0 to 255, so 256 is refused
    // rather than wrapped to 0.
    template <typename T>
    void readInteger(const QString& key, T& field)
    {
        readInteger(key, field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    void readTime(const QString& key, Time& field) { readInteger(key, field, 0, LatestStoredTime); }

    // A text, or its exact bytes from the companion field when that is there.
    void readText(const QString& key, std::string& field)
    {
        // When the companion is there, the plain text is not looked at, not even for its type.
        if (const std::optional<QJsonValue> bytes = member(key + u"Bytes"_s)) {
            // Non-Latin-1 characters become '?', which the strict decoding refuses.
            const QByteArray::FromBase64Result decoded =
                QByteArray::fromBase64Encoding(bytes->toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // A value that is not a string gives an empty text from toString, which decodes
            // without error, so the type needs its own test.
            if (!bytes->isString() || !decoded) {
                return fail(key + u"Bytes"_s, "must be base64 text.");
            }
            field = decoded.decoded.toStdString();
        } else if (const std::optional<QJsonValue> text = member(key)) {
            if (!text->isString()) {
                return fail(key, "must be text.");
            }
            field = text->toString().toStdString();
        }
    }

    std::optional<QJsonObject> readObject(const QString& key)
    {
        const std::optional<QJsonValue> value = member(key);
        if (value && !value->isObject()) {
            fail(key, "must be an object.");
        }
        return value && value->isObject() ? std::optional(value->toObject()) : std::nullopt;
    }

    std::optional<QJsonArray> readArray(const QString& key)
    {
        const std::optional<QJsonValue> value = member(key);
        if (value && !value->isArray()) {
            fail(key, "must be a list.");
        }
        return value && value->isArray() ? std::optional(value->toArray()) : std::nullopt;
    }

    std::optional<qint64> integerIn(const QString& key, const QJsonValue& value, qint64 lowest, qint64 highest)
    {
        // Numbers are read as doubles: 7.0 passes as 7, 2.5 fails the trunc test, and a text gives
        // 0 here, so isDouble has to refuse it.
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || number < static_cast<double>(lowest)
            || number > static_cast<double>(highest)) {
            fail(key, "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) + ".");
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }

private:
    // Answers nothing once a problem is recorded, which turns later reads into no-ops and lets
    // callers list their fields without checking between them.
    [[nodiscard]] std::optional<QJsonValue> member(const QString& key) const
    {
        const auto it = m_object.constFind(key);
        return ok() && it != m_object.constEnd() ? std::optional(it.value()) : std::nullopt;
    }

    const QJsonObject& m_object;
    QString m_where;
    std::string& m_error;
};

// Fields absent from the object keep what font held on entry. The style flags are numbers from 0
// to 255 and not booleans, so "italic": true is refused.
void readFont(const QJsonObject& object, const QString& where, LogFont& font, std::string& error)
{
    FieldReader fields(object, where, error);
    fields.readInteger(u"height"_s, font.height);
    fields.readInteger(u"width"_s, font.width);
    fields.readInteger(u"escapement"_s, font.escapement);
    fields.readInteger(u"orientation"_s, font.orientation);
    fields.readInteger(u"weight"_s, font.weight);
    fields.readInteger(u"italic"_s, font.italic);
    fields.readInteger(u"underline"_s, font.underline);
    fields.readInteger(u"strikeOut"_s, font.strikeOut);
    fields.readInteger(u"charSet"_s, font.charSet);
    fields.readInteger(u"outPrecision"_s, font.outPrecision);
    fields.readInteger(u"clipPrecision"_s, font.clipPrecision);
    fields.readInteger(u"quality"_s, font.quality);
    fields.readInteger(u"pitchAndFamily"_s, font.pitchAndFamily);
    // Starts from the present face, so that a missing faceName puts the same name back.
    std::string face = font.face();
    fields.readText(u"faceName"_s, face);
    // The field holds 31 bytes and a terminating zero; anything else would be cut silently.
    if (face.size() >= LogFont::FaceSize || face.find('\0') != std::string::npos) {
        fields.fail(u"faceName"_s, "must be at most 31 bytes without a zero byte.");
    }
    // Runs after a refusal too; a name cut here goes no further, because readImport then drops the
    // groups.
    font.setFace(face);
}

void readReminder(const QJsonObject& object, const QString& where, model::CReminderSpec& reminder, std::string& error)
{
    FieldReader fields(object, where, error);
    fields.readTime(u"dueTime"_s, reminder.dueTime);
    fields.readInteger(u"lead"_s, reminder.lead);
    fields.readBool(u"displayMessage"_s, reminder.displayMessage);
    fields.readBool(u"playSound"_s, reminder.playSound);
    fields.readBool(u"email"_s, reminder.email);
    fields.readBool(u"showNote"_s, reminder.showNote);
    fields.readBool(u"enabled"_s, reminder.enabled);
    fields.readInteger(u"repeat"_s, reminder.repeat);
}

void readRect(FieldReader& fields, Rect& rect)
{
    const std::optional<QJsonArray> values = fields.readArray(u"noteRect"_s);
    if (!values) {
        return;
    }
    if (values->size() != 4) {
        return fields.fail(u"noteRect"_s, "must be a list of four numbers: left, top, right, bottom.");
    }
    // The order matches the list: [10, 20, 110, 70] gives left 10, top 20, right 110 and bottom
    // 70.
    std::int32_t* sides[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    constexpr qint64 lowest = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 highest = std::numeric_limits<std::int32_t>::max();
    for (qsizetype i = 0; i < 4 && fields.ok(); ++i) {
        if (const auto side = fields.integerIn(u"noteRect"_s, values->at(i), lowest, highest)) {
            *sides[i] = static_cast<std::int32_t>(*side);
        }
    }
}

// The item arrives as a copy of freshItem, so missing fields already hold their defaults and
// freshItem stays unchanged for the next item.
model::CToDoItem readItem(const QJsonObject& object, const QString& where, model::CToDoItem item, std::string& error)
{
    FieldReader fields(object, where, error);
    std::uint32_t id = 0; // checked, but the group hands out a new one
    fields.readInteger(u"id"_s, id);
    fields.readTime(u"created"_s, item.created);
    fields.readInteger(u"priority"_s, item.priority);
    fields.readText(u"title"_s, item.title);
    fields.readText(u"message"_s, item.message);
    fields.readBool(u"inQuickList"_s, item.inQuickList);
    fields.readBool(u"noteShown"_s, item.noteShown);
    readRect(fields, item.noteRect);
    fields.readInteger(u"backgroundColour"_s, item.backgroundColour);
    fields.readInteger(u"textColour"_s, item.textColour);
    // The nested reader writes to the same error, so after a bad font the reads further down do
    // nothing.
    if (const std::optional<QJsonObject> font = fields.readObject(u"font"_s)) {
        readFont(*font, fields.place(u"font"_s), item.noteFont, error);
    }
    fields.readBool(u"done"_s, item.done);
    if (const std::optional<QJsonObject> reminder = fields.readObject(u"reminder"_s)) {
        readReminder(*reminder, fields.place(u"reminder"_s), item.reminder, error);
    }
    fields.readBool(u"alwaysOnTop"_s, item.alwaysOnTop);
    // Clears an id that freshItem may have brought along; the file's id never reached the item.
    item.id = 0;
    return item;
}

// Called only while error is empty, so setting it directly does not cover an earlier problem.
ImportedGroup
readGroup(const QJsonValue& value, const QString& where, const model::CToDoItem& freshItem, std::string& error)
{
    ImportedGroup group;
    if (!value.isObject()) {
        error = where.toStdString() + ": must be an object with a name and items.";
        return group;
    }
    const QJsonObject object = value.toObject();
    FieldReader fields(object, where, error);
    fields.readText(u"name"_s, group.name);
    // The name is tested even when its key is missing, as group.name is then empty; a problem met
    // while reading it takes precedence.
    if (const std::optional<std::string> problem = model::nameProblem(group.name); problem && fields.ok()) {
        fields.fail(u"name"_s, *problem);
    }
    // A missing list gives an empty group; a value of the wrong type does too, but with the error
    // set.
    const QJsonArray items = fields.readArray(u"items"_s).value_or(QJsonArray{});
    group.items.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype i = 0; i < items.size() && fields.ok(); ++i) {
        const QString place = fields.place(u"items[%1]"_s.arg(i));
        if (!items.at(i).isObject()) {
            error = place.toStdString() + ": must be an object.";
            break;
        }
        group.items.push_back(readItem(items.at(i).toObject(), place, freshItem, error));
    }
    return group;
}

ImportPlan refused(std::string error)
{
    ImportPlan plan;
    plan.error = std::move(error);
    return plan;
}

} // namespace

// The syntax is checked first, then the outer shape, then the groups in file order. Other
// top-level keys, such as the account name, are ignored, and two groups with the same name pass
// here.
ImportPlan readImport(const QByteArray& json, const model::CToDoItem& freshItem)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return refused("not valid JSON (" + parseError.errorString().toStdString() + " at byte "
                       + std::to_string(parseError.offset) + ").");
    }
    if (!document.isObject()) {
        return refused("the file must hold one object with a \"groups\" list.");
    }
    // A missing key gives an undefined value, which isArray refuses like any other wrong type.
    const QJsonValue groups = document.object().value(u"groups"_s);
    if (!groups.isArray()) {
        return refused("groups: must be a list of groups.");
    }
    ImportPlan plan;
    const QJsonArray groupArray = groups.toArray();
    for (qsizetype i = 0; i < groupArray.size() && plan.ok(); ++i) {
        plan.groups.push_back(readGroup(groupArray.at(i), u"groups[%1]"_s.arg(i), freshItem, plan.error));
    }
    if (!plan.ok()) {
        // Also removes the half-read group that was pushed along with the error.
        plan.groups.clear();
    }
    return plan;
}

} // namespace quorvalen::cli
