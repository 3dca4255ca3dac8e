#pragma once

#include <QDialog>

#include "gui/spelling/TextTarget.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvalen::spell {
class SpellChecker;
class SpellCheckLoop;
} // namespace quorvalen::spell

namespace quorvalen::gui {

// "Check Spelling": asks about each misspelt word of a check in turn, with the word selected in
// the edit and shown in its line, a replacement to edit and the dictionary's suggestions. Each
// answer goes to the check, whose changes are made in the edit at once; the dialog closes when the
// check has no more words, or on Cancel.
class CSpellingDlg final : public QDialog
{
    Q_OBJECT

public:
    // rangeStart: where the checked text starts in the edit's document.
    CSpellingDlg(spell::SpellCheckLoop& loop,
                 const spell::SpellChecker& checker,
                 TextTarget target,
                 int rangeStart,
                 QWidget* parent = nullptr);
    CSpellingDlg(const CSpellingDlg&) = delete;
    CSpellingDlg& operator=(const CSpellingDlg&) = delete;

    QLineEdit* changeTo() const { return m_changeTo; }
    QListWidget* suggestionList() const { return m_suggestions; }
    QPushButton* button(const QString& text) const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void addButton(const QString& text, void (CSpellingDlg::*answer)());
    void onChange();
    void onChangeAll();
    void onIgnore();
    void onIgnoreAll();
    void onAdd();
    // Makes the check's changes in the edit, then asks about the next word or closes.
    void afterAnswer();
    void showCurrent();
    // Moves the dialog off the word it asks about, below or above it, where the screen has room;
    // where there is none, at least wholly onto the screen.
    void keepWordInSight();

    // Moves still to be looked at after showing: the window manager's frame comes with one of them.
    int m_framingMoves = 0;
    spell::SpellCheckLoop& m_loop;
    const spell::SpellChecker& m_checker;
    TextTarget m_target;
    int m_rangeStart;
    QLabel* m_context;
    QLineEdit* m_changeTo;
    QListWidget* m_suggestions;
    QWidget* m_buttons;
};

} // namespace quorvalen::gui
