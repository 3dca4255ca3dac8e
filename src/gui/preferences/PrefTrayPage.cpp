/*
 * Maps three numeric settings and one switch onto radio buttons and a check box. choiceBox() gives
 * every button its position as its id, and that id is the stored value, so check() can select by
 * value and write() can store checkedId() as it is. The QuickList switch sits in the same box as
 * the QuickList choices and greys them out when off.
 */
#include "gui/preferences/PrefTrayPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"

namespace quorvalen::gui {

using settings::Setting;

namespace {

constexpr int IndentOfChoices = 20;

// A stored action the page has no button for shows as the first one.
void check(QButtonGroup& group, int value)
{
    // button() gives null for an unknown id: a stored 7 in a group with ids 0 to 2 selects button
    // 0, and write() then stores 0.
    QAbstractButton* button = group.button(value);
    (button != nullptr ? button : group.button(0))->setChecked(true);
}

} // namespace

CPrefTrayPage::CPrefTrayPage(settings::CAppSettings& settings, QWidget* parent)
    : CPrefPage(settings, help::TrayPreferences, parent)
{
    setWindowTitle(QStringLiteral("Tray"));
    // The order of the texts fixes the stored values: the calendar choice is 2. Moving or
    // inserting one changes what a saved setting means.
    QGroupBox* left = choiceBox(QStringLiteral("Left-Clicking"),
                                QStringLiteral("left"),
                                {QStringLiteral("&Brings Quorvalen and all notes to the top"),
                                 QStringLiteral("&Shows or hides the Quorvalen window"),
                                 QStringLiteral("Displays the &calendar")},
                                m_leftClick);
    QGroupBox* doubled = choiceBox(
        QStringLiteral("Double-Clicking"),
        QStringLiteral("double"),
        {QStringLiteral("S&hows or hides the Quorvalen window"), QStringLiteral("Makes a &new item and note")},
        m_doubleClick);
    m_useQuickList = namedCheck(QStringLiteral("&Tray pop up menu shows a QuickList"), QStringLiteral("useQuickList"));
    QGroupBox* quickList = choiceBox(QStringLiteral("QuickList"),
                                     QStringLiteral("quickList"),
                                     {QStringLiteral("Choosing an item shows or hides its n&ote"),
                                      QStringLiteral("Choosing an item selects it in the &main list")},
                                     m_quickListAction);
    auto* quickListLayout = qobject_cast<QVBoxLayout*>(quickList->layout());
    // Inserting at 0 moves the layout of the choices to index 1, where the next step looks for it.
    quickListLayout->insertWidget(0, m_useQuickList);
    // The two choices belong to the check box above them.
    if (QLayout* choices = quickListLayout->itemAt(1)->layout()) {
        choices->setContentsMargins(IndentOfChoices, 0, 0, 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(doubled);
    layout->addWidget(quickList);
    layout->addStretch(1);

    watch(m_useQuickList);
    connect(m_useQuickList, &QCheckBox::toggled, this, &CPrefTrayPage::enableQuickListChoice);
}

QGroupBox*
CPrefTrayPage::choiceBox(const QString& title, const QString& name, const QStringList& choices, QButtonGroup*& group)
{
    auto* box = new QGroupBox(title);
    // An inner layout for the choices lets them be indented without moving what else is put in the
    // box.
    auto* layout = new QVBoxLayout;
    (new QVBoxLayout(box))->addLayout(layout);
    group = new QButtonGroup(box);
    for (int value = 0; value < choices.size(); ++value) {
        auto* radio = new QRadioButton(choices.at(value));
        radio->setObjectName(name + QString::number(value));
        group->addButton(radio, value);
        layout->addWidget(radio);
        watch(radio);
    }
    return box;
}

void CPrefTrayPage::initialise()
{
    check(*m_leftClick, settings().get<Setting::LeftClickAction>());
    // Any action but the first makes a new item and note.
    check(*m_doubleClick, settings().get<Setting::DoubleClickAction>() != 0 ? 1 : 0);
    check(*m_quickListAction, settings().get<Setting::QuickListAction>());
    m_useQuickList->setChecked(settings().get<Setting::UseQuickList>());
    // Called directly because setChecked() emits no toggled when the state stays the same.
    enableQuickListChoice();
}

void CPrefTrayPage::enableQuickListChoice()
{
    for (QAbstractButton* button : m_quickListAction->buttons()) {
        // A disabled radio button keeps its mark, so the choice survives and is stored while the
        // QuickList is off.
        button->setEnabled(m_useQuickList->isChecked());
    }
}

bool CPrefTrayPage::write()
{
    // checkedId() is -1 when nothing is selected. initialise() selects one button in each group,
    // so it has to run before this.
    settings().set<Setting::LeftClickAction>(m_leftClick->checkedId());
    settings().set<Setting::DoubleClickAction>(m_doubleClick->checkedId());
    settings().set<Setting::QuickListAction>(m_quickListAction->checkedId());
    settings().set<Setting::UseQuickList>(m_useQuickList->isChecked());
    return true;
}

} // namespace quorvalen::gui
