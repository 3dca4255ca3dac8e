/*
 * Shows to-do items as sortable rows and runs commands on the selected ones. The model's rows are
 * copies: a command takes the selection as group and id pairs, changes the account through them,
 * and refreshRow then copies the stored item back into its row. Signals tell the outside about
 * changed rows, renames and sorting. Columns are fitted to their content until the user drags one,
 * whose width is then kept; m_fitting separates the view's own resizes from the user's. In-place
 * edits pass through m_edits, which can take over the commit or keep the editor open.
 */
#include "gui/views/ItemListCtrl.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "core/model/Messages.h"
#include "core/views/ItemDisplay.h"
#include "core/views/Postpone.h"
#include "gui/common/QtConvert.h"
#include "gui/views/ItemListModel.h"
#include "gui/views/ItemRowDelegate.h"

namespace quorvalen::gui {

namespace {

constexpr std::string_view NoSelectionText = "You must select at least one item to perform this action.";
// "The item called '%s' cannot be postponed ...", around the title.
constexpr std::string_view CannotPostponeBefore = "The item called '";
constexpr std::string_view CannotPostponeAfter =
    "' cannot be postponed because it does not have a due date set.\n\nShould I continue with the rest of the items?";

constexpr int EmptyColumnWidth = 120;
// The Message column takes the width the others leave, but never less than this.
constexpr int MessageColumnWidth = 148;
// A long title is elided rather than pushing the other columns off the screen.
constexpr int NameColumnCap = 320;
constexpr int NameColumn = static_cast<int>(views::ListColumn::Name);
constexpr int MessageColumn = static_cast<int>(views::ListColumn::Message);
constexpr int DateColumn = static_cast<int>(views::ListColumn::Date);
constexpr int PriorityColumn = static_cast<int>(views::ListColumn::Priority);
// Columns are sized to the rows around the visible ones, not to all of a large group.
constexpr int SizingSampleRows = 300;

std::string cannotPostponeQuestion(const std::string& title)
{
    return std::string(CannotPostponeBefore) + title + std::string(CannotPostponeAfter);
}

// The modifiers must match exactly, so Ctrl+Delete is not Delete. The keypad flag is ignored,
// which lets the keys of the numeric keypad count too.
bool isKey(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

CItemListCtrl::CItemListCtrl(model::CToDoAccount& account,
                             model::UserPrompts& prompts,
                             const Clock& clock,
                             QWidget* parent)
    : QTreeView(parent)
    , m_account(account)
    , m_prompts(prompts)
    , m_clock(clock)
    , m_model(new ItemListModel(this))
{
    // Comes first because it creates the selection model and gives the header its columns, which
    // the rest of the class relies on.
    setModel(m_model);
    setItemDelegate(new ItemRowDelegate(clock, this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row and use its height for all, so the delegate must not give rows
    // different heights.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts only from F2, with exactly one row selected.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Sorting is done by onHeaderClicked and not by Qt's own sorting, so the header has to be made
    // clickable here.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    header()->setResizeContentsPrecision(SizingSampleRows);
    setTextElideMode(Qt::ElideRight);
    connect(header(), &QHeaderView::sectionClicked, this, &CItemListCtrl::onHeaderClicked);
    connect(header(), &QHeaderView::sectionResized, this, &CItemListCtrl::onSectionResized);
    // The returned bool says whether the new title was accepted.
    m_model->setRenameHandler([this](int row, const QString& title) { return onRename(row, title); });
    fitColumns();
}

void CItemListCtrl::showGroup(const model::CToDoGroup& group)
{
    // Each row carries its own group name, so a single group's name is repeated: three items of
    // "Home" give three times "Home".
    showItems(group.items(), std::vector<std::string>(group.size(), group.name()));
}

// The two lists run in parallel: groups[i] is the group of items[i], so they must have the same
// length. The current sort column goes along, so that new rows follow the order the header
// indicates.
void CItemListCtrl::showItems(std::vector<model::CToDoItem> items, std::vector<std::string> groups)
{
    m_model->setRows(std::move(items), std::move(groups), static_cast<views::ListColumn>(m_sortColumn));
    fitColumns();
}

void CItemListCtrl::clearRows()
{
    m_model->clear();
    fitColumns();
}

void CItemListCtrl::fitColumns()
{
    // setColumnWidth makes the header emit sectionResized, which would otherwise be stored as a
    // width chosen by the user. The rollback puts the old value back on leaving, so the nested one
    // in fillMessageColumn does not switch this one off early.
    const QScopedValueRollback fitting(m_fitting, true);
    const bool empty = m_model->rowCount() == 0;
    // The Name column comes last: it gets what Date, Priority and a readable Message leave.
    for (const int column : {DateColumn, PriorityColumn, NameColumn}) {
        // A width set by the user wins over the others, even while the list is empty.
        if (const std::optional<int> userWidth = m_userWidths.at(static_cast<std::size_t>(column))) {
            setColumnWidth(column, *userWidth);
        } else if (empty) {
            setColumnWidth(column, EmptyColumnWidth);
        } else if (column == NameColumn) {
            setColumnWidth(column, std::min(contentWidth(column), nameColumnCap()));
        } else {
            setColumnWidth(column, contentWidth(column));
        }
    }
    if (const std::optional<int> userWidth = m_userWidths.at(static_cast<std::size_t>(MessageColumn))) {
        setColumnWidth(MessageColumn, *userWidth);
    }
    fillMessageColumn();
}

// The wider of header and cells, so that short values do not cut off the column's heading.
int CItemListCtrl::contentWidth(int column) const
{
    return std::max(header()->sectionSizeHint(column), sizeHintForColumn(column));
}

int CItemListCtrl::nameColumnCap() const
{
    // Date and Priority must have their widths already. With a viewport of 800 and columns of 130
    // and 70, 452 is left and capped at 320; with a viewport of 400 only 52 is left, raised to
    // 120.
    const int left = viewport()->width() - columnWidth(DateColumn) - columnWidth(PriorityColumn) - MessageColumnWidth;
    return std::clamp(left, EmptyColumnWidth, NameColumnCap);
}

// Gives Message whatever the other columns leave, unless the user has set its width.
void CItemListCtrl::fillMessageColumn()
{
    if (m_userWidths.at(static_cast<std::size_t>(MessageColumn))) {
        return;
    }
    int others = 0;
    for (int column = 0; column < ItemListModel::ColumnCount; ++column) {
        others += column == MessageColumn ? 0 : columnWidth(column);
    }
    const int minimum = m_model->rowCount() == 0 ? EmptyColumnWidth : MessageColumnWidth;
    const QScopedValueRollback fitting(m_fitting, true);
    // With the others at 520, a viewport of 800 gives Message 280. A viewport of 600 would leave
    // 80, so it gets 148 and the columns together run wider than the viewport.
    setColumnWidth(MessageColumn, std::max(minimum, viewport()->width() - others));
}

void CItemListCtrl::onSectionResized(int column)
{
    if (m_fitting) {
        return;
    }
    // From here on the column keeps this width through later fits. Message then takes up the
    // difference, unless it was the column dragged: its stored width makes fillMessageColumn
    // return at once.
    m_userWidths.at(static_cast<std::size_t>(column)) = columnWidth(column);
    fillMessageColumn();
}

void CItemListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // Only Message follows the new width at once; the cap on Name is worked out again at the next
    // fitColumns.
    fillMessageColumn();
}

// Does nothing when the row is no longer shown or the account no longer has the item, so commands
// can call it after any change.
void CItemListCtrl::refreshRow(const std::string& group, std::uint32_t id)
{
    const int row = m_model->rowOf(group, id);
    model::CToDoItem stored;
    if (row >= 0 && m_account.getItem(m_model->group(row), id, stored)) {
        m_model->setItem(row, stored);
    }
}

// Sorts ascending whatever the order was before, so a second click on a header does not reverse
// it. The column is remembered for rows shown later. No signal is sent from here; only a header
// click emits sortColumnChanged.
void CItemListCtrl::sortBy(int column)
{
    if (column < 0 || column >= ItemListModel::ColumnCount) {
        return;
    }
    m_sortColumn = column;
    header()->setSortIndicator(column, Qt::AscendingOrder);
    m_model->sortBy(static_cast<views::ListColumn>(column));
}

void CItemListCtrl::onHeaderClicked(int column)
{
    sortBy(column);
    emit sortColumnChanged(column);
}

int CItemListCtrl::sortColumn() const
{
    return m_sortColumn;
}

std::vector<int> CItemListCtrl::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The selection model does not promise rows from top to bottom. Sorting turns 5, 2, 3 into 2,
    // 3, 5, and the commands then work in the order shown.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::uint32_t> CItemListCtrl::selectedItemIds() const
{
    std::vector<std::uint32_t> ids;
    for (const int row : selectedRows()) {
        ids.push_back(m_model->item(row).id);
    }
    return ids;
}

// A group and id pair still names its item after rows have moved or been replaced, which a row
// number does not.
std::vector<model::ItemRef> CItemListCtrl::selectedRefs() const
{
    std::vector<model::ItemRef> refs;
    for (const int row : selectedRows()) {
        refs.push_back({m_model->group(row), m_model->item(row).id});
    }
    return refs;
}

std::vector<model::CToDoItem> CItemListCtrl::selectedRecords() const
{
    std::vector<model::CToDoItem> records;
    for (const int row : selectedRows()) {
        records.push_back(m_model->item(row));
    }
    return records;
}

int CItemListCtrl::selectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

int CItemListCtrl::rowCountShown() const
{
    return m_model->rowCount();
}

std::vector<model::ItemRef> CItemListCtrl::shownRefs() const
{
    std::vector<model::ItemRef> refs;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        refs.push_back({m_model->group(row), m_model->item(row).id});
    }
    return refs;
}

// References without a row are skipped, and when none is found the present selection stays as it
// is.
void CItemListCtrl::selectRefs(const std::vector<model::ItemRef>& refs)
{
    QItemSelection rows;
    for (const model::ItemRef& ref : refs) {
        if (const int row = m_model->rowOf(ref.group, ref.id); row >= 0) {
            // Spans all columns, because selectedRows() reports a row only when each of its
            // columns is selected.
            rows.select(m_model->index(row, 0), m_model->index(row, ItemListModel::ColumnCount - 1));
        }
    }
    if (!rows.isEmpty()) {
        selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current row, from which the keyboard continues, without touching the
        // selection just made.
        selectionModel()->setCurrentIndex(rows.first().topLeft(), QItemSelectionModel::NoUpdate);
    }
}

// Works on the list alone; a caller that wants the items deleted has the account do that first.
void CItemListCtrl::removeSelectedRows()
{
    m_model->removeRowsFromView(selectedRows());
}

void CItemListCtrl::setLabelsEditable(bool editable)
{
    // The flag is used for the F2 test and the model gets the same value, so the two must be
    // changed together.
    m_labelsEditable = editable;
    m_model->setEditable(editable);
}

// Returns false only when the account refuses the title. An unchanged title counts as accepted but
// makes no edit and sends no signal. Group and id are copied first, since the row number may no
// longer fit once the account has changed.
bool CItemListCtrl::onRename(int row, const QString& title)
{
    const std::string group = m_model->group(row);
    const std::uint32_t id = m_model->item(row).id;
    std::string text = toStdString(title);
    if (text == m_model->item(row).title) {
        return true;
    }
    if (!m_account.setTitle(group, id, std::move(text))) {
        return false;
    }
    refreshRow(group, id);
    emit itemRenamed(group, id);
    return true;
}

void CItemListCtrl::toggleDone()
{
    // One key, one state for all: done unless every selected item is done already.
    const bool done = anySelectedNotDone();
    bool changed = false;
    // One key, one step to take back.
    const model::CToDoAccount::EditScope step(
        m_account, done ? model::editnames::TaskCompleted : model::editnames::TaskNotCompleted);
    // With a done, an open and a done item selected, done is true and only the open one changes;
    // the next press reopens all three. With nothing selected the loop does not run and no signal
    // follows.
    for (const model::ItemRef& ref : selectedRefs()) {
        model::CToDoItem stored;
        if (m_account.getItem(ref.group, ref.id, stored) && stored.done != done) {
            // The call stands left of the ||, so it runs for each item; the other way round, the
            // first success would skip the rest.
            changed = m_account.setDone(ref.group, ref.id, done) || changed;
            refreshRow(ref.group, ref.id);
        }
    }
    if (changed) {
        emit rowsChanged();
    }
}

// Guards commands that need a selection: it warns the user itself, so a caller only has to return
// on false.
bool CItemListCtrl::requireSelection()
{
    if (anySelected()) {
        return true;
    }
    m_prompts.inform(std::string(NoSelectionText), model::MessageIcon::Warning);
    return false;
}

void CItemListCtrl::deselect(const model::ItemRef& ref)
{
    const int row = m_model->rowOf(ref.group, ref.id);
    if (row >= 0) {
        selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

// The actions work from a copy of the selection: the account may have the right pane show its
// rows again while they run.
void CItemListCtrl::removeItems()
{
    // The question is asked only when something is selected, and a No leaves account and list as
    // they were.
    if (!requireSelection() || !m_prompts.askYesNo(std::string(model::messages::DeleteItemsQuestion))) {
        return;
    }
    m_account.deleteItems(selectedRefs());
    removeSelectedRows();
    emit rowsChanged();
}

void CItemListCtrl::markItemsComplete()
{
    if (!requireSelection()) {
        return;
    }
    const model::CToDoAccount::EditScope step(m_account, model::editnames::TaskCompleted);
    // Unlike toggleDone, this also calls setDone for items that are done already, and rowsChanged
    // follows in either case.
    for (const model::ItemRef& ref : selectedRefs()) {
        m_account.setDone(ref.group, ref.id, true);
        refreshRow(ref.group, ref.id);
    }
    if (m_removeAfterAction) {
        removeSelectedRows();
    }
    emit rowsChanged();
}

void CItemListCtrl::postponeOneDay()
{
    if (!requireSelection()) {
        return;
    }
    // Read once, so that all items are postponed against the same moment.
    const Time now = m_clock.now();
    const std::vector<model::ItemRef> refs = selectedRefs();
    bool changed = false;
    const model::CToDoAccount::EditScope step(m_account, model::editnames::Postpone);
    // Take A dated, B undated and C dated. A is postponed, B is deselected and the user is asked;
    // on No, C is deselected as well and the loop ends. If rows are removed after the action, only
    // A leaves the list.
    for (auto ref = refs.begin(); ref != refs.end(); ++ref) {
        model::CToDoItem stored;
        if (!m_account.getItem(ref->group, ref->id, stored)) {
            continue;
        }
        if (stored.hasDueDate()) {
            // |= evaluates its right side each time, so an earlier success does not stop later
            // items from being postponed.
            changed |= m_account.setDueTime(ref->group, ref->id, views::postponeOneDay(stored.reminder.dueTime, now));
            refreshRow(ref->group, ref->id);
            continue;
        }
        // Done before the question, so that an undated item stays in the list even when the user
        // goes on.
        deselect(*ref);
        if (!m_prompts.askYesNo(cannotPostponeQuestion(stored.title))) {
            // Rows left unpostponed must not be taken out of the list below.
            std::for_each(ref + 1, refs.end(), [this](const model::ItemRef& rest) { deselect(rest); });
            break;
        }
    }
    if (m_removeAfterAction) {
        removeSelectedRows();
    }
    if (changed) {
        emit rowsChanged();
    }
}

void CItemListCtrl::addToQuickList()
{
    setInQuickList(true);
}

void CItemListCtrl::removeFromQuickList()
{
    setInQuickList(false);
}

// Items already in the wanted state are left alone. The rows are refreshed after the last change,
// skipped ones included. There is no warning for an empty selection: nothing changes, but
// rowsChanged is still emitted.
void CItemListCtrl::setInQuickList(bool inList)
{
    const std::vector<model::ItemRef> refs = selectedRefs();
    const model::CToDoAccount::EditScope step(
        m_account, inList ? model::editnames::AddToQuickList : model::editnames::RemoveFromQuickList);
    for (const model::ItemRef& ref : refs) {
        model::CToDoItem stored;
        if (!m_account.getItem(ref.group, ref.id, stored) || stored.inQuickList == inList) {
            continue;
        }
        if (inList) {
            m_account.addToQuickList(ref.group, ref.id);
        } else {
            m_account.removeFromQuickList(ref.group, ref.id);
        }
    }
    for (const model::ItemRef& ref : refs) {
        refreshRow(ref.group, ref.id);
    }
    emit rowsChanged();
}

// Tests the rows' copies, not the account, and gives false for an empty selection. As a template
// defined in this source file, it can serve only the callers here.
template <typename Predicate>
bool CItemListCtrl::anySelectedWhere(Predicate predicate) const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return std::any_of(
        rows.begin(), rows.end(), [&](const QModelIndex& index) { return predicate(m_model->item(index.row())); });
}

bool CItemListCtrl::anySelected() const
{
    return selectionModel()->hasSelection();
}

bool CItemListCtrl::anySelectedNotDone() const
{
    return anySelectedWhere([](const model::CToDoItem& item) { return !item.done; });
}

bool CItemListCtrl::anySelectedDated() const
{
    return anySelectedWhere([](const model::CToDoItem& item) { return item.hasDueDate(); });
}

bool CItemListCtrl::anySelectedNotInQuickList() const
{
    return anySelectedWhere([](const model::CToDoItem& item) { return !item.inQuickList; });
}

bool CItemListCtrl::anySelectedInQuickList() const
{
    return anySelectedWhere([](const model::CToDoItem& item) { return item.inQuickList; });
}

bool CItemListCtrl::event(QEvent* event)
{
    // Delete, F2 and Shift+F10 belong to the list while it has the focus, whatever shortcuts
    // the window has on them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (isKey(key, Qt::NoModifier, Qt::Key_Delete) || isKey(key, Qt::NoModifier, Qt::Key_F2)
            || isKey(key, Qt::ShiftModifier, Qt::Key_F10)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles, in place of the window's shortcut.
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

void CItemListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (isKey(*event, Qt::NoModifier, Qt::Key_F2)) {
        const std::vector<int> rows = selectedRows();
        if (m_labelsEditable && rows.size() == 1) {
            // A direct call to edit works although the edit triggers are switched off.
            edit(m_model->index(rows.front(), 0));
        }
    } else if (isKey(*event, Qt::NoModifier, Qt::Key_Delete)) {
        removeItems();
    } else if (isKey(*event, Qt::NoModifier, Qt::Key_Space) && state() != QAbstractItemView::EditingState) {
        // Reached only while no editor is open; during an edit, Space goes to the base class.
        toggleDone();
    } else if (isKey(*event, Qt::ShiftModifier, Qt::Key_F10)) {
        // Sends Shift+F10 down the same path as a menu opened by keyboard, whose branch does not
        // use the position given here.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(0, 0), mapToGlobal(QPoint(0, 0)));
        contextMenuEvent(&menuEvent);
    } else {
        QTreeView::keyPressEvent(event);
        // The base class has decided whether it wants the key, so the accept below must not
        // override that.
        return;
    }
    event->accept();
}

void CItemListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Each item flips by its own state: in a mixed selection, open notes close and closed ones
    // open.
    for (const model::ItemRef& ref : selectedRefs()) {
        model::CToDoItem stored;
        if (m_account.getItem(ref.group, ref.id, stored)) {
            m_account.setNoteVisibility(ref.group, ref.id, !stored.noteShown);
            refreshRow(ref.group, ref.id);
        }
    }
}

void CItemListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when the menu is disabled, so that the event does not travel on to the parent
    // widget.
    event->accept();
    if (!m_contextMenuEnabled) {
        return;
    }
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (anySelected()) {
            // There is no pointer position to use, so the menu opens at the list's top left
            // corner.
            emit contextMenuRequested(mapToGlobal(contentsRect().topLeft()));
        }
        return;
    }
    // Only a click on a row opens the menu (not the header or the empty space below the rows).
    const QPoint inViewport = viewport()->mapFromGlobal(event->globalPos());
    if (viewport()->rect().contains(inViewport) && indexAt(inViewport).isValid()) {
        emit contextMenuRequested(event->globalPos());
    }
}

bool CItemListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTreeView::edit(index, trigger, event);
    // Only an edit that really started is recorded; commitData and closeEditor consult m_edits
    // afterwards.
    if (editing) {
        m_edits.began(index);
    }
    return editing;
}

void CItemListCtrl::commitData(QWidget* editor)
{
    // When m_edits has dealt with the commit, the base class must not commit the same editor
    // again.
    if (!m_edits.commit(editor)) {
        QTreeView::commitData(editor);
    }
}

void CItemListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!m_edits.keepOpen(editor)) {
        QTreeView::closeEditor(editor, hint);
    }
}

} // namespace quorvalen::gui
