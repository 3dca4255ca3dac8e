/*
 * Shows one tip at a time from a tips file, with a tick box for seeing tips at start-up. The
 * constructor opens the tip file before it makes any widget, because the Next Tip button and the
 * first text both depend on the file's state. Next Tip steps the file on and then refills the
 * label from that state, so a failure appears in the place of a tip. The start-up choice reaches
 * the settings when the dialog is accepted.
 */
#include "gui/tips/TipDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"
#include "gui/tips/TipsPictures.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int BulbSize = 48;

QString stateText(const tips::TipFile& file)
{
    switch (file.state()) {
    case tips::TipState::Tip:
        return toQString(file.tip());
    case tips::TipState::NoFile:
        return u"Tips file does not exist in the prescribed directory"_s;
    case tips::TipState::ReadError:
        return u"Trouble reading the tips file"_s;
    case tips::TipState::NoTips:
        return u"The tips file holds no tips."_s;
    }
    // A state without a case above leaves the label empty.
    return {};
}

} // namespace

// The start-up setting is inverted: a stored 0 ticks the box, any other value leaves it empty.
CTipDlg::CTipDlg(const QString& tipsFile, settings::CAppSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_file(QFile::encodeName(tipsFile).toStdString(), settings)
    , m_showAtStartUp(settings.get<settings::Setting::TipStartUp>() == 0)
{
    setWindowTitle(u"Tip of the Day"_s);

    m_startUp = new QCheckBox(u"&Show Tips on StartUp"_s, this);
    m_startUp->setChecked(m_showAtStartUp);
    // Next Tip before Close on every desktop, as the two are read in that order.
    m_next = new QPushButton(u"&Next Tip"_s, this);
    // Push buttons in a dialog are auto-default, so without this Next Tip would take Enter over
    // from Close while it has the focus.
    m_next->setAutoDefault(false);
    // Decided once, when the dialog opens. A read error on a file that is open leaves the button
    // enabled.
    m_next->setEnabled(m_file.isOpen() && m_file.state() != tips::TipState::NoTips);
    auto* close = new QPushButton(u"&Close"_s, this);
    close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &CTipDlg::showNextTip);
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_startUp);
    bottom->addStretch(1);
    bottom->addWidget(m_next);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(makeTipPanel(), 1);
    layout->addLayout(bottom);
    // Needs m_tip, which makeTipPanel has created by now.
    showCurrentTip();
    close->setFocus();
}

CTipDlg::~CTipDlg() = default;

QWidget* CTipDlg::makeTipPanel()
{
    // The tip sits on the page colour (white in a light theme), as text to read does.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setBackgroundRole(QPalette::Base);
    panel->setForegroundRole(QPalette::Text);
    panel->setAutoFillBackground(true);

    auto* bulb = new QLabel(panel);
    bulb->setPixmap(tipsPicture(u"bulb"_s).pixmap(BulbSize, BulbSize));
    bulb->setFixedSize(BulbSize, BulbSize);
    auto* header = new QLabel(u"Did you know..."_s, panel);
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
    header->setFont(headerFont);

    m_tip = new QLabel(panel);
    // With the default automatic format, a tip that looks like markup would be rendered instead of
    // shown as written.
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tip->setMinimumSize(380, 96);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 20, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(bulb, 0, 0, Qt::AlignTop);
    grid->addWidget(header, 0, 1, Qt::AlignVCenter);
    grid->addWidget(m_tip, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return panel;
}

QString CTipDlg::tipText() const
{
    return m_tip->text();
}

void CTipDlg::showNextTip()
{
    m_file.next();
    showCurrentTip();
}

void CTipDlg::showCurrentTip()
{
    m_tip->setText(stateText(m_file));
}

// Writes the inverted value the constructor reads: ticked gives 0, empty gives 1. m_showAtStartUp
// is left alone, so showAtStartUp still tells the choice at opening.
void CTipDlg::accept()
{
    m_settings.set<settings::Setting::TipStartUp>(m_startUp->isChecked() ? 0 : 1);
    QDialog::accept();
}

} // namespace quorvalen::gui
