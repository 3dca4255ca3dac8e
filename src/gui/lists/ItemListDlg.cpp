#include "gui/lists/ItemListDlg.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include "core/views/ScreenGeometry.h"
#include "gui/common/QtConvert.h"
#include "gui/lists/ItemListMenu.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize ListDefaultSize(720, 340);
// Margins of the layout: the list 5 pixels from the top left and 2 from the right edge, the buttons
// 7 pixels above the bottom with 10 between them and the list.
constexpr int Margin = 5;
constexpr int RightMargin = 2;
constexpr int BottomMargin = 7;
constexpr int ButtonGap = 10;
constexpr QSize ActionsSize(70, 23);
constexpr int MinimumListHeight = 80;

// A flat push button that shows the style's drop-down arrow, as a button opening a menu does,
// while the menu itself is opened by its owner.
class DropDownButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.features |= QStyleOptionButton::HasMenu;
        painter.drawControl(QStyle::CE_PushButton, option);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        return QPushButton::sizeHint() + QSize(arrow, 0);
    }
};

QRect availableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

} // namespace

CItemListDlg::CItemListDlg(const QString& title,
                           model::CToDoAccount& account,
                           model::UserPrompts& prompts,
                           const Clock& clock,
                           ItemListMenu& menu,
                           QWidget* owner)
    : QDialog(owner)
    , m_menu(menu)
    , m_list(new CItemListCtrl(account, prompts, clock, this))
    , m_actions(new DropDownButton(u"&Actions"_s, this))
    , m_close(new QPushButton(u"&Close"_s, this))
{
    setWindowTitle(title);
    setModal(false);
    setMinimumWidth(MinimumWidth);
    m_list->setRemoveAfterAction(true);
    m_list->setContextMenuEnabled(true);
    m_actions->setFlat(true);
    m_actions->setAutoDefault(false);
    m_close->setDefault(true);
    // The buttons follow the list in the tab order, as they lie below it.
    setTabOrder(m_list, m_actions);
    setTabOrder(m_actions, m_close);
    connect(m_close, &QPushButton::clicked, this, &CItemListDlg::reject);
    connect(m_actions, &QPushButton::clicked, this, &CItemListDlg::openActionsMenu);
    connect(m_list, &CItemListCtrl::contextMenuRequested, this, [this](QPoint pos) {
        m_menu.openListMenu(*m_list, pos, MenuAnchor::TopLeft);
    });
    resize(ListDefaultSize);
    layOut(); // the list has its width before the first rows are fitted to it
    // Room for the header and a few rows at least.
    setMinimumHeight(m_close->sizeHint().height() + BottomMargin + ButtonGap + Margin + MinimumListHeight);
}

CItemListDlg::~CItemListDlg() = default;

void CItemListDlg::fill(const std::vector<finders::FoundItem>& found)
{
    std::vector<model::CToDoItem> items;
    std::vector<std::string> groups;
    items.reserve(found.size());
    groups.reserve(found.size());
    for (const finders::FoundItem& each : found) {
        items.push_back(each.item);
        groups.push_back(each.group);
    }
    m_list->showItems(std::move(items), std::move(groups));
}

void CItemListDlg::clear()
{
    m_list->clearRows();
}

void CItemListDlg::setInitialGeometry(const Rect& rect)
{
    // A damaged placement (no area) is no better than none.
    if (rect.width() > 0 && rect.height() > 0) {
        m_initialGeometry = rect;
    }
}

void CItemListDlg::placeFirstTime()
{
    const QRect area = availableArea();
    if (m_initialGeometry) {
        const Rect onScreen = views::fitRectToScreen(
            toRect(toQRect(*m_initialGeometry).translated(-area.topLeft())), area.width(), area.height());
        QRect wanted = toQRect(onScreen).translated(area.topLeft());
        wanted.setWidth(std::max(wanted.width(), MinimumWidth));
        setGeometry(wanted);
    } else {
        QRect centred(QPoint(0, 0), size().boundedTo(area.size()));
        centred.moveCenter(area.center());
        setGeometry(centred);
    }
    m_placed = true;
}

void CItemListDlg::showWindow(bool show)
{
    m_shown = show;
    if (!show) {
        hide();
        return;
    }
    if (!m_placed) {
        placeFirstTime();
    }
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    QDialog::show();
    raise();
    activateWindow();
}

ListWindowPlacement CItemListDlg::placement() const
{
    ListWindowPlacement placed;
    if (m_placed) {
        placed.rect = toRect(geometry());
    }
    placed.shown = m_shown;
    return placed;
}

void CItemListDlg::done(int result)
{
    // Close, Escape and the title bar's button hide the window; it stays for the next show.
    m_shown = false;
    QDialog::done(result);
}

void CItemListDlg::openActionsMenu()
{
    m_menu.openListMenu(*m_list, m_actions->mapToGlobal(QPoint(0, 0)), MenuAnchor::BottomLeft);
}

void CItemListDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

// The list fills the window above a row of buttons: Actions at the left, Close at the right. Buttons
// are at least their classic size and grow with the font.
void CItemListDlg::layOut()
{
    const int w = width();
    const int h = height();
    const QSize actions = ActionsSize.expandedTo(m_actions->sizeHint());
    const QSize close = m_close->sizeHint().expandedTo(QSize(ActionsSize.width(), actions.height()));
    const int buttonTop = h - BottomMargin - close.height();
    m_list->setGeometry(
        Margin, Margin, std::max(0, w - Margin - RightMargin), std::max(0, buttonTop - Margin - ButtonGap));
    m_actions->setGeometry(QRect(QPoint(Margin, buttonTop), actions));
    m_close->setGeometry(QRect(QPoint(w - RightMargin - close.width(), buttonTop), close));
    // A hidden list takes its new size only when shown; showEvent fits it then.
    if (m_list->isVisible()) {
        m_list->fitColumns();
    }
}

void CItemListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the list has its size on the screen, not the one it had while hidden.
    QTimer::singleShot(0, m_list, &CItemListCtrl::fitColumns);
}

} // namespace quorvalen::gui
