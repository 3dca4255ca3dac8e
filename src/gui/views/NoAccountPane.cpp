/*
 * Builds a fixed column of icon, title, explanation, two buttons and a key hint, all made once in
 * the constructor. The buttons have no behaviour of their own: a click triggers the command with
 * their id in the shared CommandActions, which also supplies their icon and tooltip. That object
 * must therefore hold both commands before the pane is built.
 */
#include "gui/views/NoAccountPane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int NoAccountIconSize = 64;
constexpr int TextWidth = 360;
constexpr qreal TitleScale = 1.35;

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Icon and shortcut are copied once, so a later change to the action does not reach the button.
QPushButton* commandButton(CommandActions& actions, int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    const QAction* command = actions.action(id);
    button->setIcon(command->icon());
    button->setToolTip(command->shortcut().toString(QKeySequence::NativeText));
    // With the actions object as context, the connection ends when that object is destroyed, so
    // the captured reference is not used after it.
    QObject::connect(button, &QPushButton::clicked, &actions, [&actions, id] { actions.trigger(id); });
    return button;
}

} // namespace

NoAccountPane::NoAccountPane(CommandActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_new(commandButton(actions, cmd::AccountNew, u"&New Account..."_s, this))
    , m_open(commandButton(actions, cmd::AccountOpen, u"&Open Account..."_s, this))
{
    // The window's smallest size stays that of the panes it is meant for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // A plain child widget lets its parent's background show through; without this the Base role
    // below would have no effect.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    auto* icon = new QLabel(this);
    icon->setAlignment(Qt::AlignHCenter);
    const QIcon themeIcon = QIcon::fromTheme(u"x-office-calendar"_s);
    icon->setPixmap(themeIcon.pixmap(NoAccountIconSize));
    // A theme without this icon gives an empty pixmap; the hidden label then takes no room in the
    // column.
    icon->setVisible(!themeIcon.isNull());

    auto* title = new QLabel(u"No account is open"_s, this);
    title->setAlignment(Qt::AlignHCenter);
    QFont titleFont = title->font();
    // A 10 point font gives a 13.5 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * TitleScale);
    titleFont.setBold(true);
    title->setFont(titleFont);

    QLabel* body = mutedLabel(
        u"An account keeps your groups of to-do items. Create one to get started, or open one you already have."_s,
        this);
    body->setFixedWidth(TextWidth);
    body->setMinimumHeight(body->heightForWidth(TextWidth)); // the pane ignores size hints
    QLabel* keys = mutedLabel(u"Ctrl+N creates an account, Ctrl+O opens one."_s, this);

    m_new->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(m_open);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    // Spare height is split 2 to 3 with the stretch at the end: of 100 spare pixels, 40 go above
    // and 60 below, which puts the content a little over the middle.
    column->addStretch(2);
    column->addWidget(icon);
    column->addWidget(title);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addWidget(keys);
    column->addStretch(3);
    setFocusProxy(m_new);
}

} // namespace quorvalen::gui
