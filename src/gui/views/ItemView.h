#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "core/base/Clock.h"
#include "core/model/AccountListener.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoItem.h"
#include "core/settings/SettingsListener.h"
#include "core/views/ContentMode.h"

class QStackedWidget;

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CCalendarCtrl;
class CGroupView;
class CInfoPane;
class CItemListCtrl;
class CNoteEdit;
class CommandActions;
class NoAccountPane;

// The right pane of the main window: under its header strip it shows the selected group's items,
// the selected item's message in an editable preview, or the calendar. It follows the account's
// changes by listening to it.
class CItemView final
    : public QWidget
    , public model::AccountListener
    , public settings::SettingsListener
{
    Q_OBJECT

public:
    // What is shown, as other parts ask for it.
    enum Shown
    {
        PreviewShown = 0,
        ListShown = 1,
        CalendarShown = 2,
    };

    CItemView(model::CToDoAccount& account,
              settings::CAppSettings& settings,
              model::UserPrompts& prompts,
              CommandActions& actions,
              const Clock& clock,
              QWidget* parent = nullptr);
    // Stores the list's sort column as "MainSortCol".
    ~CItemView() override;

    void setGroupView(CGroupView* groupView);

    // The items of every group holding every word of the text, in the list; a blank text ends the
    // search and the tree's selection shows again. Showing anything else ends it too.
    void showSearch(const std::string& text);
    [[nodiscard]] bool searching() const { return !m_search.empty(); }

    void showGroup(const std::string& group);
    void showItem(const std::string& group, std::uint32_t id);
    void showCalendar();
    // The empty preview: nothing selected.
    void showEmpty();
    // The empty preview under "No Account Open".
    void clearPane();
    // Shows again what is shown, from the stored items.
    void refreshAll();
    void rowChanged(const std::string& group, std::uint32_t id);
    [[nodiscard]] int whatIsShown() const;
    // Stores an edit of the preview as the shown item's message; nothing else is ever stored.
    void commitPreview();
    // Stores the corrections of a spelling check, which a read-only preview takes as well.
    void commitCorrections();
    [[nodiscard]] bool previewShown() const;
    // Replaces the preview's selection with the current time, while an item is previewed.
    void insertDateTime();
    [[nodiscard]] std::uint32_t shownItemId() const { return m_itemId; }
    // Reads "Preview Pane Editable" and "Preview Pane ScrollBar" again; done by itself when either
    // changes.
    void applyPreferences();
    void settingChanged(settings::Setting setting) override;

    CItemListCtrl* list() { return m_list; }
    CNoteEdit* preview() { return m_preview; }
    NoAccountPane* noAccountPane() { return m_noAccount; }
    CInfoPane* header() { return m_header; }
    // The month calendar shown in calendar mode; it keeps its month while other things show.
    CCalendarCtrl* calendar() { return m_calendar; }

    [[nodiscard]] views::ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(views::ContentMode mode);

    // model::AccountListener
    void accountOpened(const model::CToDoAccount& account) override;
    void accountAboutToSave(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

signals:
    // The header was clicked while an account is open, after the pane ran its own action (Add Item
    // for a group list, Properties for an item, a new item on the calendar's selected day).
    void headerActivated();
    // A preview edit was stored as the item's message; an open note of the item shows it too.
    void previewCommitted(const std::string& group, std::uint32_t id);
    // The pane left its search results for something else.
    void searchEnded();

private:
    void storePreviewText();
    enum class Child
    {
        Empty,
        List,
        Preview,
        Calendar,
        NoAccount, // the way on to an account
    };

    void showChild(Child child);
    void endSearch();
    void runSearch();
    void fillPreview(const model::CToDoItem& item);
    void onHeaderClicked();
    // Items came or went: the calendar, or the list of their group, shows again.
    void showAgainIfListed(const std::vector<model::ItemRef>& items);
    // Whether any of the items belongs to the group whose list is shown.
    [[nodiscard]] bool touchesShownList(const std::vector<model::ItemRef>& items) const;
    [[nodiscard]] bool isPreviewed(const model::ItemRef& item) const;
    [[nodiscard]] QString todayText() const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    CommandActions& m_actions;
    const Clock& m_clock;
    CGroupView* m_groupView = nullptr;
    CInfoPane* m_header;
    QStackedWidget* m_stack;
    CItemListCtrl* m_list;
    CNoteEdit* m_preview;
    CCalendarCtrl* m_calendar;
    NoAccountPane* m_noAccount;
    Child m_child = Child::Empty;
    views::ContentMode m_contentMode = views::ContentMode::Items;
    std::string m_group;        // the group shown, or the group of the item shown
    std::uint32_t m_itemId = 0; // the item previewed; 0 otherwise
    std::string m_search;       // the words searched for while the list shows their results
    bool m_committing = false;
    settings::SettingsSubscription m_subscription; // the preview's own edit is being stored: its text is current
};

} // namespace quorvalen::gui
