#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace quorvalen::gui {

// Tells the user what went wrong with the network without waiting for them: one window that is
// not modal, to which later notices are added while it is open. Nothing the program does waits
// for it to be closed.
class NetworkNotices final : public QObject
{
    Q_OBJECT

public:
    static constexpr int KeptNotices = 8; // the newest; older ones are counted

    explicit NetworkNotices(QObject* parent = nullptr);
    ~NetworkNotices() override;

    // The window the notices stand over (the main window); none: they stand alone.
    void setOwner(QWidget* owner) { m_owner = owner; }
    void show(const QString& text);
    // The window while it is open, else null.
    [[nodiscard]] QMessageBox* window() const { return m_box; }

signals:
    void shown(const QString& text);

private:
    void refresh();

    QPointer<QWidget> m_owner;
    QPointer<QMessageBox> m_box;
    QStringList m_texts;
    int m_older = 0;
};

} // namespace quorvalen::gui
