#pragma once

#include <string>

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace quorvalen::gui {

// Browses the file system's folders for an account folder to import; the status line and OK follow
// the selected folder.
class CImportFolderDlg final : public QDialog
{
    Q_OBJECT

public:
    // Starts at the data folder, whose own accounts need no import.
    explicit CImportFolderDlg(std::string dataFolder, QWidget* parent = nullptr);
    ~CImportFolderDlg() override;

    // The selected folder (after Accepted).
    [[nodiscard]] std::string selectedFolder() const;
    // Selects a folder as if the user had clicked it (tests, and the starting folder).
    void selectFolder(const std::string& folder);
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool okEnabled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateStatus();
    void keepSelectionInView();

    std::string m_dataFolder;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_followSelection = false;
};

} // namespace quorvalen::gui
