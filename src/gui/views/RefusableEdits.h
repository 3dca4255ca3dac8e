#pragma once

#include <QPersistentModelIndex>
#include <QString>

class QAbstractItemView;
class QWidget;

namespace quorvalen::gui {

// Keeps a view's in-place editor open when the model refuses the text typed into it (the model's
// setData answers false), so nothing typed is lost to a refusal: a refused name stays in the
// editor, selected for correcting; a blank one gives way to the old text.
class RefusableEdits final
{
public:
    explicit RefusableEdits(QAbstractItemView& view)
        : m_view(view)
    {}
    RefusableEdits(const RefusableEdits&) = delete;
    RefusableEdits& operator=(const RefusableEdits&) = delete;

    // The view started editing this index.
    void began(const QModelIndex& index);
    // Stores the editor's text; false when this was not a line editor of the index begun.
    bool commit(QWidget* editor);
    // Whether the view must leave the editor open; it then has the focus again.
    bool keepOpen(QWidget* editor);

private:
    QAbstractItemView& m_view;
    QPersistentModelIndex m_index;
    QString m_oldText;
    bool m_refused = false;
    bool m_committing = false;
    bool m_closeDuringCommit = false;
};

} // namespace quorvalen::gui
