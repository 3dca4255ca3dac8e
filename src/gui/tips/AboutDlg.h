#pragma once

#include <QDialog>

class QLabel;
class QTabWidget;

namespace quorvalen::gui {

// The About box: the program's picture, the version this build was made as, a few words about
// the program and the licences of the libraries it uses.
class CAboutDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    [[nodiscard]] QString versionText() const;
    [[nodiscard]] QString licencesText() const;
    [[nodiscard]] QTabWidget* tabs() const { return m_tabs; }

private:
    QWidget* makeAboutPage();
    QWidget* makeLicencesPage();

    QLabel* m_version = nullptr;
    QTabWidget* m_tabs = nullptr;
    QString m_licences;
};

} // namespace quorvalen::gui
