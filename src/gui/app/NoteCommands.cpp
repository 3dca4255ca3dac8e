/*
 * Ties the note commands, the note list and the main window's selection together. The constructor
 * creates the note list, subscribes it to the account and installs the commands, which look up the
 * selected items or group each time they run. Commands mostly change the account, while hiding a
 * single note goes through the note list. In the other direction the notes use this object as
 * their host to select an item, open its properties, show the menu or print.
 */
#include "gui/app/NoteCommands.h"

#include <algorithm>

#include <QMenu>

#include "core/model/AccountPorts.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/views/NotePlacement.h"
#include "gui/app/AppTexts.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/views/GroupView.h"

namespace quorvalen::gui {

// The note list receives *this as its host while this object is still being constructed. It must
// not ask for the menu or for printing from its own constructor, because m_menu and m_printItem
// are initialised after it.
NoteCommands::NoteCommands(model::CToDoAccount& account,
                           settings::CAppSettings& settings,
                           model::UserPrompts& prompts,
                           CommandActions& actions,
                           CMainFrame& frame,
                           ItemCommands& items,
                           const model::CQuickList& quickList,
                           const Clock& clock,
                           std::unique_ptr<views::DesktopWindows> desktop)
    : m_account(account)
    , m_settings(settings)
    , m_quickList(quickList)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_frame(frame)
    , m_items(items)
    , m_notes(std::make_unique<CNoteList>(account, settings, prompts, *this, clock, std::move(desktop)))
{
    m_account.addListener(*m_notes);
    installCommands();
    // A click on an item's note picture in the tree shows where its note is.
    connect(&m_frame.groupView(),
            &CGroupView::noteFlashRequested,
            this,
            [this](const std::string& group, std::uint32_t id) { m_notes->flash(group, id, 3); });
}

NoteCommands::~NoteCommands()
{
    // Has to happen here: m_notes is destroyed after this body, and the account must not be left
    // with a listener that is gone.
    m_account.removeListener(*m_notes);
}

void NoteCommands::installCommands()
{
    // An item that cannot be fetched counts as not shown. The rules below keep their own copies of
    // this lambda, so it may go out of scope here.
    const auto noteShown = [this](const model::ItemRef& ref) {
        model::CToDoItem item;
        return m_account.getItem(ref.group, ref.id, item) && item.noteShown;
    };
    const auto groupSelected = [this] {
        return m_account.isOpen() && !m_frame.groupView().selectedGroup().empty();
    };

    m_actions.setHandler(cmd::ShowNote, [this] {
        for (const model::ItemRef& ref : m_items.selectedItems()) {
            m_account.setNoteVisibility(ref.group, ref.id, true);
        }
    });
    // One hidden note is enough: with three items selected and two notes shown the command is
    // enabled, with all three shown it is not. An empty selection disables it.
    m_actions.setEnabledRule(cmd::ShowNote, [this, noteShown] {
        const std::vector<model::ItemRef> items = m_items.selectedItems();
        return std::any_of(items.begin(), items.end(), [&](const model::ItemRef& ref) { return !noteShown(ref); });
    });

    // Unlike Show Note, which goes through the whole selection, this acts on the first selected
    // item alone, and its enabled rule looks at the same item.
    m_actions.setHandler(cmd::HideNote, [this] {
        if (const std::optional<model::ItemRef> item = focusedItem()) {
            m_notes->hideNote(item->group, item->id);
        }
    });
    m_actions.setEnabledRule(cmd::HideNote, [this, noteShown] {
        const std::optional<model::ItemRef> item = focusedItem();
        return item && noteShown(*item);
    });

    m_actions.setHandler(cmd::ShowGroupNotes,
                         [this] { m_account.showGroupNotes(m_frame.groupView().selectedGroup(), true); });
    m_actions.setEnabledRule(cmd::ShowGroupNotes, groupSelected);
    m_actions.setHandler(cmd::HideGroupNotes, [this] {
        // Texts are saved before the account is told to hide the notes, while they are still up.
        m_notes->saveAllTexts();
        m_account.showGroupNotes(m_frame.groupView().selectedGroup(), false);
    });
    m_actions.setEnabledRule(cmd::HideGroupNotes, groupSelected);

    // No enabled rule is set, because makeItemAndNote handles a closed account itself with a
    // message.
    m_actions.setHandler(cmd::MakeItemAndNote, [this] { makeItemAndNote(); });

    // Toggles the stored flag, and only for a single selected item. The checked rule below reads
    // that flag from the account again, so the mark follows the account rather than a state kept
    // here.
    m_actions.setHandler(cmd::NotesAlwaysOnTop, [this] {
        const std::vector<model::ItemRef> items = m_items.selectedItems();
        model::CToDoItem item;
        if (items.size() == 1 && m_account.getItem(items.front().group, items.front().id, item)) {
            m_account.setAlwaysOnTop(items.front().group, items.front().id, !item.alwaysOnTop);
        }
    });
    m_actions.setEnabledRule(cmd::NotesAlwaysOnTop, [this] { return m_items.selectedItems().size() == 1; });
    m_actions.setCheckedRule(cmd::NotesAlwaysOnTop, [this] {
        const std::vector<model::ItemRef> items = m_items.selectedItems();
        model::CToDoItem item;
        return items.size() == 1 && m_account.getItem(items.front().group, items.front().id, item) && item.alwaysOnTop;
    });

    m_actions.setHandler(cmd::CopyLookToAllVisible, [this] {
        if (const std::optional<model::ItemRef> item = focusedItem()) {
            m_account.copyLookToVisibleNotes(item->group, item->id);
        }
    });
    m_actions.setEnabledRule(cmd::CopyLookToAllVisible, groupSelected);
}

std::optional<model::ItemRef> NoteCommands::focusedItem() const
{
    const std::vector<model::ItemRef> items = m_items.selectedItems();
    return items.empty() ? std::nullopt : std::optional(items.front());
}

void NoteCommands::makeItemAndNote()
{
    if (!m_account.isOpen()) {
        m_prompts.inform(std::string(texts::NoAccountForNote), model::MessageIcon::Warning);
        return;
    }
    // The selection moves to the new item only if one was made; the refresh below runs either way.
    if (const std::optional<model::ItemRef> made = m_account.addItemAndNote(m_frame.groupView().selectedGroup())) {
        m_frame.groupView().selectItem(made->group, made->id);
    }
    m_actions.refresh();
}

void NoteCommands::chooseQuickListEntry(std::size_t index)
{
    // The main window comes forward first, so that a note shown further down is raised and
    // activated after it and ends up with the focus. This happens even when the entry turns out to
    // be gone.
    m_frame.bringToFront();
    const std::optional<model::ItemRef> entry = m_quickList.entry(index);
    model::CToDoItem item;
    if (!entry || !m_account.getItem(entry->group, entry->id, item)) {
        return; // the item went after the menu was built
    }
    // The value 1 selects the item; any other value toggles its note.
    if (m_settings.get<settings::Setting::QuickListAction>() == 1) {
        selectItem(*entry);
    } else if (item.noteShown) {
        m_notes->hideNote(entry->group, entry->id);
    } else {
        m_account.setNoteVisibility(entry->group, entry->id, true);
        // The lookup relies on the note list having reacted to the visibility change already. If
        // it finds no window, the note gets no focus.
        if (CStickyWnd* note = m_notes->findNote(entry->group, entry->id)) {
            note->raise();
            note->activateWindow();
            note->body().setFocus(Qt::OtherFocusReason);
        }
    }
    m_actions.refresh();
}

std::optional<QRect> NoteCommands::visibleMainWindow() const
{
    // Both tests are needed, since Qt still reports a minimised window as visible.
    if (!m_frame.isVisible() || m_frame.isMinimized()) {
        return std::nullopt;
    }
    // The frame geometry includes the title bar and borders, so the result is the whole area the
    // window covers.
    return m_frame.frameGeometry();
}

void NoteCommands::selectItem(const model::ItemRef& item)
{
    // Selection first, refresh second: the enabled and checked rules read the selection.
    m_frame.groupView().selectItem(item.group, item.id);
    m_actions.refresh();
}

void NoteCommands::editLook(const model::ItemRef& item)
{
    m_items.modifyItem(item.group, item.id, SheetPage::Note);
}

QMenu& NoteCommands::noteMenu()
{
    if (m_menu != nullptr) {
        return *m_menu;
    }
    // The frame owns the menu and deletes it; m_menu is only a pointer for reuse, and the
    // destructor leaves it alone.
    m_menu = new QMenu(&m_frame);
    m_menu->setObjectName(QStringLiteral("noteMenu"));
    m_actions.addEntry(m_menu, cmd::TaskCompleted);
    m_actions.addEntry(m_menu, cmd::CopyLookToAllVisible);
    m_menu->addSeparator();
    m_actions.addEntry(m_menu, cmd::AddToQuickList, QStringLiteral("Add to &Quick List"));
    m_actions.addEntry(m_menu, cmd::RemoveFromQuickList, QStringLiteral("Re&move From Quick List"));
    m_menu->addSeparator();
    QMenu* sendTo = m_menu->addMenu(QStringLiteral("&Send To"));
    m_actions.addEntry(sendTo, cmd::MailRecipient);
    // NetworkCommands prepares menus holding this command, adding the recent computers behind a
    // separator at the end. The fixed entries here come before that separator and survive each
    // rebuild.
    m_actions.addEntry(sendTo, cmd::SendToComputers);
    m_actions.addEntry(sendTo, cmd::PrintItem);
    m_actions.addEntry(m_menu, cmd::Print, QStringLiteral("&Print..."));
    m_menu->addSeparator();
    m_actions.addEntry(m_menu, cmd::Properties, QStringLiteral("P&roperties..."));
    m_actions.addEntry(m_menu, cmd::RemoveItems, QStringLiteral("&Delete Item"));
    m_menu->addSeparator();
    m_actions.addEntry(m_menu, cmd::NotesAlwaysOnTop);
    m_actions.addEntry(m_menu, cmd::HideWindow, QStringLiteral("&Show/Hide Main Window"));
    return *m_menu;
}

void NoteCommands::printItem(const model::ItemRef& item)
{
    // Until a printer has been set, the request does nothing.
    if (m_printItem) {
        m_printItem(item);
    }
}

void NoteCommands::showNoteMenu(const model::ItemRef& item, QWidget& /*note*/, const QPoint& globalPos)
{
    // The menu's commands act on the main window's selection, which becomes the note's item.
    selectItem(item);
    // Blocks until the menu closes. The selection is not put back afterwards.
    noteMenu().exec(globalPos);
}

} // namespace quorvalen::gui
