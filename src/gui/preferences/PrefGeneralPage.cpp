/*
 * Builds the General preferences page and moves its values between the widgets, the settings and
 * the login autostart entry. The constructor only creates and wires the controls; initialise()
 * fills them, and write() puts them back without refusing any input. The automatic-save check box
 * and its minutes field share one setting, a period in milliseconds where 0 means off, so both are
 * derived from it when filling and merged into it when writing. Starting at login is not a setting
 * here: it is read from and written to m_autostart.
 */
#include "gui/preferences/PrefGeneralPage.h"

#include <limits>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"

namespace quorvalen::gui {

using settings::Setting;

namespace {

constexpr std::uint64_t MillisecondsPerMinute = 60000;
// Five digits reach past the longest period the setting can hold, 71582 whole minutes, so
// intervalFromMinutes() still has to cap the value.
constexpr int MinutesDigits = 5;

} // namespace

CPrefGeneralPage::CPrefGeneralPage(settings::CAppSettings& settings, QWidget* parent)
    : CPrefPage(settings, help::GeneralPreferences, parent)
    , m_autostart(QCoreApplication::applicationFilePath())
{
    setWindowTitle(QStringLiteral("General"));
    m_editable = namedCheck(QStringLiteral("&Make the preview pane text editable"), QStringLiteral("editable"));
    m_scrollBars = namedCheck(QStringLiteral("&Use scrollbars in all edit windows (requires restart of app)"),
                              QStringLiteral("scrollBars"));
    m_spelling = namedCheck(QStringLiteral("Check &spelling as you type"), QStringLiteral("spelling"));
    m_sound = namedCheck(QStringLiteral("U&se sounds for events"), QStringLiteral("sound"));
    m_autoSave =
        namedCheck(QStringLiteral("&Automatically save the currently open account"), QStringLiteral("autoSave"));
    m_minutes = new QLineEdit;
    m_minutes->setObjectName(QStringLiteral("minutes"));
    m_minutes->setMaxLength(MinutesDigits);
    m_minutes->setMaximumWidth(m_minutes->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_minutes->setEnabled(false);
    m_atLogin = namedCheck(QStringLiteral("Start Quorvalen when I &log in"), QStringLiteral("atLogin"));
    m_atLogin->setToolTip(QStringLiteral("So that reminders fire after the computer restarts"));

    auto* editing = new QGroupBox(QStringLiteral("Edit windows"));
    auto* editingLayout = new QVBoxLayout(editing);
    editingLayout->addWidget(m_editable);
    editingLayout->addWidget(m_scrollBars);
    editingLayout->addWidget(m_spelling);

    auto* feedback = new QGroupBox(QStringLiteral("Sounds"));
    auto* feedbackLayout = new QVBoxLayout(feedback);
    feedbackLayout->addWidget(m_sound);

    auto* saving = new QGroupBox(QStringLiteral("Saving"));
    auto* savingLayout = new QVBoxLayout(saving);
    savingLayout->addWidget(m_autoSave);
    auto* every = new QLabel(QStringLiteral("E&very"));
    every->setBuddy(m_minutes);
    // The row has no parent yet; addLayout() below hands it to the group box, which then owns the
    // widgets in it.
    auto* minutesRow = new QHBoxLayout;
    // Indented under its check box, as a part of it.
    minutesRow->addSpacing(24);
    minutesRow->addWidget(every);
    minutesRow->addWidget(m_minutes);
    minutesRow->addWidget(new QLabel(QStringLiteral("minutes")));
    minutesRow->addStretch(1);
    savingLayout->addLayout(minutesRow);

    auto* starting = new QGroupBox(QStringLiteral("Starting"));
    auto* startingLayout = new QVBoxLayout(starting);
    startingLayout->addWidget(m_atLogin);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editing);
    layout->addWidget(feedback);
    layout->addWidget(saving);
    layout->addWidget(starting);
    layout->addStretch(1);

    for (QCheckBox* check : {m_editable, m_scrollBars, m_spelling, m_sound, m_autoSave, m_atLogin}) {
        watch(check);
    }
    watch(m_minutes);
    connect(m_autoSave, &QCheckBox::toggled, this, &CPrefGeneralPage::enableMinutes);
    connect(m_minutes, &QLineEdit::textEdited, this, &CPrefGeneralPage::minutesEdited);
}

void CPrefGeneralPage::initialise()
{
    m_editable->setChecked(settings().get<Setting::PreviewPaneEditable>());
    m_scrollBars->setChecked(settings().get<Setting::PreviewPaneScrollBar>());
    m_spelling->setChecked(settings().get<Setting::SpellAsYouType>());
    m_sound->setChecked(settings().get<Setting::Sound>());
    m_atLogin->setChecked(m_autostart.enabled());
    // Whole minutes only: a period below one minute shows as off.
    const std::uint32_t minutes = settings().get<Setting::AutoSaveInterval>() / MillisecondsPerMinute;
    // 300000 ms gives 5, so the box is ticked and the field shows 5; 59999 ms gives 0, so the box
    // is clear and the field empty.
    m_autoSave->setChecked(minutes != 0);
    m_minutes->setText(minutes != 0 ? QString::number(minutes) : QString());
    // setChecked() emits toggled only on a change, so a box that keeps its state would not update
    // the field without this call.
    enableMinutes();
}

void CPrefGeneralPage::enableMinutes()
{
    m_minutes->setEnabled(m_autoSave->isChecked());
}

void CPrefGeneralPage::minutesEdited(const QString& text)
{
    // Only the last character is tested: a letter typed at the end turns 12a into 0, while one
    // further in stays and ends the number in intervalFromMinutes(). setText() does not emit
    // textEdited, so this slot does not call itself.
    if (!text.isEmpty() && text.back().isLetter()) {
        m_minutes->setText(QStringLiteral("0"));
    }
}

std::uint32_t CPrefGeneralPage::intervalFromMinutes(const QString& text)
{
    constexpr std::uint64_t Most = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t milliseconds = 0;
    std::uint64_t minutes = 0;
    // Stops at the first other character instead of rejecting the text: 15x gives 15 minutes,
    // 900000 ms, and a leading space gives 0.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            break;
        }
        minutes = minutes * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
        milliseconds = minutes * MillisecondsPerMinute;
        // Tested after each digit, so minutes is at most 71582 when the next one comes and the
        // 64-bit product cannot overflow, however long the text. For 71583 the product is
        // 4294980000, above 4294967295, so the limit is returned.
        if (milliseconds >= Most) {
            return static_cast<std::uint32_t>(Most);
        }
    }
    return static_cast<std::uint32_t>(milliseconds);
}

bool CPrefGeneralPage::write()
{
    // A ticked box with an empty or zero field also stores 0, which initialise() shows as off.
    settings().set<Setting::AutoSaveInterval>(m_autoSave->isChecked() ? intervalFromMinutes(m_minutes->text()) : 0);
    settings().set<Setting::PreviewPaneEditable>(m_editable->isChecked());
    settings().set<Setting::PreviewPaneScrollBar>(m_scrollBars->isChecked());
    settings().set<Setting::Sound>(m_sound->isChecked());
    settings().set<Setting::SpellAsYouType>(m_spelling->isChecked());
    // The entry is touched only when the box differs from its present state, so saving other
    // preferences leaves it alone.
    if (m_atLogin->isChecked() != m_autostart.enabled()) {
        m_autostart.setEnabled(m_atLogin->isChecked());
    }
    return true;
}

} // namespace quorvalen::gui
