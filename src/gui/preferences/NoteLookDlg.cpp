/*
 * Wraps one look page in a tabbed dialog with OK and Cancel; setLook() and look() pass straight
 * through to that page.
 */
#include "gui/preferences/NoteLookDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/dialogs/NoteLookPage.h"

namespace quorvalen::gui {

CNoteLookDlg::CNoteLookDlg(settings::CAppSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Note Colors and Font"));
    // Made without a parent because addTab() below hands it to the tab widget, which then owns it.
    m_page = new CNoteLookPage(settings);
    auto* tabs = new QTabWidget(this); // before the buttons: the keyboard starts in the page
    tabs->addTab(m_page, QStringLiteral("Note"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CNoteLookDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CNoteLookDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(m_buttons);
    m_page->activate();
}

void CNoteLookDlg::setLook(const model::NoteDefaults& look)
{
    m_page->setLook(look);
}

const model::NoteDefaults& CNoteLookDlg::look() const
{
    return m_page->look();
}

void CNoteLookDlg::accept()
{
    // Runs before the base class closes the dialog with the accepted result; Cancel goes to
    // reject() and skips this step.
    m_page->acceptChoice();
    QDialog::accept();
}

} // namespace quorvalen::gui
