/*
 * Lets the user search one account's items by text, by date or by a special condition, and lists
 * the matches inside the dialog. The constructor builds the controls, gives them start values,
 * then attaches help and the event filter; each step relies on the widgets made before it. From
 * then on the controls hold the whole search state: kind() reads the radio buttons,
 * updateEnabled() greys out what the chosen kind doesn't use, and criteria() turns the rest into a
 * search request. find() runs that request and replaces the content of the result list. The event
 * filter decides whether Return searches or closes.
 */
#include "gui/lists/FindItemsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QWhatsThis>

#include "core/base/LocalTime.h"
#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/TimeEdit.h"
#include "gui/lists/ItemListMenu.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

// The options below each kind sit under its caption, indented as far as a radio button's text.
constexpr int Indent = 24;
constexpr QSize FindDefaultSize(640, 520);

// The time pickers show seconds, as the bounds use them.
QString timeFormatWithSeconds()
{
    // The locale's short format usually stops at minutes, so "HH:mm" becomes "HH:mm:ss" and "h:mm
    // AP" becomes "h:mm:ss AP". A format that already holds an "s" is kept as it is.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains(u's')) {
        format.replace(u"mm"_s, u"mm:ss"_s);
    }
    return format;
}

QDateEdit* makeDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    return edit;
}

QTimeEdit* makeTimeEdit(QWidget* parent)
{
    auto* edit = new TimeEdit(parent);
    edit->setDisplayFormat(timeFormatWithSeconds());
    return edit;
}

// The bold font is derived from the button's own font, so family and size still follow the
// application's style.
QRadioButton* makeKindButton(const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

// Joins a date picker and a time picker into one point in time. Only whole seconds are passed on:
// a picker filled from a clock reading of 14:30:20.750 gives a bound of 14:30:20.
std::optional<Time> bound(const QDateEdit& date, const QTimeEdit& time)
{
    const QDate day = date.date();
    const QTime clock = time.time();
    // Daylight saving time is the one in force on that day at that time.
    return fromLocalDateTime({day.year(), day.month(), day.day(), clock.hour(), clock.minute(), clock.second()});
}

} // namespace

// The list is created in the initialiser list because buildControls() puts it into the layout and
// addHelp() gives it a help text. As a child of the dialog it is deleted by Qt.
CFindItemsDlg::CFindItemsDlg(model::CToDoAccount& account,
                             settings::CAppSettings& settings,
                             model::UserPrompts& prompts,
                             const Clock& clock,
                             ItemListMenu& menu,
                             QWidget* parent)
    : QDialog(parent)
    , m_account(account)
    , m_settings(settings)
    , m_clock(clock)
    , m_menu(menu)
    , m_list(new CItemListCtrl(account, prompts, clock, this))
{
    setWindowTitle(u"Quorvalen - Find Items"_s);
    buildControls();
    setInitialValues();
    addHelp();
    m_list->setContextMenuEnabled(true);
    m_list->setRemoveAfterAction(true);
    // The saved column is applied before sortColumnChanged is connected, so restoring it can't be
    // written back as if the user had picked it.
    m_list->sortBy(m_settings.get<settings::Setting::FindSortCol>());
    connect(m_list, &CItemListCtrl::sortColumnChanged, this, [this](int column) {
        m_settings.set<settings::Setting::FindSortCol>(column);
    });
    connect(m_list, &CItemListCtrl::contextMenuRequested, this, [this](QPoint pos) {
        m_menu.openListMenu(*m_list, pos, MenuAnchor::TopLeft);
    });
    resize(FindDefaultSize);
}

CFindItemsDlg::~CFindItemsDlg() = default;

// Fills m_controls, which every later method dereferences without a null check, so this must run
// before any of them. All the widgets get the dialog as parent and are deleted with it.
void CFindItemsDlg::buildControls()
{
    Controls& c = m_controls;
    c.textKind = makeKindButton(u"&Find in text"_s, this);
    c.dateKind = makeKindButton(u"Fi&nd by date"_s, this);
    c.specialKind = makeKindButton(u"S&pecial Find"_s, this);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* button : {c.textKind, c.dateKind, c.specialKind}) {
        kinds->addButton(button);
        // clicked comes only from the user, not from setChecked(). Code that switches the kind
        // itself has to call updateEnabled() afterwards, as setInitialValues() does.
        connect(button, &QRadioButton::clicked, this, &CFindItemsDlg::updateEnabled);
    }

    auto* criteria = new QVBoxLayout;
    criteria->addWidget(c.textKind);
    criteria->addLayout(buildTextRows());
    criteria->addWidget(c.dateKind);
    criteria->addLayout(buildDateRows());
    criteria->addWidget(c.specialKind);
    criteria->addLayout(buildSpecialRow());
    criteria->addStretch(1);

    c.find = new QPushButton(u"Fin&d"_s, this);
    c.done = new QPushButton(u"Don&e"_s, this);
    // A dialog's push button normally becomes the default when it gets the focus. With that turned
    // off, Find is the default only when setDefault() says so, which happens while the text field
    // has the focus.
    c.find->setAutoDefault(false);
    c.done->setDefault(true);
    connect(c.find, &QPushButton::clicked, this, &CFindItemsDlg::find);
    connect(c.done, &QPushButton::clicked, this, &CFindItemsDlg::accept);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(c.find);
    buttons->addWidget(c.done);
    buttons->addStretch(1);
    c.status = new QLabel(this);
    c.status->setObjectName(u"findStatus"_s);

    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addSpacing(12);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(c.status);
    // The list alone has a stretch factor here, so it takes the extra height when the dialog
    // grows.
    layout->addWidget(m_list, 1);
}

QLayout* CFindItemsDlg::buildTextRows()
{
    Controls& c = m_controls;
    c.textLabel = new QLabel(u"Find the &text"_s, this);
    c.text = new QLineEdit(this);
    // The label's Alt+T shortcut works only through its buddy, since a label can't take the focus
    // itself.
    c.textLabel->setBuddy(c.text);
    c.inLabel = new QLabel(u"in"_s, this);
    c.field = new QComboBox(this);
    // The order of the entries must match the values of finders::TextField, because criteria()
    // casts the index straight to that enum. The same holds for the date fields and the special
    // conditions below.
    c.field->addItems({u"the message field"_s, u"the title field"_s, u"any text fields"_s});
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Indent, 0, 0, 6);
    row->addWidget(c.textLabel);
    row->addWidget(c.text, 1);
    row->addWidget(c.inLabel);
    row->addWidget(c.field);
    return row;
}

QLayout* CFindItemsDlg::buildDateRows()
{
    Controls& c = m_controls;
    c.dateLabel = new QLabel(u"Find items by their"_s, this);
    c.dateField = new QComboBox(this);
    c.dateField->addItems({u"Due By time "_s, u"creation time"_s});
    c.boundsLabel = new QLabel(u"lying within these limits:"_s, this);
    c.earliest = new QCheckBox(u"&Select an earliest date and time"_s, this);
    c.earliestDate = makeDateEdit(this);
    c.earliestTime = makeTimeEdit(this);
    c.latest = new QCheckBox(u"Se&lect a latest date and time"_s, this);
    c.latestDate = makeDateEdit(this);
    c.latestTime = makeTimeEdit(this);
    for (QCheckBox* check : {c.earliest, c.latest}) {
        connect(check, &QCheckBox::clicked, this, &CFindItemsDlg::updateEnabled);
    }
    auto* grid = new QGridLayout;
    grid->setContentsMargins(Indent, 0, 0, 6);
    auto* byRow = new QHBoxLayout;
    byRow->addWidget(c.dateLabel);
    byRow->addWidget(c.dateField);
    byRow->addWidget(c.boundsLabel);
    byRow->addStretch(1);
    grid->addLayout(byRow, 0, 0, 1, 3);
    grid->addWidget(c.earliest, 1, 0);
    grid->addWidget(c.earliestDate, 1, 1);
    grid->addWidget(c.earliestTime, 1, 2);
    grid->addWidget(c.latest, 2, 0);
    grid->addWidget(c.latestDate, 2, 1);
    grid->addWidget(c.latestTime, 2, 2);
    // The check box column takes the spare width, which keeps the date and time pickers lined up
    // at the right.
    grid->setColumnStretch(0, 1);
    return grid;
}

QLayout* CFindItemsDlg::buildSpecialRow()
{
    Controls& c = m_controls;
    c.conditionLabel = new QLabel(u"Find the items that"_s, this);
    c.condition = new QComboBox(this);
    c.condition->addItems({u"are done"_s, u"are not done"_s, u"do not have a 'Due By' date"_s, u"have a reminder"_s});
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Indent, 0, 0, 6);
    row->addWidget(c.conditionLabel);
    row->addWidget(c.condition);
    row->addStretch(1);
    return row;
}

void CFindItemsDlg::setInitialValues()
{
    Controls& c = m_controls;
    c.textKind->setChecked(true);
    c.field->setCurrentIndex(static_cast<int>(finders::TextField::AnyField));
    c.dateField->setCurrentIndex(static_cast<int>(finders::DateField::DueBy));
    c.earliest->setChecked(true);
    c.latest->setChecked(false);
    // The clock is read once for all four pickers, so a date and its time can't come from either
    // side of midnight. As only the earliest limit starts ticked, an unchanged date search reaches
    // from the moment the dialog was opened onwards.
    const QDateTime now = toQDateTime(m_clock.now());
    for (QDateEdit* date : {c.earliestDate, c.latestDate}) {
        date->setDate(now.date());
    }
    for (QTimeEdit* time : {c.earliestTime, c.latestTime}) {
        time->setTime(now.time());
    }
    c.condition->setCurrentIndex(static_cast<int>(finders::SpecialCondition::Done));
    updateEnabled();
    c.text->setFocus();
    c.find->setDefault(true); // while the text field has the focus
}

// Text is the fallback: it is also the answer when no radio button is checked.
CFindItemsDlg::Kind CFindItemsDlg::kind() const
{
    if (m_controls.dateKind->isChecked()) {
        return Kind::Date;
    }
    return m_controls.specialKind->isChecked() ? Kind::Special : Kind::Text;
}

// Derives every enabled state afresh from the radio buttons and check boxes, so it can be called
// at any time and as often as needed. Disabled controls keep their values: a ticked limit is still
// ticked when the user goes to the text search and back.
void CFindItemsDlg::updateEnabled()
{
    const Controls& c = m_controls;
    const Kind current = kind();
    for (QWidget* widget : std::initializer_list<QWidget*>{c.textLabel, c.text, c.inLabel, c.field}) {
        widget->setEnabled(current == Kind::Text);
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{c.dateLabel, c.dateField, c.boundsLabel, c.earliest, c.latest}) {
        widget->setEnabled(current == Kind::Date);
    }
    // A picker needs both the date kind and its own tick. With the date kind chosen and only the
    // earliest limit ticked, the two upper pickers are enabled and the two lower ones are not.
    c.earliestDate->setEnabled(current == Kind::Date && c.earliest->isChecked());
    c.earliestTime->setEnabled(current == Kind::Date && c.earliest->isChecked());
    c.latestDate->setEnabled(current == Kind::Date && c.latest->isChecked());
    c.latestTime->setEnabled(current == Kind::Date && c.latest->isChecked());
    c.conditionLabel->setEnabled(current == Kind::Special);
    c.condition->setEnabled(current == Kind::Special);
}

finders::FindCriteria CFindItemsDlg::criteria() const
{
    const Controls& c = m_controls;
    switch (kind()) {
    case Kind::Text:
        return finders::TextSearch{toStdString(c.text->text()),
                                   static_cast<finders::TextField>(c.field->currentIndex())};
    case Kind::Date: {
        // Both limits start empty, and only a ticked one is filled in. The pickers' values are
        // ignored while their check box is clear.
        finders::DateSearch search{static_cast<finders::DateField>(c.dateField->currentIndex()), {}, {}};
        if (c.earliest->isChecked()) {
            search.earliest = bound(*c.earliestDate, *c.earliestTime);
        }
        if (c.latest->isChecked()) {
            search.latest = bound(*c.latestDate, *c.latestTime);
        }
        return search;
    }
    case Kind::Special:
        break;
    }
    // Reached for the special kind only, as the other two return inside the switch.
    return static_cast<finders::SpecialCondition>(c.condition->currentIndex());
}

void CFindItemsDlg::find()
{
    std::vector<model::CToDoItem> items;
    std::vector<std::string> groups;
    // The results are taken by non-const reference so that each item and group name can be moved
    // out. Both vectors grow together, which keeps groups[i] the group of items[i].
    for (finders::FoundItem& found : finders::findItems(m_account, criteria())) {
        items.push_back(std::move(found.item));
        groups.push_back(std::move(found.group));
    }
    // Has to be read before the next line moves the vector away.
    const bool none = items.empty();
    m_list->showItems(std::move(items), std::move(groups));
    // The empty string clears the message that an earlier search without results may have left.
    m_controls.status->setText(none ? u"No items found."_s : QString());
}

// Only fills in the field and does not search. The text is left selected, so typing replaces it.
void CFindItemsDlg::setSearchText(const QString& text)
{
    m_controls.text->setText(text);
    m_controls.text->selectAll();
}

QString CFindItemsDlg::searchText() const
{
    return m_controls.text->text();
}

void CFindItemsDlg::addHelp()
{
    const Controls& c = m_controls;
    const std::initializer_list<std::pair<QWidget*, QString>> texts{
        {c.text, u"The text to look for. An empty text finds every item when the message is searched."_s},
        {c.field,
         u"Where to look: the message contains the text (capital and small letters count), the title is "
         u"the text (capital and small letters alike), or either of the two."_s},
        {c.dateField, u"Which time of an item to compare: its Due By time, or when it was created."_s},
        {c.earliest, u"Find only items at or after this date and time."_s},
        {c.latest, u"Find only items at or before this date and time."_s},
        {c.condition, u"The condition every item found meets."_s},
        {m_list,
         u"The items found. The right mouse button offers what can be done with the selected items; a "
         u"double click shows or hides an item's note."_s},
        {c.find, u"Searches every group of the account and lists what it finds."_s},
    };
    for (const auto& [widget, text] : texts) {
        widget->setWhatsThis(text);
        // The text field has to stay in this table even if its help were dropped: eventFilter()
        // sees its Return key and focus changes only because the filter is installed here.
        widget->installEventFilter(this);
    }
}

bool CFindItemsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the text field searches; elsewhere it closes the dialog.
    if (watched == m_controls.text) {
        // Focus events are only observed, not consumed. They go on to the base class below, so the
        // field still handles them itself.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool inText = event->type() == QEvent::FocusIn;
            m_controls.find->setDefault(inText);
            m_controls.done->setDefault(!inText);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                find();
                // Consumes the key. Passed on, it would reach the dialog, which clicks the default
                // button; that is Find at this moment, so the search would run twice.
                return true;
            }
        }
    }
    // F1 on a control shows its help where the control is.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // A widget without a help text lets F1 through to the normal handling.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && !widget->whatsThis().isEmpty()) {
            QWhatsThis::showText(widget->mapToGlobal(QPoint(0, widget->height())), widget->whatsThis(), widget);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvalen::gui
