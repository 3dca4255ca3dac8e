#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWizard>

#include "core/base/Clock.h"
#include "core/model/ToDoItem.h"

class QTreeWidget;

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

// Lists every item of the open account and writes the selected ones to a chosen .ics file.
class CIcalExportWizard final : public QWizard
{
    Q_OBJECT

public:
    // Gives the file to write, or an empty text when the user cancelled.
    using FileChooser = std::function<QString()>;

    CIcalExportWizard(const model::CToDoAccount& account,
                      model::UserPrompts& prompts,
                      const Clock& clock,
                      QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Writes the selected rows' items to a file the user chooses and says how it went.
    void beginExport();

private:
    struct Row
    {
        std::string group;
        model::CToDoItem item;
    };

    [[nodiscard]] bool write(const QString& path, const std::vector<const Row*>& rows) const;

    const model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    const Clock& m_clock;
    FileChooser m_chooseFile;
    std::vector<Row> m_rows; // a list row's data is its index here
    QTreeWidget* m_list = nullptr;
};

} // namespace quorvalen::gui
