#include "gui/app/DayDetailsWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/LocalTime.h"
#include "core/views/TimeFormat.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MinimumWidth = 300;
constexpr int Midday = 12; // a day's date is read at noon, which every day has whatever its clock change

} // namespace

DayDetailsWindow::DayDetailsWindow(QWidget* owner)
    : m_owner(owner)
{}

DayDetailsWindow::~DayDetailsWindow()
{
    delete m_window.data();
}

QString DayDetailsWindow::title(QDate date)
{
    const std::optional<Time> noon = fromLocalDateTime({date.year(), date.month(), date.day(), Midday, 0, 0});
    const QString day = noon ? toQString(views::formatLocalTime(*noon, views::LongDateFormat)) : date.toString();
    return u"Calendar Details - "_s + day;
}

void DayDetailsWindow::create()
{
    m_window = new QDialog(m_owner);
    m_window->setMinimumWidth(MinimumWidth);
    m_list = new QTreeWidget(m_window);
    m_list->setHeaderLabels({u"Title"_s, u"Group"_s, u"Due By"_s});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_window, &QDialog::hide);
    auto* layout = new QVBoxLayout(m_window);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void DayDetailsWindow::show(QDate date, const std::vector<finders::FoundItem>& items)
{
    if (!m_window) {
        create();
    }
    m_window->setWindowTitle(title(date));
    m_list->clear();
    for (const finders::FoundItem& found : items) {
        const QString due = toQString(views::formatLocalTime(found.item.reminder.dueTime, views::DueByFormat));
        new QTreeWidgetItem(m_list, {toQString(found.item.title), toQString(found.group), due});
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace quorvalen::gui
