#include "gui/network/ItemReceivedDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/net/NetworkTexts.h"
#include "core/views/TimeFormat.h"
#include "gui/common/QtConvert.h"
#include "gui/network/ShortText.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TextWidth = 440; // wide enough for the whole caption in common title bars
constexpr std::size_t ShownMessageBytes = std::size_t{64} << 10;
constexpr std::size_t TipBytes = 500;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString reminderText(const model::CReminderSpec& reminder)
{
    static constexpr const char* Repeats[] = {"", ", every day", ", every week", ", every month", ", every year"};
    const auto repeat = static_cast<std::size_t>(reminder.repeat);
    QString text = QCoreApplication::translate("CItemReceivedDlg", "Reminder: %1%2")
                       .arg(toQString(views::formatLocalTime(reminder.dueTime - reminder.lead, views::DueByFormat)),
                            QLatin1String(repeat < std::size(Repeats) ? Repeats[repeat] : ""));
    if (reminder.email) {
        text += QCoreApplication::translate("CItemReceivedDlg", "\nIt comes without its e-mail reminder.");
    }
    return text;
}

} // namespace

CItemReceivedDlg::CItemReceivedDlg(const net::CItemMessage& message, const QString& peer, QWidget* parent)
    : QDialog(parent)
    , m_dontAsk(new QCheckBox(toQString(net::texts::DontAskAgain), this))
    , m_waiting(new QLabel(this))
{
    setWindowTitle(u"Quorvalen - Network Quorvalen Item Received"_s);
    setWindowIcon(QIcon::fromTheme(u"mail-receive"_s));

    const QFontMetrics metrics = fontMetrics();
    const std::string user = toStdString(shortLine(message.senderUser, metrics, TextWidth / 2));
    const std::string computer = toStdString(shortLine(message.senderComputer, metrics, TextWidth / 2));
    auto* from = plainLabel(toQString(fillPlaceholders(net::texts::ReceivedFrom, {user, computer})), this);
    auto* address = plainLabel(tr("Sent from the address %1").arg(peer), this);
    address->setForegroundRole(QPalette::PlaceholderText);
    auto* title = plainLabel(QString(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    const QFontMetrics boldMetrics(bold);
    const int titleRoom = TextWidth - boldMetrics.horizontalAdvance(u"Title : "_s);
    const std::string shortTitle = toStdString(shortLine(message.item.title, boldMetrics, titleRoom));
    title->setText(toQString(fillPlaceholders(net::texts::ReceivedTitle, {shortTitle})).trimmed());
    title->setToolTip(textStart(message.item.title, TipBytes));

    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(textStart(message.item.message, ShownMessageBytes).replace(u"\r\n"_s, u"\n"_s));
    text->setMinimumSize(TextWidth, 120);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* accept = buttons->addButton(tr("&Accept"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Reject"), QDialogButtonBox::RejectRole);
    accept->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(from);
    layout->addWidget(address);
    layout->addSpacing(6);
    layout->addWidget(title);
    if (message.item.reminder.enabled) {
        layout->addWidget(plainLabel(reminderText(message.item.reminder), this));
    }
    layout->addWidget(text, 1);
    layout->addWidget(m_dontAsk);
    layout->addWidget(m_waiting);
    layout->addWidget(buttons);
    m_waiting->setForegroundRole(QPalette::PlaceholderText);
    m_waiting->hide();
}

void CItemReceivedDlg::setWaiting(std::size_t count)
{
    m_waiting->setText(count == 1 ? tr("1 more item from other computers waits for an answer.")
                                  : tr("%1 more items from other computers wait for an answer.").arg(count));
    m_waiting->setVisible(count > 0);
}

bool CItemReceivedDlg::dontAskAgain() const
{
    return m_dontAsk->isChecked();
}

void CItemReceivedDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QApplication::beep(); // something arrived that needs an answer
}

} // namespace quorvalen::gui
