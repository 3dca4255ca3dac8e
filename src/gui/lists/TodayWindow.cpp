/*
 * Searches the account for the items due today and shows them in one window, made only once there
 * is something to put in it. run() and accountOpened() both get their rows from refill(), but only
 * run() tells the user when nothing is due. When the account closes, the window's place and shown
 * state go to the settings, where the next opening reads them.
 */
#include "gui/lists/TodayWindow.h"

#include <string>

#include "core/finders/DueItems.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "gui/lists/ItemListDlg.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

TodayWindow::TodayWindow(model::CToDoAccount& account,
                         settings::CAppSettings& settings,
                         model::UserPrompts& prompts,
                         const Clock& clock,
                         ItemListMenu& menu,
                         QWidget* owner)
    : m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_clock(clock)
    , m_menu(menu)
    , m_owner(owner)
{
    m_account.addListener(*this);
}

TodayWindow::~TodayWindow()
{
    // Unsubscribed first, so the account cannot call into a half-destroyed object. The pointer is
    // null if the window was never made or its owner has already deleted it, and deleting null
    // does nothing.
    m_account.removeListener(*this);
    delete m_window.data();
}

CItemListDlg* TodayWindow::window() const
{
    return m_window.data();
}

CItemListDlg& TodayWindow::ensureWindow()
{
    if (m_window) {
        return *m_window;
    }
    m_window = new CItemListDlg(u"Quorvalen - Things To Do Today"_s, m_account, m_prompts, m_clock, m_menu, m_owner);
    if (const auto stored = m_settings.loadWindowPlacement(std::string(settings::TodayWindowPlacement))) {
        m_window->setInitialGeometry(stored->rect);
    }
    CItemListCtrl& list = m_window->list();
    // Applied before the signal is connected, so that restoring the stored column is not written
    // back as a change.
    list.sortBy(m_settings.get<settings::Setting::TodaySortCol>());
    connect(&list, &CItemListCtrl::sortColumnChanged, this, [this](int column) {
        m_settings.set<settings::Setting::TodaySortCol>(column);
    });
    return *m_window;
}

bool TodayWindow::refill()
{
    // Emptied before the search, so an existing window keeps no old rows when nothing is due any
    // more.
    if (m_window) {
        m_window->clear();
    }
    const std::vector<finders::FoundItem> due = finders::thingsToDoToday(m_account, m_clock.now());
    if (due.empty()) {
        return false;
    }
    ensureWindow().fill(due);
    return true;
}

void TodayWindow::run()
{
    if (!m_account.isOpen()) {
        return;
    }
    if (!refill()) {
        m_prompts.inform(std::string(finders::NothingDueToday), model::MessageIcon::Information);
        if (m_window) {
            m_window->showWindow(false);
        }
        return;
    }
    m_window->showWindow(true);
}

void TodayWindow::accountOpened(const model::CToDoAccount& /*account*/)
{
    const auto stored = m_settings.loadWindowPlacement(std::string(settings::TodayWindowPlacement));
    // Brought back silently: a message at every start would be in the way.
    if (stored && stored->show == settings::show::Shown && refill()) {
        m_window->showWindow(true);
    }
}

void TodayWindow::accountClosing(const model::CToDoAccount& /*account*/)
{
    if (!m_window) {
        return;
    }
    // Read before showWindow(false), which clears the shown flag; afterwards the window would be
    // stored as hidden every time. A window never shown has no rectangle, and the placement stored
    // earlier is then left alone.
    const ListWindowPlacement placement = m_window->placement();
    if (placement.rect) {
        m_settings.saveWindowPlacement(std::string(settings::TodayWindowPlacement),
                                       *placement.rect,
                                       placement.shown ? settings::show::Shown : settings::show::Hide);
    }
    m_window->showWindow(false);
    // Its rows belong to the account that closes.
    m_window->clear();
}

} // namespace quorvalen::gui
