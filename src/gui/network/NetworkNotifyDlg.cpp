/*
 * Builds and runs the dialog that reports how another computer answered an item. The constructor
 * picks icon and wording from the answer's accepted field, shortens the names, title and message
 * that came with it, and lays everything out. The delete button exists just when the caller says a
 * local copy is there. Pressing it leads to deleteItem(), which asks through the prompts object
 * and then calls the function the caller handed in, so the dialog itself never touches the
 * account.
 */
#include "gui/network/NetworkNotifyDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "core/base/Text.h"
#include "core/model/AccountPorts.h"
#include "core/model/Messages.h"
#include "core/net/NetworkTexts.h"
#include "gui/common/QtConvert.h"
#include "gui/network/ShortText.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int NotifyTextWidth = 360;
// 64 shifted left by 10 is 65536 bytes; textStart() cuts a longer message there, so the editor
// never has to lay out more.
constexpr std::size_t NotifyShownBytes = std::size_t{64} << 10;
constexpr std::size_t NotifyTipBytes = 500;

} // namespace

CNetworkNotifyDlg::CNetworkNotifyDlg(const net::CItemMessage& answer,
                                     const QString& peer,
                                     bool itemExists,
                                     std::function<bool()> deleteItem,
                                     model::UserPrompts& prompts,
                                     QWidget* parent)
    : QDialog(parent)
    , m_deleteItem(std::move(deleteItem))
    , m_prompts(prompts)
    , m_delete(nullptr)
{
    setWindowTitle(u"Quorvalen - Network Notification"_s);
    const bool accepted = answer.accepted != 0;

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()
            ->standardIcon(accepted ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning, nullptr, this)
            .pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    const std::string_view format = accepted ? net::texts::AnswerAccepted : net::texts::AnswerRejected;
    const QFontMetrics metrics = fontMetrics();
    // The two names share a sentence, so each gets at most a third of the text width: 360 / 3 =
    // 120 pixels.
    const std::string computer = toStdString(shortLine(answer.senderComputer, metrics, NotifyTextWidth / 3));
    const std::string user = toStdString(shortLine(answer.senderUser, metrics, NotifyTextWidth / 3));
    auto* outcome = new QLabel(toQString(fillPlaceholders(format, {computer, user})), this);
    // QLabel guesses the format by default and would render markup inside a received name; plain
    // text shows it as typed.
    outcome->setTextFormat(Qt::PlainText);
    outcome->setWordWrap(true);
    auto* address = new QLabel(tr("The answer came from the address %1").arg(peer), this);
    address->setForegroundRole(QPalette::PlaceholderText);
    // The title shares its line with a prefix, whose width comes off first: a prefix of 60 pixels
    // would leave 300 for the title.
    const int titleRoom = NotifyTextWidth - metrics.horizontalAdvance(u"Item Title : "_s);
    const std::string shortTitle = toStdString(shortLine(answer.item.title, metrics, titleRoom));
    auto* title = new QLabel(toQString(fillPlaceholders(net::texts::AnswerTitle, {shortTitle})), this);
    title->setTextFormat(Qt::PlainText);
    title->setToolTip(textStart(answer.item.title, NotifyTipBytes));

    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    // The text is cut before its line ends are converted, so the replacement runs over the shown
    // part and not over the whole message.
    text->setPlainText(textStart(answer.item.message, NotifyShownBytes).replace(u"\r\n"_s, u"\n"_s));
    text->setMinimumSize(NotifyTextWidth, 100);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Without a local copy m_delete stays null. deleteItem() may still use it unchecked, because
    // this button's click is what calls it.
    if (itemExists) {
        m_delete = buttons->addButton(tr("&Delete Item"), QDialogButtonBox::ActionRole);
        connect(m_delete, &QPushButton::clicked, this, &CNetworkNotifyDlg::deleteItem);
    }

    auto* layout = new QGridLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(outcome, 0, 1);
    layout->addWidget(address, 1, 1);
    layout->addWidget(title, 2, 1);
    layout->addWidget(text, 3, 0, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

// A refusal leaves the button in place for another try. After a yes the button goes whether or not
// the deletion worked, and the dialog stays open until it is closed.
void CNetworkNotifyDlg::deleteItem()
{
    if (!m_prompts.askYesNo(std::string(model::messages::DeleteItemsQuestion))) {
        return;
    }
    if (!m_deleteItem()) {
        m_prompts.inform(std::string(net::texts::DeleteFailed), model::MessageIcon::Warning);
    }
    m_delete->hide(); // gone, or not to be found again
}

} // namespace quorvalen::gui
