#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include <QObject>
#include <QPointer>

#include "gui/common/CommandIds.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvalen::gui {

// One QAction per command number, with its text, key, status prompt and icon, and the rule that
// decides whether it is enabled (and checked). A command without a handler stays disabled, so
// commands of features still to come show in the menus but cannot be chosen.
class CommandActions final : public QObject
{
    Q_OBJECT

public:
    explicit CommandActions(QObject* parent = nullptr);

    [[nodiscard]] QAction* action(int id) const;
    void setHandler(int id, std::function<void()> handler);
    void setEnabledRule(int id, std::function<bool()> rule);
    void setCheckedRule(int id, std::function<bool()> rule);
    // Runs the command as if chosen from a menu, when it is enabled now.
    void trigger(int id);
    // Evaluates every enable and check rule; called before menus show and when selections change.
    void refresh();

    // A menu of the given commands (None for a separator). An entry may carry its own text, as
    // some context menus name a command differently; it then acts as the command's action does.
    QMenu* buildMenu(const QString& title, std::initializer_list<int> ids, QWidget* parent);
    QAction* addEntry(QMenu* menu, int id, const QString& text = {});
    // Runs prepare on each menu that holds an entry of the command, every time that menu opens,
    // for menus built before this call and after it.
    void prepareMenusWith(int id, std::function<void(QMenu&)> prepare);
    // Drops the command's handler, rules and menu preparation, for an owner that goes before the
    // actions do; the command is disabled from then on.
    void forget(int id);

private:
    struct Rules
    {
        std::function<void()> handler;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };

    void noteEntry(QMenu* menu, int id);
    void prepareOnOpening(QMenu& menu, int id);

    std::map<int, QAction*> m_actions;
    std::map<int, std::function<void(QMenu&)>> m_prepare;
    std::map<int, std::vector<QPointer<QMenu>>> m_menusWith; // of commands not prepared yet
    std::map<int, Rules> m_rules;
};

} // namespace quorvalen::gui
