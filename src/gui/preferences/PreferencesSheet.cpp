/*
 * Builds the preferences dialog around its pages and has them write their values to the settings.
 * Showing a tab activates its page; a change on a page comes back through changed() and
 * updateApply() to the Apply button. OK and Apply both go through writePages(), which writes the
 * visited pages in order. Since a page's write() can run events, m_writing blocks a second run and
 * Cancel, and a QPointer tells whether the sheet outlived the call.
 */
#include "gui/preferences/PreferencesSheet.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/preferences/PrefGeneralPage.h"
#include "gui/preferences/PrefNetworkPage.h"
#include "gui/preferences/PrefReminderPage.h"
#include "gui/preferences/PrefStickyPage.h"
#include "gui/preferences/PrefTrayPage.h"

namespace quorvalen::gui {

CPreferencesSheet::CPreferencesSheet(PreferencesContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Quorvalen - Preferences"));
    settings::CAppSettings& settings = m_context.settings;
    // This order has to match PrefPage, since page() uses the enum value as the index: Mail is 2,
    // the third entry.
    m_pages = {new CPrefGeneralPage(settings),
               new CPrefStickyPage(settings),
               new CPrefMailPage(settings, m_context.prompts, m_context.storePassword),
               new CPrefReminderPage(settings),
               new CPrefTrayPage(settings),
               new CPrefNetworkPage(settings, m_context.prompts, m_context.groupNames, m_context.networkStatus)};
    // Parented before the buttons, so that the keyboard starts in the pages.
    m_tabs = new QTabWidget(this);
    for (CPrefPage* page : m_pages) {
        m_tabs->addTab(page, page->windowTitle());
        connect(page, &CPrefPage::changed, this, &CPreferencesSheet::updateApply);
    }

    QDialogButtonBox::StandardButtons shown = QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply;
    if (m_context.help) {
        shown |= QDialogButtonBox::Help;
    }
    m_buttons = new QDialogButtonBox(shown, this); // parented first, or the dialog forgets its default button
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPreferencesSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CPreferencesSheet::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CPreferencesSheet::applyNow);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CPreferencesSheet::openHelp);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, &CPreferencesSheet::openHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &CPreferencesSheet::activatePage);
    // The first addTab() already made a page current, before the connect above, so that page is
    // activated by hand.
    activatePage(m_tabs->currentIndex());
    updateApply();
}

CPreferencesSheet::~CPreferencesSheet() = default;

CPrefPage& CPreferencesSheet::page(PrefPage which) const
{
    return *m_pages.at(static_cast<std::size_t>(which));
}

void CPreferencesSheet::activatePage(int index)
{
    if (auto* page = qobject_cast<CPrefPage*>(m_tabs->widget(index))) {
        page->activate();
    }
}

void CPreferencesSheet::updateApply()
{
    bool modified = false;
    for (const CPrefPage* page : m_pages) {
        modified = modified || page->modified();
    }
    // A page that refuses emits changed during the writes, and m_writing keeps that from enabling
    // Apply.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(modified && !m_writing);
}

void CPreferencesSheet::writePages()
{
    // A page may ask the user or wait for the keyring, which runs events: no second OK or Apply
    // meanwhile.
    m_writing = true;
    m_buttons->setEnabled(false);
    const QPointer<CPreferencesSheet> self(this);
    for (CPrefPage* page : m_pages) {
        // A page that was never shown holds no settings yet: an unvisited Tray page would store -1
        // for its three actions.
        if (page->visited()) {
            const bool stored = page->write();
            // The sheet was deleted during write(): from here no member, m_writing included, may
            // be touched.
            if (self.isNull()) {
                return;
            }
            page->setModified(!stored);
        }
    }
    m_writing = false;
    m_buttons->setEnabled(true);
    // Needed because setModified(false) emits nothing. It must follow the reset of m_writing, or
    // Apply would stay disabled after a refusal.
    updateApply();
}

void CPreferencesSheet::accept()
{
    if (m_writing) {
        return;
    }
    const QPointer<CPreferencesSheet> self(this);
    writePages();
    if (!self.isNull()) {
        QDialog::accept();
    }
}

// Escape and the window's close button also end up here, so the disabled buttons alone would not
// stop them.
void CPreferencesSheet::reject()
{
    // Not halfway through the writes.
    if (!m_writing) {
        QDialog::reject();
    }
}

void CPreferencesSheet::applyNow()
{
    if (!m_writing) {
        writePages();
    }
}

void CPreferencesSheet::openHelp()
{
    const auto* page = qobject_cast<const CPrefPage*>(m_tabs->currentWidget());
    if (page != nullptr && m_context.help) {
        m_context.help(page->helpTopic());
    }
}

} // namespace quorvalen::gui
