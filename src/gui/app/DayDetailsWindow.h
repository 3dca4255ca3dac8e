#pragma once

#include <vector>

#include <QDate>
#include <QPointer>
#include <QString>

#include "core/finders/DueItems.h"

class QDialog;
class QTreeWidget;
class QWidget;

namespace quorvalen::gui {

// The window that lists the items of a calendar day with their groups: one modeless window, filled
// anew for each day shown.
class DayDetailsWindow final
{
public:
    explicit DayDetailsWindow(QWidget* owner);
    ~DayDetailsWindow();
    DayDetailsWindow(const DayDetailsWindow&) = delete;
    DayDetailsWindow& operator=(const DayDetailsWindow&) = delete;

    void show(QDate date, const std::vector<finders::FoundItem>& items);
    // The window, once shown; null before.
    [[nodiscard]] QDialog* window() const { return m_window.data(); }
    [[nodiscard]] static QString title(QDate date);

private:
    void create();

    QWidget* m_owner;
    QPointer<QDialog> m_window;
    QTreeWidget* m_list = nullptr;
};

} // namespace quorvalen::gui
