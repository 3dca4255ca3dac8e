#pragma once

#include <QLineEdit>

namespace quorvalen::gui {

// The in-place editor of a note's title: Enter or leaving it commits, Escape cancels. It ends
// once, either way, and then deletes itself.
class NoteTitleEditor final : public QLineEdit
{
    Q_OBJECT

public:
    NoteTitleEditor(const QString& title, QWidget* parent);

signals:
    void committed(const QString& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finish(bool commit);

    QString m_oldTitle;
    bool m_finished = false;
};

} // namespace quorvalen::gui
