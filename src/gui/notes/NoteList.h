#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/base/Clock.h"
#include "core/base/Types.h"
#include "core/model/AccountListener.h"
#include "core/settings/SettingsListener.h"
#include "gui/notes/NoteSounds.h"
#include "gui/notes/StickyWnd.h"

class QRect;
class QScreen;

namespace quorvalen::model {
class CToDoAccount;
class CToDoItem;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::views {
class DesktopWindows;
}

namespace quorvalen::gui {

class NoteHost;
class Speller;

// The open notes of the program, in opening order. It follows the account: a note opens for every
// item whose note is shown and closes when that changes or the item goes; the note's text and place
// reach the item when the note is left, hidden, closed, saved and when the account closes.
class CNoteList final
    : public QObject
    , public model::AccountListener
    , private settings::SettingsListener
{
    Q_OBJECT

public:
    CNoteList(model::CToDoAccount& account,
              settings::CAppSettings& settings,
              model::UserPrompts& prompts,
              NoteHost& host,
              const Clock& clock,
              std::unique_ptr<views::DesktopWindows> desktop);
    ~CNoteList() override;

    [[nodiscard]] CStickyWnd* findNote(std::string_view group, std::uint32_t id) const;
    [[nodiscard]] const std::vector<CStickyWnd*>& notes() const { return m_notes; }

    // Stores every note's text that differs from its item's message.
    void saveAllTexts();
    // Stores one note's text when it differs; true when something was stored.
    bool saveText(CStickyWnd& note);
    void saveTypedTitle(CStickyWnd& note);
    // Hides a note the way its own buttons do: its text is stored first.
    void hideNote(std::string_view group, std::uint32_t id);
    // Brings every note that is not always on top to the front, without the side effects of
    // activating them, then selects the item of the note that has the focus.
    void raiseAll();
    // Keeps every note on the screens after a display change.
    void clampAll();
    // Turns the note's frame red count times; nothing when the note is not open.
    void flash(std::string_view group, std::uint32_t id, int count);
    [[nodiscard]] NoteSounds& sounds() { return m_sounds; }
    // The speller of the notes opened from now on (F7, underlines, suggestions).
    void setSpeller(Speller* speller) { m_speller = speller; }

    // The account's events.
    void accountOpened(const model::CToDoAccount& account) override;
    void accountAboutToSave(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupAdded(const model::CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

private:
    enum class Opening
    {
        Restored, // with the account: quietly, without taking the focus
        Asked,    // the user or a reminder asked for it
    };

    // Opens the item's note unless it is open; the new note or nothing.
    CStickyWnd* openNote(const std::string& group, const model::CToDoItem& item, Opening how);
    void openShownNotesOf(const std::string& group);
    void connectNote(CStickyWnd& note);
    // Takes the note out of the list and lets its window go, with the closing sound or not.
    void closeNote(CStickyWnd* note, bool withSound);
    void closeAll();
    [[nodiscard]] Rect placeFor(const model::CToDoItem& item) const;
    [[nodiscard]] std::vector<Rect> screenRects(std::size_t& primary) const;
    void snap(CStickyWnd& note);
    // Stores the note's body rectangle when the item holds another.
    void storePlace(CStickyWnd& note);
    void storeAllPlaces();
    // Runs store on every open note, also when storing closes some of them.
    void forEachNote(const std::function<void(CStickyWnd&)>& store);

    // Changes that come while the account announces something are made once it has finished.
    void deferText(CStickyWnd& note);
    void deferPlace(CStickyWnd& note);
    struct Deferred
    {
        model::ItemRef item;
        std::optional<std::string> text;
        std::optional<Rect> place;
    };
    void defer(Deferred change);
    void writeDeferred();

    void onCloseClicked(CStickyWnd& note, bool shiftHeld);
    void onMenuRequested(CStickyWnd& note, const QPoint& globalPos);
    void watchScreen(QScreen* screen);
    void settingChanged(settings::Setting setting) override;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    NoteHost& m_host;
    const Clock& m_clock;
    Speller* m_speller = nullptr;
    std::unique_ptr<views::DesktopWindows> m_desktop;
    settings::SettingsSubscription m_subscription;
    NoteSounds m_sounds;
    std::vector<CStickyWnd*> m_notes;
    // Closed notes whose windows have not gone yet; they go with the list at the latest.
    std::vector<QPointer<CStickyWnd>> m_closing;
    std::vector<Deferred> m_deferred;
    QTimer m_placeTimer;
    QTimer m_clampTimer;
};

} // namespace quorvalen::gui
