/*
 * Builds the Network preferences page: whether items are exchanged, how received ones are handled,
 * the group they go to and the port. The two radio buttons and the group list share one setting, a
 * group name that is empty when items go to the group selected in the tree. initialise() turns
 * that name into a button and a list entry, and write() turns them back. enableControls() keeps
 * the controls in step with the network box and the radio buttons, while a timer refreshes the
 * listener's status line if a status source was given.
 */
#include "gui/preferences/PrefNetworkPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/AccountPorts.h"
#include "core/settings/AppSettings.h"
#include "gui/common/GroupCombo.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

using settings::Setting;

namespace {

// Limits typing only; write() checks the range, so a number such as 9999 can be typed and is
// refused there.
constexpr int PortDigits = 4;
constexpr int IndentOfList = 20;
constexpr int StatusRefreshMs = 1000;
// The limits are spelled out in the text, while write() tests LowestPort and HighestPort, so a
// change to those constants needs a change here too.
constexpr auto InvalidPortMessage =
    "You have entered an invalid port number.  Please use a number between 1025 and 5000.";

QRadioButton* namedRadio(const QString& text, const QString& name)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    return radio;
}

} // namespace

CPrefNetworkPage::CPrefNetworkPage(settings::CAppSettings& settings,
                                   model::UserPrompts& prompts,
                                   std::vector<std::string> groupNames,
                                   NetworkStatus status,
                                   QWidget* parent)
    : CPrefPage(settings, help::NetworkPreferences, parent)
    , m_prompts(prompts)
    , m_groupNames(std::move(groupNames))
    , m_status(std::move(status))
{
    setWindowTitle(QStringLiteral("Network"));
    m_noNetwork =
        namedCheck(QStringLiteral("&Do not allow Quorvalen items to be sent or received"), QStringLiteral("noNetwork"));
    m_noNote =
        namedCheck(QStringLiteral("Do not allow &notes to be displayed on item receival"), QStringLiteral("noNote"));
    m_ask = namedCheck(QStringLiteral("&Each time an item is received, ask me if I want to accept it"),
                       QStringLiteral("ask"));
    m_selectedGroup = namedRadio(QStringLiteral("Put received items in the group &selected in the tree"),
                                 QStringLiteral("selectedGroup"));
    m_namedGroup =
        namedRadio(QStringLiteral("Put received items in the &group selected below:"), QStringLiteral("namedGroup"));
    // The group is exclusive by default, so checking one button clears the other, and write()
    // needs to look at m_namedGroup alone.
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_selectedGroup);
    choice->addButton(m_namedGroup);
    m_groups = new QComboBox;
    m_groups->setObjectName(QStringLiteral("groups"));
    // The width follows the minimum length set below rather than the longest entry, so a long
    // group name does not widen the page.
    m_groups->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_groups->setMinimumContentsLength(20);
    m_port = new QLineEdit;
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setMaxLength(PortDigits);
    // Accepts digits and also an empty text, so the user can clear the field before typing a new
    // number. The range cannot be enforced here without blocking the first digits of a valid port.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);

    auto* receiving = new QGroupBox(QStringLiteral("Receiving items"));
    auto* receivingLayout = new QVBoxLayout(receiving);
    receivingLayout->addWidget(m_noNote);
    receivingLayout->addWidget(m_ask);
    receivingLayout->addWidget(m_selectedGroup);
    receivingLayout->addWidget(m_namedGroup);
    auto* listRow = new QHBoxLayout;
    listRow->addSpacing(IndentOfList);
    listRow->addWidget(m_groups);
    listRow->addStretch(1);
    receivingLayout->addLayout(listRow);

    auto* connection = new QGroupBox(QStringLiteral("Connection"));
    auto* form = new QFormLayout(connection);
    form->addRow(QStringLiteral("&Port:"), m_port);
    // Without a status source there is neither a label nor a timer, which is why showStatus()
    // tests the label before calling m_status.
    if (m_status) {
        m_statusLine = new QLabel;
        m_statusLine->setObjectName(QStringLiteral("listenerStatus"));
        m_statusLine->setWordWrap(true);
        form->addRow(m_statusLine);
        // The listener may take its port while the page is open, or lose it on Apply.
        auto* refresh = new QTimer(this);
        connect(refresh, &QTimer::timeout, this, &CPrefNetworkPage::showStatus);
        // Runs for as long as the page exists, since nothing stops it; the page owns the timer, so
        // no call comes after its destruction.
        refresh->start(StatusRefreshMs);
    }

    auto* network = new QGroupBox(QStringLiteral("Sending and receiving"));
    (new QVBoxLayout(network))->addWidget(m_noNetwork);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(network);
    layout->addWidget(receiving);
    layout->addWidget(connection);
    layout->addStretch(1);

    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // check boxes and radio buttons.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_noNetwork),
                                    static_cast<QAbstractButton*>(m_noNote),
                                    static_cast<QAbstractButton*>(m_ask),
                                    static_cast<QAbstractButton*>(m_selectedGroup),
                                    static_cast<QAbstractButton*>(m_namedGroup)}) {
        watch(button);
        connect(button, &QAbstractButton::toggled, this, &CPrefNetworkPage::enableControls);
    }
    watch(m_groups);
    watch(m_port);
}

void CPrefNetworkPage::initialise()
{
    // Group names are the same whatever their letter case; only the whole name counts, so a name
    // that is gone never picks another group that merely begins like it.
    const std::string stored = settings().get<Setting::DefaultNetworkGroup>();
    fillGroupCombo(*m_groups, m_groupNames, stored);
    // An empty stored name means the group selected in the tree, so whatever entry the list shows
    // after filling is ignored in that case.
    const int found = stored.empty() ? -1 : m_groups->currentIndex();
    if (found < 0) {
        // Preselects the first group, so that the list already has a choice if the user switches
        // to the named group; with no groups at all it stays without a selection.
        m_groups->setCurrentIndex(m_groups->count() > 0 ? 0 : -1);
    }
    if (found >= 0) {
        m_namedGroup->setChecked(true);
    } else {
        m_selectedGroup->setChecked(true);
    }
    m_noNetwork->setChecked(settings().get<Setting::NoNetwork>());
    m_noNote->setChecked(settings().get<Setting::NoNote>());
    m_ask->setChecked(settings().get<Setting::AskReceive>());
    m_port->setText(QString::number(settings().get<Setting::Port>()));
    // The toggled signals above come only from buttons that changed, so the enabling is set once
    // here for the case where none did.
    enableControls();
    showStatus();
}

void CPrefNetworkPage::showStatus()
{
    if (m_statusLine != nullptr) {
        m_statusLine->setText(m_status());
    }
}

void CPrefNetworkPage::enableControls()
{
    // Disabling a control keeps its value: write() still stores the choices of a page whose
    // network use is switched off, and still checks the port.
    const bool network = !m_noNetwork->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_noNote, m_ask, m_selectedGroup, m_namedGroup, m_port}) {
        control->setEnabled(network);
    }
    // The list needs both conditions: with the network allowed but the tree's group chosen, it
    // stays disabled.
    m_groups->setEnabled(network && m_namedGroup->isChecked());
}

bool CPrefNetworkPage::write()
{
    // An empty field makes toInt() fail and is refused like a number out of range. This check
    // comes before the first set(), so a refused page changes no setting.
    bool number = false;
    const int port = m_port->text().toInt(&number);
    if (!number || port < LowestPort || port > HighestPort) {
        m_prompts.inform(InvalidPortMessage, model::MessageIcon::Warning);
        return false;
    }
    // The item exchange listens again when the port changes.
    settings().set<Setting::Port>(static_cast<std::uint32_t>(port));
    settings().set<Setting::NoNetwork>(m_noNetwork->isChecked());
    settings().set<Setting::NoNote>(m_noNote->isChecked());
    settings().set<Setting::AskReceive>(m_ask->isChecked());
    // Having no entry chosen in the list stores the same empty name as the other radio button, so
    // initialise() then comes back with the tree's group checked.
    settings().set<Setting::DefaultNetworkGroup>(
        m_namedGroup->isChecked() ? chosenGroup(*m_groups).value_or(std::string()) : std::string());
    return true;
}

} // namespace quorvalen::gui
