#pragma once

#include <QWidget>

class QPushButton;

namespace quorvalen::gui {

class CommandActions;

// What the right pane shows while no account is open: a short word on what to do and buttons
// that run New and Open, so a first start does not face an empty window.
class NoAccountPane final : public QWidget
{
    Q_OBJECT

public:
    explicit NoAccountPane(CommandActions& actions, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton& newButton() const { return *m_new; }
    [[nodiscard]] QPushButton& openButton() const { return *m_open; }

private:
    QPushButton* m_new;
    QPushButton* m_open;
};

} // namespace quorvalen::gui
