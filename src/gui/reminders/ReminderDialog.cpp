/*
 * Shows a due item with its message and times and turns the user's answer into an outcome. The
 * four buttons end in finish(), which records the result and closes the dialog; snoozing first
 * adds the time to wake up again. A caller either blocks in run() and gets the outcome back, or
 * calls present() and reads outcome() once finished() is emitted. Both go through showToUser(),
 * which clears the outcome first. The settings and the clock are held by reference and must
 * outlive the dialog.
 */
#include "gui/reminders/ReminderDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"
#include "core/views/TimeFormat.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {

// In strftime terms a 12-hour clock with leading zeros, such as 02:05 PM, followed by the weekday,
// the month's name, the day and the four-digit year.
constexpr std::string_view ReminderTimeFormat = "%I:%M %p, %A, %B %d, %Y";

QString timeText(Time time)
{
    return toQString(views::formatLocalTime(time, ReminderTimeFormat));
}

QLabel* valueLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CReminderDlg::CReminderDlg(
    const model::CToDoItem& item, settings::CAppSettings& settings, const Clock& clock, QWidget* parent, bool canModify)
    : QDialog(parent)
    , m_settings(settings)
    , m_clock(clock)
{
    // Read once, so the time shown as current and the snooze choices offered are based on the same
    // moment.
    const Time opened = clock.now();
    setWindowTitle(QStringLiteral("ToDo - ") + toQString(item.title));
    setWindowIcon(itemIcon(views::ItemIcon::Reminder));

    auto* icon = new QLabel;
    const QIcon themed = themeIcon(QStringLiteral("appointment-soon"));
    // Desktop themes need not have this icon; the program's own reminder picture stands in for it.
    icon->setPixmap((themed.isNull() ? itemIcon(views::ItemIcon::Reminder) : themed)
                        .pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
    auto* headline = new QLabel(QStringLiteral("You asked me to remind you about this."));
    QFont headlineFont = headline->font();
    headlineFont.setPointSizeF(12);
    headline->setFont(headlineFont);
    headline->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(headline, 1);

    // A plain text widget shows markup in the message as typed instead of rendering it.
    m_message = new QPlainTextEdit(toQString(item.message));
    m_message->setReadOnly(true);
    m_message->setWhatsThis(QStringLiteral("The message of the item this reminder belongs to."));
    // A message longer than the box opens scrolled to its end.
    m_message->moveCursor(QTextCursor::End);
    m_message->ensureCursorVisible();

    auto* times = new QFormLayout;
    auto* dueLabel = valueLabel(timeText(item.reminder.dueTime));
    dueLabel->setWhatsThis(QStringLiteral("When the item is due."));
    auto* nowLabel = valueLabel(timeText(opened));
    nowLabel->setWhatsThis(QStringLiteral("When this reminder came up."));
    // A caption explains the same thing as the time beside it.
    for (auto* value : {dueLabel, nowLabel}) {
        auto* caption =
            new QLabel(value == dueLabel ? QStringLiteral("Reminder Time:") : QStringLiteral("Current Time:"));
        caption->setWhatsThis(value->whatsThis());
        times->addRow(caption, value);
    }

    m_choices = reminders::snoozeChoices(item.reminder.dueTime, opened);
    m_snoozeList = new QComboBox;
    // Entries are added in the order of m_choices and nothing else is put in the list, because
    // snooze() uses the list position as an index into m_choices.
    for (const reminders::SnoozeChoice& choice : m_choices) {
        m_snoozeList->addItem(toQString(choice.text));
    }
    // The setting keeps a position, so the same position can name another choice next time.
    const int remembered = settings.get<settings::Setting::MruSnoozeTime>();
    // The number of choices can differ from one reminder to the next. A remembered position 5 in a
    // list of 4 entries is out of range, so nothing is selected (-1) rather than some other
    // choice.
    m_snoozeList->setCurrentIndex(remembered >= 0 && remembered < m_snoozeList->count() ? remembered : -1);
    m_snoozeList->setWhatsThis(QStringLiteral("How long to wait before reminding you again."));
    auto* snoozeLabel = new QLabel(QStringLiteral("&Remind me in"));
    snoozeLabel->setBuddy(m_snoozeList);
    auto* snooze = new QPushButton(QStringLiteral("&Snooze"));
    snooze->setWhatsThis(QStringLiteral("Remind you again after the time chosen in the list."));
    auto* snoozeRow = new QHBoxLayout;
    snoozeRow->addWidget(snoozeLabel);
    snoozeRow->addWidget(m_snoozeList, 1);
    snoozeRow->addWidget(snooze);

    auto* buttons = new QDialogButtonBox;
    auto* dismiss = buttons->addButton(QStringLiteral("&Dismiss"), QDialogButtonBox::AcceptRole);
    dismiss->setDefault(true);
    dismiss->setWhatsThis(QStringLiteral("Close the reminder; a repeating one comes back at its next time."));
    auto* modify = buttons->addButton(QStringLiteral("&Modify Item..."), QDialogButtonBox::ActionRole);
    modify->setWhatsThis(QStringLiteral("Open the item's properties to change it."));
    // The button stays visible but disabled when the caller has no way to open the item;
    // ReminderShell passes whether onModifyItem is set.
    modify->setEnabled(canModify);
    auto* remove = buttons->addButton(QStringLiteral("D&elete Item"), QDialogButtonBox::DestructiveRole);
    remove->setWhatsThis(QStringLiteral("Delete the item, after asking."));

    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(m_message, 1);
    layout->addLayout(times);
    layout->addLayout(snoozeRow);
    layout->addWidget(buttons);

    // Enter gives Dismiss, as the dialog's OK; the other buttons take Enter only when focused.
    for (QPushButton* other : {snooze, modify, remove}) {
        other->setAutoDefault(false);
    }
    connect(snooze, &QPushButton::clicked, this, &CReminderDlg::snooze);
    connect(dismiss, &QPushButton::clicked, this, &CReminderDlg::dismiss);
    connect(modify, &QPushButton::clicked, this, [this] { finish(reminders::DialogResult::ModifyItem); });
    connect(remove, &QPushButton::clicked, this, [this] { finish(reminders::DialogResult::DeleteItem); });
    m_message->setFocus();
    resize(sizeHint().expandedTo(QSize(460, 340)));
}

// Also called from outside for the notification's Snooze button, so it takes whatever the list
// shows at that moment. With no entry selected there is no time to wait for, and the reminder is
// dismissed instead.
void CReminderDlg::snooze()
{
    const int position = m_snoozeList->currentIndex();
    if (position < 0 || position >= static_cast<int>(m_choices.size())) {
        finish(reminders::DialogResult::Dismissed);
        return;
    }
    // Worked out from the time of the click, not from the time the dialog opened, since the dialog
    // may have been left waiting for hours.
    m_outcome.snoozeUntil = m_choices[static_cast<std::size_t>(position)].snoozeUntil(m_clock.now());
    // The position is remembered only after a real snooze; the other answers leave the setting
    // alone.
    m_settings.set<settings::Setting::MruSnoozeTime>(position);
    finish(reminders::DialogResult::Snoozed);
}

void CReminderDlg::finish(reminders::DialogResult result)
{
    // The result, and for a snooze its time, must be in place before accept(): that call emits
    // finished(), and ReminderShell reads outcome() in its handler.
    m_outcome.result = result;
    accept();
}

void CReminderDlg::showToUser()
{
    // Drops an answer left from an earlier showing. Escape or closing the window goes through
    // reject(), which does not touch the outcome, so the caller then gets this cleared value.
    m_outcome = {};
    show();
    raise();
    activateWindow();
    m_message->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::alert(this); // the window manager's urgency hint, also when the main window is hidden
}

// The dialog must not have WA_DeleteOnClose set here: exec() would then delete it before m_outcome
// is read.
reminders::DialogOutcome CReminderDlg::run()
{
    showToUser();
    exec();
    return m_outcome;
}

void CReminderDlg::present()
{
    // Application modal like the original dialog, but the caller goes on at once.
    setModal(true);
    // Has to follow setModal(), because Qt ignores a change of modality on a window that is
    // already visible.
    showToUser();
}

} // namespace quorvalen::gui
