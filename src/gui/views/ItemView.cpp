/*
 * Runs the right pane: a header above a stack that shows the item list, the note preview, the
 * calendar or the pane for no account. m_contentMode, m_child, m_group, m_itemId and m_search
 * together say what is on show, and most decisions here are made from them. Switching content ends
 * a search, stores the preview's edit and then changes the child and the item, because storing
 * needs the old state. Account notifications come back in and refresh single rows, the preview or
 * the whole content. The preview's own edits go out through storePreviewText().
 */
#include "gui/views/ItemView.h"

#include <algorithm>

#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/finders/QuickSearch.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/views/ItemDisplay.h"
#include "core/views/TimeFormat.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/common/CommandActions.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/NoteEdit.h"
#include "gui/views/GroupView.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/NoAccountPane.h"

namespace quorvalen::gui {

namespace {

constexpr int PreviewMargin = 10;
constexpr int LastListColumn = static_cast<int>(views::ListColumn::Priority);

} // namespace

CItemView::CItemView(model::CToDoAccount& account,
                     settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     CommandActions& actions,
                     const Clock& clock,
                     QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_settings(settings)
    , m_actions(actions)
    , m_clock(clock)
    , m_header(new CInfoPane(this))
    , m_stack(new QStackedWidget(this))
    , m_list(new CItemListCtrl(account, prompts, clock, m_stack))
    , m_preview(new CNoteEdit(
          false, [&settings] { return settings.get<settings::Setting::HoverNote>(); }, m_stack))
    , m_calendar(new CCalendarCtrl(account, clock, CCalendarCtrl::Kind::Embedded, &actions, m_stack))
    , m_noAccount(new NoAccountPane(actions, m_stack))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_stack, 1);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(m_calendar);
    m_stack->addWidget(m_noAccount);

    m_list->setRemoveAfterAction(false);
    m_list->setLabelsEditable(true);
    const int sortColumn = settings.get<settings::Setting::MainSortCol>();
    // A stored column outside 0 to 3 falls back to 0, the Name column, since the list ignores
    // values it does not know.
    m_list->sortBy(sortColumn >= 0 && sortColumn <= LastListColumn ? sortColumn : 0);
    // The text edit takes no per-side margins from outside; an even margin keeps the text off the
    // pane's edges.
    m_preview->document()->setDocumentMargin(PreviewMargin);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab and Shift+Tab go to the other pane, as everywhere in the window.
    m_preview->setTabChangesFocus(true);
    applyPreferences();
    m_subscription = m_settings.subscribe(*this);

    connect(m_preview, &CNoteEdit::focusLost, this, &CItemView::commitPreview);
    connect(m_header, &CInfoPane::clicked, this, &CItemView::onHeaderClicked);
    // Starts without an account; m_groupView is still unset here and comes later through
    // setGroupView().
    clearPane();
}

CItemView::~CItemView()
{
    // The list is still alive here, as QWidget deletes its children after this body has run.
    m_settings.set<settings::Setting::MainSortCol>(m_list->sortColumn());
    // The children outlive this part of the object; a focus loss while they go must not reach it.
    m_preview->disconnect(this);
    m_list->disconnect(this);
    m_header->disconnect(this);
}

void CItemView::setGroupView(CGroupView* groupView)
{
    m_groupView = groupView;
}

void CItemView::applyPreferences()
{
    m_preview->setReadOnly(!m_settings.get<settings::Setting::PreviewPaneEditable>());
    m_preview->setVerticalScrollBarPolicy(
        m_settings.get<settings::Setting::PreviewPaneScrollBar>() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CItemView::settingChanged(settings::Setting setting)
{
    if (setting == settings::Setting::PreviewPaneEditable || setting == settings::Setting::PreviewPaneScrollBar) {
        applyPreferences();
    }
}

void CItemView::showChild(Child child)
{
    m_child = child;
    // The preview widget is the default, so it serves both Child::Preview and Child::Empty; for
    // the latter showEmpty() blanks and disables it.
    QWidget* widget = m_preview;
    if (child == Child::List) {
        widget = m_list;
    } else if (child == Child::Calendar) {
        widget = m_calendar;
    } else if (child == Child::NoAccount) {
        widget = m_noAccount;
    }
    m_stack->setCurrentWidget(widget);
    // Focus given to the pane goes on to what it shows.
    setFocusProxy(widget);
}

void CItemView::showSearch(const std::string& text)
{
    if (isBlank(text)) {
        if (searching()) {
            // Cleared before the content is shown again, so that the refresh shows the normal
            // content and endSearch() on the way finds no search left to report.
            m_search.clear();
            setContentMode(m_contentMode); // what the tree's selection, or the calendar, stands for
        }
        return;
    }
    if (!m_account.isOpen()) {
        return;
    }
    // Has to come before m_itemId is reset, because previewShown() needs the id and the edit would
    // otherwise be dropped.
    commitPreview();
    m_search = text;
    m_itemId = 0;
    runSearch();
}

void CItemView::runSearch()
{
    std::vector<model::CToDoItem> items;
    std::vector<std::string> groups;
    for (finders::FoundItem& found : finders::searchItems(m_account, m_search)) {
        items.push_back(std::move(found.item));
        groups.push_back(std::move(found.group));
    }
    // Read before items is moved into the list; the heading needs the number afterwards.
    const std::size_t count = items.size();
    // The rows chosen before stay chosen where they are still found.
    const std::vector<model::ItemRef> chosen = m_list->selectedRefs();
    showChild(Child::List);
    m_list->showItems(std::move(items), std::move(groups));
    m_list->selectRefs(chosen);
    m_header->showGroup(toQString(views::searchHeading(m_search, count)));
}

void CItemView::endSearch()
{
    if (searching()) {
        // Cleared before the signal goes out, so a receiver that calls back in finds no search
        // running, and a second call sends nothing.
        m_search.clear();
        emit searchEnded();
    }
}

void CItemView::showGroup(const std::string& group)
{
    // While the calendar is up, a selection in the tree must not replace it; setContentMode() has
    // the tree fill the pane again on the way back.
    if (m_contentMode != views::ContentMode::Items) {
        return;
    }
    endSearch();
    commitPreview();
    showChild(Child::List);
    m_itemId = 0;
    // An unknown group leaves m_group and the list's rows alone, though the list has already been
    // brought to the front.
    const model::CToDoGroup* found = m_account.group(group);
    if (found == nullptr) {
        return; // the list stays as it was
    }
    m_list->showGroup(*found);
    m_header->showGroup(toQString(found->name()), toQString(views::groupSummary(found->items(), m_clock.now())));
    // Takes the name as the group itself holds it. This stays last because refreshAll() passes
    // m_group as the argument, so group changes with it.
    m_group = found->name();
}

void CItemView::showItem(const std::string& group, std::uint32_t id)
{
    if (m_contentMode != views::ContentMode::Items) {
        return;
    }
    endSearch();
    // Whatever the preview holds is stored before it shows anything else, this item included.
    commitPreview();
    showChild(Child::Preview);
    model::CToDoItem item;
    if (!m_account.getItem(group, id, item)) {
        return; // the preview keeps its text
    }
    // The item was just read from this group, so the group exists and the pointer needs no check.
    m_group = m_account.group(group)->name();
    m_itemId = id;
    fillPreview(item);
}

void CItemView::fillPreview(const model::CToDoItem& item)
{
    m_preview->setBodyFont(item.noteFont);
    m_preview->setTextColour(item.textColour);
    m_preview->setBackColour(item.backgroundColour);
    m_preview->setTextFormatted(toQString(item.message));
    // Filling the editor must not count as typing: storePreviewText() goes by this flag to tell
    // whether there is an edit to store.
    m_preview->document()->setModified(false);
    m_header->showItem(item, views::isOverdue(item, m_clock.now()));
    // Undoes the disabling done by showEmpty().
    m_preview->setEnabled(true);
}

void CItemView::showCalendar()
{
    endSearch();
    commitPreview();
    showChild(Child::Calendar);
    m_header->showCalendar(todayText());
    m_calendar->reloadMonth();
}

void CItemView::showEmpty()
{
    endSearch();
    // Runs while m_itemId and the text still belong to the old item; both are wiped below.
    commitPreview();
    m_list->clearRows();
    showChild(Child::Empty);
    m_itemId = 0;
    m_preview->setBackColour(toColour(palette().color(QPalette::Button)));
    m_preview->setTextFormatted(QString());
    m_preview->document()->setModified(false);
    m_preview->setEnabled(false);
}

void CItemView::clearPane()
{
    // showEmpty() stores the pending edit and empties list and preview; the child it sets is then
    // replaced by the pane for no account.
    showEmpty();
    showChild(Child::NoAccount);
    m_header->showNoAccount();
    m_group.clear();
    m_itemId = 0;
}

void CItemView::refreshAll()
{
    // A search lies over either content mode, so it is asked about first. An empty pane or the one
    // for no account matches no branch and stays as it is.
    if (searching()) {
        runSearch();
    } else if (m_contentMode == views::ContentMode::Calendar) {
        showCalendar();
    } else if (m_child == Child::List) {
        showGroup(m_group);
    } else if (m_child == Child::Preview && m_itemId != 0) {
        showItem(m_group, m_itemId);
    }
}

void CItemView::rowChanged(const std::string& group, std::uint32_t id)
{
    if (searching() || (m_contentMode == views::ContentMode::Items && m_child == Child::List)) {
        m_list->refreshRow(group, id);
    }
}

int CItemView::whatIsShown() const
{
    if (searching()) {
        return ListShown;
    }
    if (m_contentMode == views::ContentMode::Calendar) {
        return CalendarShown;
    }
    // The empty pane and the one for no account also answer ListShown.
    return m_child == Child::Preview ? PreviewShown : ListShown;
}

bool CItemView::previewShown() const
{
    // All four conditions are needed before m_group and m_itemId may be used to store text; an id
    // of 0 stands for no item.
    return m_account.isOpen() && m_contentMode == views::ContentMode::Items && m_child == Child::Preview
           && m_itemId != 0;
}

void CItemView::commitPreview()
{
    if (m_settings.get<settings::Setting::PreviewPaneEditable>()) {
        storePreviewText();
    }
}

void CItemView::commitCorrections()
{
    // Stores without asking the PreviewPaneEditable setting, unlike commitPreview(), so changes
    // made to the text of a read-only preview are kept as well.
    storePreviewText();
}

void CItemView::storePreviewText()
{
    if (!previewShown() || !m_preview->document()->isModified()) {
        return;
    }
    // Reset before the account is called, so a commit that comes in during the store returns at
    // the check above instead of storing twice.
    m_preview->document()->setModified(false);
    model::CToDoItem item;
    // An unchanged text is not stored, so that looking at an item never marks its group changed.
    if (!m_account.getItem(m_group, m_itemId, item) || m_preview->showsText(item.message)) {
        return;
    }
    // Tells itemsChanged() that the change comes from the preview itself; refilling the editor
    // then would replace the text the user is working in.
    m_committing = true;
    m_account.setMessage(m_group, m_itemId, m_preview->storedText());
    m_committing = false;
    emit previewCommitted(m_group, m_itemId);
}

void CItemView::insertDateTime()
{
    if (!previewShown() || m_preview->isReadOnly()) {
        return;
    }
    m_preview->insertDateTime(m_clock.now());
    // Stored at once instead of waiting for the editor to lose focus.
    commitPreview();
}

void CItemView::setContentMode(views::ContentMode mode)
{
    commitPreview(); // while the mode still lets it
    m_contentMode = mode;
    // The calendar is tested before the account, so it is shown even with no account open. In
    // items mode the tree decides what appears, and without a tree the pane is left empty.
    if (m_contentMode == views::ContentMode::Calendar) {
        showCalendar();
    } else if (!m_account.isOpen()) {
        clearPane();
    } else if (m_groupView != nullptr) {
        m_groupView->refreshRightPane();
    } else {
        showEmpty();
    }
}

bool CItemView::touchesShownList(const std::vector<model::ItemRef>& items) const
{
    // One item of the shown group is enough, as the caller then reloads the whole group.
    return m_child == Child::List && std::any_of(items.begin(), items.end(), [this](const model::ItemRef& item) {
               return equalsNoCase(item.group, m_group);
           });
}

bool CItemView::isPreviewed(const model::ItemRef& item) const
{
    return m_child == Child::Preview && m_itemId != 0 && item.id == m_itemId && equalsNoCase(item.group, m_group);
}

void CItemView::accountOpened(const model::CToDoAccount& /*account*/)
{
    // The tree's selection fills the items pane; the calendar shows the new account's items.
    if (m_contentMode == views::ContentMode::Calendar) {
        showCalendar();
    }
}

void CItemView::accountAboutToSave(const model::CToDoAccount& /*account*/)
{
    // Text still being typed lives just in the editor, so it is handed to the account before the
    // save.
    commitPreview();
}

void CItemView::accountClosing(const model::CToDoAccount& /*account*/)
{
    // Done at this notice and not at accountClosed(), because previewShown() needs an account that
    // is still open.
    commitPreview();
}

void CItemView::accountClosed(const model::CToDoAccount& /*account*/)
{
    clearPane();
}

void CItemView::groupRenamed(const model::CToDoAccount& /*account*/,
                             const std::string& oldName,
                             const std::string& newName)
{
    if (equalsNoCase(m_group, oldName)) {
        // The new name must be in place before the refresh, which looks the group up by m_group.
        // Search results from another group take the branch below, since their rows carry group
        // names too.
        m_group = newName;
        refreshAll();
    } else if (searching()) {
        runSearch();
    }
}

void CItemView::itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    showAgainIfListed(items);
}

void CItemView::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    // A previewed item that went is replaced by whatever the tree selects next.
    showAgainIfListed(items);
}

void CItemView::showAgainIfListed(const std::vector<model::ItemRef>& items)
{
    if (searching()) {
        runSearch(); // a new item may be found, a removed one goes
    } else if (m_contentMode == views::ContentMode::Calendar) {
        // The calendar is not tied to one group, so it reloads whichever items changed; the list
        // below reloads just for its own group.
        showCalendar();
    } else if (touchesShownList(items)) {
        showGroup(m_group);
    }
}

void CItemView::itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items)
{
    if (searching()) {
        // Rows stay where they are while the user works on them (a title changed so that it no
        // longer matches stays in view until the next search).
        for (const model::ChangedItem& changed : items) {
            m_list->refreshRow(changed.item.group, changed.item.id);
        }
        return;
    }
    if (m_contentMode == views::ContentMode::Calendar) {
        // One reload covers all the changes, so there is no need to go through them one by one.
        showCalendar();
        return;
    }
    for (const model::ChangedItem& changed : items) {
        const model::ItemRef& ref = changed.item;
        if (m_child == Child::List && equalsNoCase(ref.group, m_group)) {
            m_list->refreshRow(ref.group, ref.id);
        }
        model::CToDoItem item;
        // The id may match while the record can no longer be read; such a change is passed over
        // and the rest are still handled.
        if (!isPreviewed(ref) || !account.getItem(ref.group, ref.id, item)) {
            continue;
        }
        // A message changed elsewhere (the properties sheet, a note) replaces the preview's text, so
        // that the next edit starts from it; the preview's own edit is current already.
        const bool textChanged = changed.what.any(model::ItemChange::Message | model::ItemChange::Look);
        // Other kinds of change update just the header, so text typed but not yet stored survives
        // them.
        if (textChanged && !m_committing) {
            fillPreview(item);
        } else {
            m_header->showItem(item, views::isOverdue(item, m_clock.now()));
        }
    }
}

void CItemView::onHeaderClicked()
{
    if (!m_account.isOpen()) {
        return;
    }
    // Stored first, so that the properties command below finds the item with its latest text.
    commitPreview();
    if (searching()) {
        // The results belong to no one group, so there is no group to add to.
    } else if (m_contentMode == views::ContentMode::Items && m_child == Child::List) {
        m_actions.trigger(cmd::AddItem);
    } else if (m_contentMode == views::ContentMode::Items && m_child == Child::Preview && m_itemId != 0) {
        m_actions.trigger(cmd::Properties);
    } else if (m_contentMode == views::ContentMode::Calendar) {
        m_calendar->newItemOnSelectedDay();
    }
    // Sent after a click with an open account even when no branch above applied, such as during a
    // search or on the empty pane.
    emit headerActivated();
}

QString CItemView::todayText() const
{
    return toQString(views::formatLocalTime(m_clock.now(), views::LongDateFormat));
}

} // namespace quorvalen::gui
