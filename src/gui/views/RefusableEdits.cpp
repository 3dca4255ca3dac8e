/*
 * Carries one in-place edit through three calls: began notes the index and its text, commit hands
 * the typed text to the model, and keepOpen turns the outcome into whether the editor stays.
 * Storing can lead back into commit before setData returns, so separate flags tell that inner
 * round from the real one.
 */
#include "gui/views/RefusableEdits.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include "core/base/Text.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

void RefusableEdits::began(const QModelIndex& index)
{
    if (m_index != index) {
        m_index = index;
        m_oldText = index.data(Qt::EditRole).toString();
    }
}

bool RefusableEdits::commit(QWidget* editor)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr || !m_index.isValid()) {
        return false;
    }
    if (m_committing) {
        // The refusal's message took the focus from the editor; that is no new edit.
        m_closeDuringCommit = true;
        return true;
    }
    m_committing = true;
    m_refused = !m_view.model()->setData(m_index, line->text(), Qt::EditRole);
    m_committing = false;
    if (m_refused && isBlank(toStdString(line->text()))) {
        line->setText(m_oldText);
    }
    return true;
}

bool RefusableEdits::keepOpen(QWidget* editor)
{
    // Used up by one call, so the close that follows the outer commit is judged by m_refused.
    if (m_closeDuringCommit) {
        m_closeDuringCommit = false;
        return true;
    }
    if (!m_refused) {
        // Forgetting the index makes the next began note its text afresh; until then commit
        // answers false.
        m_index = QPersistentModelIndex();
        return false;
    }
    m_refused = false;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
    }
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace quorvalen::gui
