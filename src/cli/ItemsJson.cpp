/*
 * Shows items from several groups as a JSON array or, for found items, as a table or a short
 * sentence. The found items are first turned into rows that borrow their group and item, and the
 * options then pick the form. JSON is converted one item at a time, and its failures are reported
 * through the state of the stream.
 */
#include "cli/ItemsJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/JsonExport.h"
#include "core/base/Text.h"

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

bool writeItemsJson(std::ostream& out, const std::vector<ItemRow>& rows)
{
    out << '[';
    // Stops at the first failed write instead of converting the remaining items for nothing.
    for (std::size_t i = 0; i < rows.size() && out; ++i) {
        QJsonObject object = itemToJson(rows[i].item);
        // Group names are the program's own files' names: shown as the desktop shows them.
        object.insert(u"group"_s, QString::fromStdString(displayText(rows[i].group)));
        const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
        // The separator goes before each item, so there is no comma after the last one.
        out << (i == 0 ? "\n" : ",\n");
        out.write(text.constData(), static_cast<std::streamsize>(text.size()));
    }
    out << "]\n";
    // Output still in the buffer may fail only when it is sent, so the state is read after the
    // flush.
    out.flush();
    return static_cast<bool>(out);
}

ExitCode writeFoundItems(Invocation& call, const std::vector<finders::FoundItem>& found, std::string_view nothingFound)
{
    std::vector<ItemRow> rows;
    rows.reserve(found.size());
    for (const finders::FoundItem& each : found) {
        // The row holds references into found, which must stay alive and unchanged until the
        // output is written.
        rows.push_back({each.group, each.item});
    }
    std::ostream& out = call.session.io().out;
    if (call.options.json) {
        // An empty list rather than a sentence, so that a script always reads JSON.
        if (!writeItemsJson(out, rows)) {
            return call.session.fail("The items could not be written.");
        }
        return ExitCode::Success;
    }
    if (rows.empty() && !nothingFound.empty()) {
        out << nothingFound << '\n';
        return ExitCode::Success;
    }
    writeItemTable(out, rows);
    return ExitCode::Success;
}

} // namespace quorvalen::cli
