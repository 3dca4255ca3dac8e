#include "gui/network/ItemReceivedDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/net/NetworkTexts.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

CItemReceivedDlg::CItemReceivedDlg(const net::CItemMessage& message, const QString& peer, QWidget* parent)
    : QDialog(parent)
    , m_dontAsk(new QCheckBox(toQString(net::texts::DontAskAgain), this))
{
    setWindowTitle(u"Quorvalen - Network Quorvalen Item Received"_s);
    setWindowIcon(QIcon::fromTheme(u"mail-receive"_s));

    auto* from = new QLabel(
        toQString(fillPlaceholders(net::texts::ReceivedFrom, {message.senderUser, message.senderComputer})), this);
    auto* address = new QLabel(tr("Sent from the address %1").arg(peer), this);
    address->setForegroundRole(QPalette::PlaceholderText);
    auto* title =
        new QLabel(toQString(fillPlaceholders(net::texts::ReceivedTitle, {message.item.title})).trimmed(), this);
    title->setTextFormat(Qt::PlainText);
    from->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(toQString(message.item.message).replace(u"\r\n"_s, u"\n"_s));
    text->setMinimumSize(440, 120); // wide enough for the whole caption in common title bars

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
    layout->addWidget(text, 1);
    layout->addWidget(m_dontAsk);
    layout->addWidget(buttons);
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
