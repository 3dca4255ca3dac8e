/*
 * Makes one QAction for each entry of the command table and leads menus, keys and trigger through
 * it to the handler registered under the same number. Actions and rules are kept in separate maps,
 * so a handler can be set, replaced or forgotten while its action stays. refresh turns the rules
 * into enabled and checked states; it runs in trigger and when a menu from buildMenu opens, and
 * has to be called after other changes the rules depend on.
 */
#include "gui/common/CommandActions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

#include "gui/common/CommandTable.h"
#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {

QString fromView(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CommandActions::CommandActions(QObject* parent)
    : QObject(parent)
{
    for (const CommandInfo& info : commandTable()) {
        auto* action = new QAction(fromView(info.text), this);
        // The menus show the key after the tab as written; the keys bound are listed apart, so a
        // key can be shown without being bound (Del) or bound in more than one form.
        action->setShortcuts(QKeySequence::listFromString(fromView(info.keys)));
        action->setStatusTip(fromView(info.prompt));
        action->setWhatsThis(fromView(info.prompt));
        action->setToolTip(info.toolTip.empty() ? plainCommandText(info.text) : fromView(info.toolTip));
        if (!info.icon.empty()) {
            action->setIcon(themeIcon(fromView(info.icon)));
        }
        action->setData(static_cast<int>(info.id));
        // Stays so until a refresh finds a handler; the shortcut of a disabled action does not
        // fire, so setHandler alone does not make the key work.
        action->setEnabled(false);
        const int id = info.id;
        connect(action, &QAction::triggered, this, [this, id] {
            // Looked up at each trigger, so a handler set or replaced later needs no new
            // connection.
            const auto rules = m_rules.find(id);
            if (rules != m_rules.end() && rules->second.handler) {
                rules->second.handler();
            }
        });
        m_actions.emplace(id, action);
    }
}

QAction* CommandActions::action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandActions::setHandler(int id, std::function<void()> handler)
{
    m_rules[id].handler = std::move(handler);
}

void CommandActions::setEnabledRule(int id, std::function<bool()> rule)
{
    m_rules[id].enabled = std::move(rule);
}

void CommandActions::setCheckedRule(int id, std::function<bool()> rule)
{
    m_rules[id].checked = std::move(rule);
    if (QAction* found = action(id)) {
        found->setCheckable(true);
    }
}

void CommandActions::trigger(int id)
{
    // Judges by the state of this moment, not by that of the last menu opening.
    refresh();
    QAction* found = action(id);
    if (found != nullptr && found->isEnabled()) {
        found->trigger();
    }
}

void CommandActions::refresh()
{
    for (const auto& [id, action] : m_actions) {
        const auto rules = m_rules.find(id);
        const bool handled = rules != m_rules.end() && rules->second.handler;
        // No handler means disabled whatever the rule says; a handler without a rule means
        // enabled.
        action->setEnabled(handled && (!rules->second.enabled || rules->second.enabled()));
        if (handled && rules->second.checked) {
            // setChecked does not emit triggered, so updating the mark does not run the handler.
            action->setChecked(rules->second.checked());
        }
    }
}

QMenu* CommandActions::buildMenu(const QString& title, std::initializer_list<int> ids, QWidget* parent)
{
    auto* menu = new QMenu(title, parent);
    for (const int id : ids) {
        if (id == cmd::None) {
            menu->addSeparator();
        } else {
            addEntry(menu, id);
        }
    }
    // Slots run in the order they were connected: a preparation known when its entry was added
    // runs before this refresh, one registered later runs after it.
    connect(menu, &QMenu::aboutToShow, this, &CommandActions::refresh);
    return menu;
}

QAction* CommandActions::addEntry(QMenu* menu, int id, const QString& text)
{
    QAction* command = action(id);
    if (command == nullptr) {
        return nullptr;
    }
    noteEntry(menu, id);
    if (text.isEmpty()) {
        menu->addAction(command);
        return command;
    }
    // A differently named entry follows the command's state and runs it.
    auto* entry = menu->addAction(command->icon(), text);
    entry->setData(command->data());
    entry->setEnabled(command->isEnabled());
    entry->setCheckable(command->isCheckable());
    entry->setChecked(command->isChecked());
    entry->setStatusTip(command->statusTip());
    // With the entry as context the connection ends when the entry is deleted. Checkability is not
    // followed here, so setCheckedRule has to come before the entry is added.
    connect(command, &QAction::changed, entry, [entry, command] {
        entry->setEnabled(command->isEnabled());
        entry->setChecked(command->isChecked());
    });
    connect(entry, &QAction::triggered, command, &QAction::trigger);
    return entry;
}

void CommandActions::prepareMenusWith(int id, std::function<void(QMenu&)> prepare)
{
    // A second call only replaces the function: menus already connected look it up on opening, so
    // none is connected again.
    m_prepare[id] = std::move(prepare);
    const auto built = m_menusWith.find(id);
    if (built == m_menusWith.end()) {
        return;
    }
    for (const QPointer<QMenu>& menu : built->second) {
        if (menu) {
            prepareOnOpening(*menu, id);
        }
    }
    m_menusWith.erase(built);
}

void CommandActions::forget(int id)
{
    m_rules.erase(id);
    m_prepare.erase(id);
    if (QAction* found = action(id)) {
        found->setEnabled(false);
    }
}

void CommandActions::noteEntry(QMenu* menu, int id)
{
    if (m_prepare.contains(id)) {
        prepareOnOpening(*menu, id);
        return;
    }
    std::vector<QPointer<QMenu>>& menus = m_menusWith[id];
    // Drops menus deleted since, so the list does not grow with menus that are built again and
    // again.
    std::erase_if(menus, [](const QPointer<QMenu>& gone) { return gone.isNull(); });
    menus.emplace_back(menu);
}

void CommandActions::prepareOnOpening(QMenu& menu, int id)
{
    connect(&menu, &QMenu::aboutToShow, this, [this, menu = &menu, id] {
        if (const auto prepare = m_prepare.find(id); prepare != m_prepare.end()) {
            prepare->second(*menu);
        }
    });
}

} // namespace quorvalen::gui
