/*
 * Keeps the sticky note windows in step with the account's items. Announcements from the account
 * open, refresh and close windows, while typing, moving and clicking in a window are written back
 * to the account. Such writes are announced in turn, so saveText() and storePlace() compare with
 * the stored item first and write only differences. Open notes are held in m_notes; closed ones
 * wait in m_closing until the event loop deletes them. Changes found while handling an
 * announcement go through m_deferred and are written from the event loop. closeNote() stores
 * nothing, so its callers must save or defer beforehand.
 */
#include "gui/notes/NoteList.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "core/base/Text.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/views/NotePlacement.h"
#include "core/views/NoteTip.h"
#include "core/views/ScreenGeometry.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteHost.h"
#include "gui/notes/StickyWnd.h"

namespace quorvalen::gui {

namespace {

constexpr std::string_view DeleteQuestion =
    "Are you sure you want to permanently delete this item?\n\n(Tip : If you want this action to only hide the "
    "note\ninstead of deleting the item, see Preferenes->General)";
constexpr int PlaceStoreDelay = 300;
// Notes that another window covered while being raised keep their side effects off this long, as
// the window system reports the activations a little later.
constexpr int RaiseSettleTime = 250;

// Group names match without regard to case, so "Work" and "work" are one group. The exact
// comparison comes first and spares the folding when the names are identical.
bool sameGroup(std::string_view a, std::string_view b)
{
    return a == b || foldCase(a) == foldCase(b);
}

QString closeTip(bool hides)
{
    return hides ? QStringLiteral("Hide this note") : QStringLiteral("Delete this item");
}

// The tip's text as rich text: bold runs, one line each, never wrapped.
QString tipHtml(const std::string& text)
{
    QStringList lines;
    for (const std::vector<views::TipRun>& line : views::tipLines(text)) {
        QString html;
        for (const views::TipRun& run : line) {
            // Escaped before any tag is added, so that a title such as "a<b" appears as typed. The
            // text goes in as an argument and not as part of a pattern, so a "%1" in it stays as
            // well.
            const QString escaped = toQString(run.text).toHtmlEscaped();
            html += run.bold ? QStringLiteral("<b>%1</b>").arg(escaped) : escaped;
        }
        lines << html;
    }
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(lines.join(QStringLiteral("<br>")));
}

Qt::ScrollBarPolicy scrollBarPolicy(const settings::CAppSettings& settings)
{
    return settings.get<settings::Setting::PreviewPaneScrollBar>() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

} // namespace

// Sets up two single-shot timers that gather bursts: one stores places after the notes have been
// still for a while, the other fits notes to the screens once per round of screen changes. The
// sound setting is handed over as a function, so it can be read when it is needed and not just
// once here.
CNoteList::CNoteList(model::CToDoAccount& account,
                     settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     NoteHost& host,
                     const Clock& clock,
                     std::unique_ptr<views::DesktopWindows> desktop)
    : m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_host(host)
    , m_clock(clock)
    , m_desktop(std::move(desktop))
    , m_subscription(settings.subscribe(*this))
    , m_sounds([&settings] { return settings.get<settings::Setting::Sound>(); })
{
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(PlaceStoreDelay);
    connect(&m_placeTimer, &QTimer::timeout, this, &CNoteList::storeAllPlaces);
    // Several screens change at once when a monitor comes or goes; the notes are fitted once.
    m_clampTimer.setSingleShot(true);
    m_clampTimer.setInterval(0);
    connect(&m_clampTimer, &QTimer::timeout, this, &CNoteList::clampAll);
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        m_clampTimer.start();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { m_clampTimer.start(); });
}

// Open notes are disconnected before deletion, so that nothing they emit while going reaches this
// half-destroyed list. Notes in m_closing may already have been deleted by the event loop; their
// QPointer is null then, and deleting null does nothing.
CNoteList::~CNoteList()
{
    for (CStickyWnd* note : m_notes) {
        disconnect(note, nullptr, this, nullptr);
        delete note;
    }
    for (const QPointer<CStickyWnd>& note : m_closing) {
        delete note.data();
    }
}

void CNoteList::watchScreen(QScreen* screen)
{
    // The overload without arguments drops the geometry the signal carries. Starting a running
    // timer restarts it, so several changes lead to one clampAll().
    connect(screen, &QScreen::geometryChanged, &m_clampTimer, qOverload<>(&QTimer::start));
}

// Looks among the open notes only; a note leaves this search as soon as closeNote() has taken it
// out of m_notes, even though its window object lives a little longer.
CStickyWnd* CNoteList::findNote(std::string_view group, std::uint32_t id) const
{
    const auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const CStickyWnd* note) {
        return note->item().id == id && sameGroup(note->item().group, group);
    });
    return it == m_notes.end() ? nullptr : *it;
}

// Returns the full screen rectangles, and in primary the index of the primary screen within them.
// The index stays 0 when there is no primary screen, so check the list before using it.
std::vector<Rect> CNoteList::screenRects(std::size_t& primary) const
{
    std::vector<Rect> rects;
    primary = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i] == QGuiApplication::primaryScreen()) {
            primary = rects.size();
        }
        rects.push_back(toRect(screens[i]->geometry()));
    }
    return rects;
}

// A stored rectangle with a positive width and height is kept; anything else counts as never
// placed and gets a default place. Either way the result is fitted to the present screens, since a
// stored place may belong to a monitor that is gone.
Rect CNoteList::placeFor(const model::CToDoItem& item) const
{
    Rect place = item.noteRect;
    if (place.width() <= 0 || place.height() <= 0) {
        // On the screen of the pointer, the one the user looks at.
        const QPoint pointer = QCursor::pos();
        const QScreen* screen = QGuiApplication::screenAt(pointer);
        const bool pointerHere = screen != nullptr;
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        views::NewNotePlace context;
        context.workArea = screen != nullptr ? toRect(screen->availableGeometry()) : Rect{0, 0, 800, 600};
        if (const std::optional<QRect> shown = m_host.visibleMainWindow()) {
            context.mainFrame = toRect(*shown);
        }
        // By their bodies, the caption strip reserved above each whether or not it shows now.
        for (const CStickyWnd* note : m_notes) {
            context.openNotes.push_back(toRect(note->bodyRect()));
        }
        // The pointer counts only when it was on a screen; after the fallback to the primary
        // screen it would point outside the work area in use.
        if (pointerHere) {
            context.pointer = views::ScreenPoint{pointer.x(), pointer.y()};
        }
        // The title font is converted at the resolution of the target screen, because the caption
        // strip reserved for the note depends on its pixel height. Without a screen 96 is used.
        const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
        context.captionHeight =
            CStickyWnd::stripHeightFor(toQFont(m_settings.get<settings::Setting::NoteTitleFont>(), dpi));
        place = views::defaultNoteRect(context);
    }
    std::size_t primary = 0;
    const std::vector<Rect> screens = screenRects(primary);
    return views::fitRectToScreens(place, screens, primary);
}

// Returns null when the note is already open, so one item never gets two windows.
// Opening::Restored shows the note quietly, without focus or sound; other openings raise and
// activate it and play the sound.
CStickyWnd* CNoteList::openNote(const std::string& group, const model::CToDoItem& item, Opening how)
{
    if (findNote(group, item.id) != nullptr) {
        return nullptr;
    }
    auto* note = new CStickyWnd(m_settings, {group, item.id}, toQRect(placeFor(item)), item);
    note->setCloseTip(closeTip(m_settings.get<settings::Setting::XHides>()));
    note->body().setClock(&m_clock); // Ctrl+D puts the time into the note
    if (m_speller != nullptr) {
        note->body().setSpeller(m_speller);
    }
    note->setOnTop(item.alwaysOnTop);
    // Connected and listed before it is shown, so that the activation caused by showing it already
    // reaches the host and findNote() can find it.
    connectNote(*note);
    m_notes.push_back(note);
    if (how == Opening::Restored) {
        // Shown as it will stay: not active, so with its caption only when that is always shown.
        // Sizing it after it is mapped would cost a second round with the window manager.
        note->setCaptionShown(m_settings.get<settings::Setting::ShowNoteCaption>());
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->show();
        note->setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else {
        note->show();
        note->raise();
        note->activateWindow();
        m_sounds.play(NoteSounds::Sound::Open);
    }
    // The place differs when the note had none or was fitted to the screens. Writing it at once
    // would change the account while openShownNotesOf() is still walking through its items.
    if (toRect(note->bodyRect()) != item.noteRect) {
        deferPlace(*note);
    }
    return note;
}

// Wires a note's signals to the account and the host. The lambdas hold a plain pointer to the
// note, which works because the shortcut is its child and the signals are its own: they end with
// it, or earlier when closeNote() disconnects it.
void CNoteList::connectNote(CStickyWnd& note)
{
    CStickyWnd* const n = &note;
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), n);
    connect(print, &QShortcut::activated, this, [this, n] { m_host.printItem(n->item()); });
    // The item is fetched each time the tip is asked for, so the tip follows the account and not
    // the state at opening. An item that is gone gives an empty tip.
    note.setTipSource([this, n] {
        model::CToDoItem item;
        if (!m_account.getItem(n->item().group, n->item().id, item)) {
            return QString();
        }
        return tipHtml(views::noteTipText(item, n->item().group));
    });
    connect(n, &CStickyWnd::activated, this, [this, n] { m_host.selectItem(n->item()); });
    connect(n, &CStickyWnd::deactivated, this, [this, n] { saveText(*n); });
    connect(n, &CStickyWnd::pickedUp, this, [this] { m_sounds.play(NoteSounds::Sound::PickUp); });
    connect(n, &CStickyWnd::moveFinished, this, [this, n] {
        // Snapping comes before storing, so that the place written is the one the note ends up in.
        if (m_settings.get<settings::Setting::NoteSnap>()) {
            snap(*n);
        }
        storePlace(*n);
    });
    // Each change restarts the delay: with changes at 0, 100 and 200 ms, the places are stored
    // once, at about 500 ms.
    connect(n, &CStickyWnd::placeChanged, &m_placeTimer, qOverload<>(&QTimer::start));
    connect(n, &CStickyWnd::closeClicked, this, [this, n](bool shiftHeld) { onCloseClicked(*n, shiftHeld); });
    connect(n, &CStickyWnd::lookClicked, this, [this, n] {
        saveText(*n);
        m_host.editLook(n->item());
    });
    connect(n, &CStickyWnd::hideRequested, this, [this, n] { hideNote(n->item().group, n->item().id); });
    connect(n, &CStickyWnd::menuRequested, this, [this, n](const QPoint& at) { onMenuRequested(*n, at); });
    connect(n, &CStickyWnd::titleCommitted, this, [this, n](const QString& title) {
        m_account.setTitle(n->item().group, n->item().id, toStdString(title));
    });
}

// A note that is not in m_notes is ignored, so closing twice is harmless. Since the note is
// disconnected before it is hidden, the deactivation that hiding may cause no longer saves its
// text.
void CNoteList::closeNote(CStickyWnd* note, bool withSound)
{
    const auto it = std::find(m_notes.begin(), m_notes.end(), note);
    if (it == m_notes.end()) {
        return;
    }
    m_notes.erase(it);
    // The window may be closing from inside one of its own signals, so it goes once that is over.
    disconnect(note, nullptr, this, nullptr);
    note->hide();
    note->deleteLater();
    // Entries whose window has since been deleted are dropped here, which keeps m_closing from
    // growing with every note closed.
    std::erase_if(m_closing, [](const QPointer<CStickyWnd>& gone) { return gone.isNull(); });
    m_closing.emplace_back(note);
    if (withSound) {
        m_sounds.play(NoteSounds::Sound::Close);
    }
}

void CNoteList::closeAll()
{
    // closeNote() removes the note from m_notes, so the loop takes the last one until none is left
    // instead of iterating.
    while (!m_notes.empty()) {
        closeNote(m_notes.back(), false);
    }
}

// Writes the note's text to the account if it differs from the stored message. Returns false when
// the item is gone or nothing differs, otherwise what the account reports.
bool CNoteList::saveText(CStickyWnd& note)
{
    model::CToDoItem item;
    if (!m_account.getItem(note.item().group, note.item().id, item) || !note.differsFrom(item.message)) {
        return false;
    }
    // Cleared before the write, because storing is announced and itemsChanged() can look at this
    // note before setMessage() returns.
    note.body().document()->setModified(false);
    return m_account.setMessage(note.item().group, note.item().id, note.storedText());
}

void CNoteList::forEachNote(const std::function<void(CStickyWnd&)>& store)
{
    // A copy: what is stored is announced, and a listener may close notes meanwhile.
    const std::vector<CStickyWnd*> notes = m_notes;
    for (CStickyWnd* note : notes) {
        // The pointer is only compared here, not followed: a note closed by an earlier store is no
        // longer in m_notes and is skipped.
        if (std::find(m_notes.begin(), m_notes.end(), note) != m_notes.end()) {
            store(*note);
        }
    }
}

void CNoteList::saveAllTexts()
{
    forEachNote([this](CStickyWnd& note) {
        saveText(note);
        saveTypedTitle(note);
    });
}

void CNoteList::saveTypedTitle(CStickyWnd& note)
{
    // The editor stays open: the title is stored as typed so far, as the text is.
    const std::optional<QString> typed = note.typedTitle();
    model::CToDoItem item;
    // An unchanged title is not written, so saving does not announce changes that never happened.
    if (typed && m_account.getItem(note.item().group, note.item().id, item) && item.title != toStdString(*typed)) {
        m_account.setTitle(note.item().group, note.item().id, toStdString(*typed));
    }
}

// Stores what was typed first, then clears the item's visibility; the window itself is closed by
// itemsChanged() when that change is announced. Works without an open window too, in which case
// only the flag is changed.
void CNoteList::hideNote(std::string_view group, std::uint32_t id)
{
    if (CStickyWnd* note = findNote(group, id)) {
        saveText(*note);
        saveTypedTitle(*note);
    }
    m_account.setNoteVisibility(group, id, false);
}

void CNoteList::storePlace(CStickyWnd& note)
{
    model::CToDoItem item;
    // The body's rectangle is what is stored, without the caption strip, so showing or hiding the
    // caption does not alter the stored place.
    const Rect place = toRect(note.bodyRect());
    if (m_account.getItem(note.item().group, note.item().id, item) && item.noteRect != place) {
        m_account.setNoteRect(note.item().group, note.item().id, place);
    }
}

void CNoteList::storeAllPlaces()
{
    forEachNote([this](CStickyWnd& note) { storePlace(note); });
}

// Lines the moved note up with nearby windows or the desktop's edges, if views::snapNote() finds
// something within the threshold. Without a DesktopWindows object there are no windows to compare
// with, and nothing is done.
void CNoteList::snap(CStickyWnd& note)
{
    if (!m_desktop) {
        return;
    }
    const QRect desktop =
        QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->virtualGeometry() : QRect();
    // QRect::right() is the last pixel inside, not the edge: a desktop of 1920 pixels starting at
    // 0 gives 1919, so 1 is added to pass 1920. The same holds for the bottom.
    const std::optional<Rect> snapped = views::snapNote(toRect(note.geometry()),
                                                        note.winId(),
                                                        m_desktop->visibleWindows(),
                                                        views::NoteSnapThreshold,
                                                        desktop.right() + 1,
                                                        desktop.bottom() + 1);
    if (snapped) {
        note.move(snapped->left, snapped->top);
    }
}

// Fits the whole window, caption included when shown, to the present screens. Notes that already
// fit are neither moved nor stored.
void CNoteList::clampAll()
{
    std::size_t primary = 0;
    const std::vector<Rect> screens = screenRects(primary);
    for (CStickyWnd* note : m_notes) {
        const Rect window = toRect(note->geometry());
        const Rect fitted = views::fitRectToScreens(window, screens, primary);
        if (fitted != window) {
            note->setGeometry(toQRect(fitted));
            storePlace(*note);
        }
    }
}

// Brings the notes to the front in list order, leaving out those that are always on top. Only the
// last one raised is activated.
void CNoteList::raiseAll()
{
    CStickyWnd* last = nullptr;
    for (CStickyWnd* note : m_notes) {
        model::CToDoItem item;
        if (m_account.getItem(note->item().group, note->item().id, item) && item.alwaysOnTop) {
            continue;
        }
        note->setActivationEffectsSuspended(true);
        note->raise();
        last = note;
    }
    if (last != nullptr) {
        last->activateWindow();
        // Selected directly, because the note's own reaction to being activated is suspended at
        // this point.
        m_host.selectItem(last->item());
    }
    QTimer::singleShot(RaiseSettleTime, this, [this] {
        // Goes through the list as it is by then, so notes closed during the wait are not touched.
        for (CStickyWnd* note : m_notes) {
            note->setActivationEffectsSuspended(false);
        }
    });
}

void CNoteList::flash(std::string_view group, std::uint32_t id, int count)
{
    if (CStickyWnd* note = findNote(group, id)) {
        note->flash(count);
    }
}

// Hides the note only when XHides is on and Shift is not held. With XHides off, or with Shift, it
// asks and then deletes the item.
void CNoteList::onCloseClicked(CStickyWnd& note, bool shiftHeld)
{
    // A copy, because the note may be closed while the question is on screen; after the question
    // only this copy is used.
    const model::ItemRef item = note.item();
    if (m_settings.get<settings::Setting::XHides>() && !shiftHeld) {
        hideNote(item.group, item.id);
        return;
    }
    // Stored before asking, so that the text is kept if the answer is no.
    saveText(note);
    if (m_prompts.askYesNo(std::string(DeleteQuestion))) {
        m_account.deleteItem(item.group, item.id);
    }
}

void CNoteList::onMenuRequested(CStickyWnd& note, const QPoint& globalPos)
{
    saveText(note);
    m_host.showNoteMenu(note.item(), note, globalPos);
}

// Takes the text out of the note now and leaves the writing for later, so the note can be closed
// straight afterwards.
void CNoteList::deferText(CStickyWnd& note)
{
    model::CToDoItem item;
    if (!m_account.getItem(note.item().group, note.item().id, item) || !note.differsFrom(item.message)) {
        return;
    }
    defer({note.item(), note.storedText(), std::nullopt});
}

void CNoteList::deferPlace(CStickyWnd& note)
{
    defer({note.item(), std::nullopt, toRect(note.bodyRect())});
}

void CNoteList::defer(Deferred change)
{
    // Only the first change of a batch posts a call; later ones join the list it will write.
    if (m_deferred.empty()) {
        QTimer::singleShot(0, this, &CNoteList::writeDeferred);
    }
    m_deferred.push_back(std::move(change));
}

void CNoteList::writeDeferred()
{
    std::vector<Deferred> deferred;
    // The list is emptied before writing: a write is announced and may defer something new, which
    // then goes into a fresh batch with its own call instead of changing the vector being walked.
    deferred.swap(m_deferred);
    for (Deferred& change : deferred) {
        model::CToDoItem item;
        if (!m_account.getItem(change.item.group, change.item.id, item)) {
            continue;
        }
        // Compared again with the item as it is now, since it may have changed since the change
        // was deferred. Items deleted meanwhile were skipped above.
        if (change.text && *change.text != item.message) {
            m_account.setMessage(change.item.group, change.item.id, std::move(*change.text));
        }
        if (change.place && *change.place != item.noteRect) {
            m_account.setNoteRect(change.item.group, change.item.id, *change.place);
        }
    }
}

void CNoteList::openShownNotesOf(const std::string& group)
{
    const model::CToDoGroup* found = m_account.group(group);
    if (found == nullptr) {
        return;
    }
    for (const model::CToDoItem& item : found->items()) {
        if (item.noteShown) {
            openNote(found->name(), item, Opening::Restored);
        }
    }
}

void CNoteList::accountOpened(const model::CToDoAccount& account)
{
    for (const model::CToDoGroup& group : account.groups()) {
        openShownNotesOf(group.name());
    }
}

void CNoteList::accountAboutToSave(const model::CToDoAccount& /*account*/)
{
    // Deferred changes are older than what the open notes hold, so they go first and cannot
    // overwrite newer text or places.
    writeDeferred();
    saveAllTexts();
    storeAllPlaces();
}

void CNoteList::accountClosing(const model::CToDoAccount& /*account*/)
{
    writeDeferred();
    saveAllTexts();
    storeAllPlaces();
    // The places have just been stored, so a pending delayed store has nothing left to do.
    m_placeTimer.stop();
    closeAll();
}

void CNoteList::accountClosed(const model::CToDoAccount& /*account*/)
{
    // What is still deferred belongs to the closed account and is dropped. A call already posted
    // finds an empty list and does nothing.
    m_deferred.clear();
    closeAll();
}

void CNoteList::groupAdded(const model::CToDoAccount& /*account*/, const std::string& group)
{
    openShownNotesOf(group);
}

void CNoteList::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& group)
{
    // A copy, because closeNote() erases from m_notes while this loop runs.
    const std::vector<CStickyWnd*> notes = m_notes;
    for (CStickyWnd* note : notes) {
        if (sameGroup(note->item().group, group)) {
            closeNote(note, false);
        }
    }
}

void CNoteList::groupRenamed(const model::CToDoAccount& /*account*/,
                             const std::string& oldName,
                             const std::string& newName)
{
    for (CStickyWnd* note : m_notes) {
        if (sameGroup(note->item().group, oldName)) {
            // Notes are found by group and id, so one that kept the old name would no longer
            // receive changes to its item.
            note->setGroupName(newName);
        }
    }
}

void CNoteList::itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items)
{
    for (const model::ItemRef& ref : items) {
        model::CToDoItem item;
        if (account.getItem(ref.group, ref.id, item) && item.noteShown) {
            openNote(ref.group, item, Opening::Asked);
        }
    }
}

// Handles visibility first: a change of ItemChange::Note may open or close the window, and the
// item is then done with, as a new window already shows the current state. Otherwise an open note
// is refreshed for what changed.
void CNoteList::itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items)
{
    using model::ItemChange;
    for (const model::ChangedItem& changed : items) {
        model::CToDoItem item;
        if (!account.getItem(changed.item.group, changed.item.id, item)) {
            continue;
        }
        CStickyWnd* note = findNote(changed.item.group, changed.item.id);
        if (changed.what.has(ItemChange::Note)) {
            if (item.noteShown && note == nullptr) {
                openNote(changed.item.group, item, Opening::Asked);
                continue;
            }
            if (!item.noteShown && note != nullptr) {
                // Hidden from elsewhere: what was typed since the last store follows the note out.
                deferText(*note);
                closeNote(note, true);
                continue;
            }
            if (note != nullptr) {
                note->setOnTop(item.alwaysOnTop);
            }
        }
        if (note == nullptr) {
            continue;
        }
        // Text the note saved itself comes back equal to what it shows, so it is not put into the
        // editor again while the user is typing.
        if (changed.what.has(ItemChange::Message) && note->differsFrom(item.message)) {
            note->showItem(item, true);
        } else if (changed.what.any(ItemChange::Title | ItemChange::Reminder | ItemChange::Look | ItemChange::Done
                                    | ItemChange::Priority)) {
            note->showItem(item, false);
        }
    }
}

void CNoteList::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    bool closed = false;
    for (const model::ItemRef& ref : items) {
        if (CStickyWnd* note = findNote(ref.group, ref.id)) {
            closeNote(note, false);
            closed = true;
        }
    }
    // One sound for the whole batch: removing three items with open notes plays it once, not three
    // times.
    if (closed) {
        m_sounds.play(NoteSounds::Sound::Close);
    }
}

void CNoteList::settingChanged(settings::Setting setting)
{
    using settings::Setting;
    for (CStickyWnd* note : m_notes) {
        switch (setting) {
        case Setting::ShowNoteCaption:
            note->applyCaptionRule();
            break;
        case Setting::BorderlessNote:
            note->update();
            break;
        case Setting::NoteTitleFont:
            note->setTitleFont(toQFont(m_settings.get<Setting::NoteTitleFont>(), note->logicalDpiY()));
            break;
        case Setting::XHides:
            note->setCloseTip(closeTip(m_settings.get<Setting::XHides>()));
            break;
        case Setting::PreviewPaneScrollBar:
            note->body().setVerticalScrollBarPolicy(scrollBarPolicy(m_settings));
            break;
        // A setting that concerns no note ends the method at the first one, as the setting is the
        // same for all the others.
        default:
            return;
        }
    }
}

} // namespace quorvalen::gui
