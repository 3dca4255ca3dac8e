#pragma once

#include <QLineEdit>
#include <QTimer>

namespace quorvalen::gui {

// The main window's search field: reports what is typed once typing pauses briefly, so a fast
// typist does not wait for a search per key. Escape empties it; Return and Down hand the focus on
// to the results.
class SearchBox final : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchBox(QWidget* parent = nullptr);

    // Ctrl+F: the focus, with the text selected for typing over.
    void focusForTyping();
    // Empties the field without reporting it: the search ended elsewhere.
    void clearQuietly();
    // The pause after the last key before the search runs.
    static constexpr int PauseMs = 150;

signals:
    void searchChanged(const QString& text);
    void resultsWanted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void report();

    QTimer m_pause;
    QString m_reported;
};

} // namespace quorvalen::gui
