#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWizard>

#include "core/ical/VTodo.h"

class QComboBox;
class QTreeWidget;

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

// Lists the tasks of a chosen .ics file and adds the selected ones to a group of the open account.
class CIcalImportWizard final : public QWizard
{
    Q_OBJECT

public:
    // Gives the file to read, or an empty text when the user cancelled.
    using FileChooser = std::function<QString()>;

    // The group list starts at the selected group (the first group when it is empty).
    CIcalImportWizard(model::CToDoAccount& account,
                      model::UserPrompts& prompts,
                      const std::string& selectedGroup,
                      QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Lists the file's tasks in place of those listed before; a file that cannot be read is
    // reported and leaves the list empty.
    void loadFile(const QString& path);
    // Adds the selected rows' tasks to the group of the combo box and takes their rows away.
    void beginImport();

private:
    void chooseFile();

    model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    FileChooser m_chooseFile;
    std::vector<ical::VTodo> m_todos;              // a row's data is its index here
    std::vector<std::size_t> m_localTimeFallbacks; // indices in m_todos
    QTreeWidget* m_list = nullptr;
    QComboBox* m_groups = nullptr;
};

} // namespace quorvalen::gui
