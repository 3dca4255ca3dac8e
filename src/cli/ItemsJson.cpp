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
    for (std::size_t i = 0; i < rows.size() && out; ++i) {
        QJsonObject object = itemToJson(rows[i].item);
        // Group names are the program's own files' names: shown as the desktop shows them.
        object.insert(u"group"_s, QString::fromStdString(displayText(rows[i].group)));
        const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
        out << (i == 0 ? "\n" : ",\n");
        out.write(text.constData(), static_cast<std::streamsize>(text.size()));
    }
    out << "]\n";
    out.flush();
    return static_cast<bool>(out);
}

} // namespace quorvalen::cli
