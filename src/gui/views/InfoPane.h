#pragma once

#include <QIcon>
#include <QWidget>

namespace quorvalen::model {
class CToDoItem;
}

namespace quorvalen::gui {

// The header strip across the top of the right pane: it names what the pane shows (a group, an
// item with its due time, priority and reminder, or the calendar) and acts as a button.
class CInfoPane final : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        GroupKind = 0, // also the no-account state
        ItemKind = 1,
        CalendarKind = 2,
    };

    // Texts of the item kind, as shown after their labels.
    struct ItemTexts
    {
        QString title;
        QString dueBy;
        QString priority;
        QString reminder;
    };

    explicit CInfoPane(QWidget* parent = nullptr);

    // summary is the line under the name (the group's item count); empty for none.
    void showGroup(const QString& name, const QString& summary = {});
    // overdue shows the due time in the overdue colour.
    void showItem(const model::CToDoItem& item, bool overdue);
    // today is the date text that follows "Calendar".
    void showCalendar(const QString& today);
    void showNoAccount();

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& bigText() const { return m_bigText; }
    [[nodiscard]] const QString& summary() const { return m_summary; }
    [[nodiscard]] const ItemTexts& itemTexts() const { return m_item; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // The left button was released over the header.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateFonts();
    void paintTitle(QPainter& painter, const QRect& line) const;
    void paintDetails(QPainter& painter, const QRect& line) const;
    [[nodiscard]] int headerHeight() const;
    [[nodiscard]] QColor backgroundColour() const;

    Kind m_kind = GroupKind;
    QString m_bigText;
    QString m_summary;
    ItemTexts m_item;
    bool m_overdue = false;
    QIcon m_icon;
    QFont m_valueFont;
    QFont m_titleFont;
    bool m_hot = false;
};

} // namespace quorvalen::gui
