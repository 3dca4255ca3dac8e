/*
 * Shows a calendar day's items in one list window that is kept between calls. The first call to
 * show() creates it; later calls replace its title and rows and show it again.
 */
#include "gui/app/DayDetailsWindow.h"

#include "core/base/LocalTime.h"
#include "core/views/TimeFormat.h"
#include "gui/common/QtConvert.h"
#include "gui/lists/ItemListDlg.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int Midday = 12; // a day's date is read at noon, which every day has whatever its clock change
}

DayDetailsWindow::DayDetailsWindow(
    model::CToDoAccount& account, model::UserPrompts& prompts, const Clock& clock, ItemListMenu& menu, QWidget* owner)
    : m_account(account)
    , m_prompts(prompts)
    , m_clock(clock)
    , m_menu(menu)
    , m_owner(owner)
{}

// Defined here because deleting the window through unique_ptr needs the complete CItemListDlg,
// which the header only declares.
DayDetailsWindow::~DayDetailsWindow() = default;

QString DayDetailsWindow::title(QDate date)
{
    const std::optional<Time> noon = fromLocalDateTime({date.year(), date.month(), date.day(), Midday, 0, 0});
    // When noon of that date cannot be converted to a time, Qt's own text for the date stands in.
    const QString day = noon ? toQString(views::formatLocalTime(*noon, views::LongDateFormat)) : date.toString();
    return u"Calendar Details - "_s + day;
}

void DayDetailsWindow::show(QDate date, const std::vector<finders::FoundItem>& items)
{
    if (!m_window) {
        m_window = std::make_unique<CItemListDlg>(title(date), m_account, m_prompts, m_clock, m_menu, m_owner);
    }
    // A window made for an earlier day still has that day's title, so it is set on each call.
    m_window->setWindowTitle(title(date));
    m_window->clear();
    m_window->fill(items);
    m_window->showWindow(true);
}

} // namespace quorvalen::gui
