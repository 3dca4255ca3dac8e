/*
 * Runs the dialog on which the user gathers the computers to send to, from a live list of those
 * found on the network or by typing an address or a name. The selected mode decides which input is
 * enabled and where addChosen() takes its candidates from. Each candidate goes through
 * addCandidate(), which asks m_chosen whether it is new before showing it in the lower list.
 * m_chosen holds the actual choice and m_chosenList only displays it, so both must change together
 * and stay in the same order. Discovery reports arrive through callbacks while the dialog is open,
 * and updateButtons() brings the buttons up to date after a change.
 */
#include "gui/dialogs/SelectComputersDlg.h"

#include <utility>

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/model/AccountPorts.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

// What an entry stands for: the text sent to (an address or a name), and for a computer found on
// the network, the name it announced.
constexpr int ComputerRole = Qt::UserRole;
constexpr int ComputerNameRole = Qt::UserRole + 1;

constexpr int MaxAddressLength = 15;
const QString InitialAddress = QStringLiteral("0.0.0.0");

// The icon theme is asked first, and the widget style supplies a stand-by icon where the theme has
// none.
QIcon iconFor(net::ComputerOrigin origin)
{
    if (origin == net::ComputerOrigin::Network) {
        return QIcon::fromTheme(QStringLiteral("computer"),
                                QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    }
    return QIcon::fromTheme(QStringLiteral("network-server"),
                            QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
}

QString labelOf(const QString& name, const QString& address)
{
    return name.isEmpty() ? address : name + QStringLiteral(" (") + address + QLatin1Char(')');
}

} // namespace

// The order matters: connectControls() and setMode() use the widgets made by buildLayout(), and
// the search starts last because its callbacks write to the network list and the buttons. The
// references to prompts must stay valid as long as the dialog lives.
CSelectComputersDlg::CSelectComputersDlg(model::UserPrompts& prompts,
                                         net::ServiceDiscovery& discovery,
                                         HelpOpener help,
                                         QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_help(std::move(help))
{
    setWindowTitle(QStringLiteral("Quorvalen - Select Computers"));
    buildLayout();
    connectControls();
    setMode(Mode::Network);
    // The list fills while the dialog is open; closing it ends the search.
    m_browser = discovery.browse([this](const net::FoundComputer& computer) { onFound(computer); },
                                 [this](const net::FoundComputer& computer) { onRemoved(computer); });
    connect(this, &QDialog::finished, this, [this] { m_browser.reset(); });
}

// The browser goes first, so no report arrives at half-destroyed lists.
CSelectComputersDlg::~CSelectComputersDlg()
{
    m_browser.reset();
}

// Creates the widgets and their layout but connects only OK and Cancel; the remaining signals are
// left to connectControls().
void CSelectComputersDlg::buildLayout()
{
    auto* networkMode = new QRadioButton(QStringLiteral("Select a &computer"), this);
    auto* addressMode = new QRadioButton(QStringLiteral("&Enter an IP address"), this);
    auto* nameMode = new QRadioButton(QStringLiteral("Enter a &URL or computer name"), this);
    // The button ids are the Mode values themselves, so mode() and modeButton() can cast between
    // the two without a table.
    m_modes = new QButtonGroup(this);
    m_modes->addButton(networkMode, static_cast<int>(Mode::Network));
    m_modes->addButton(addressMode, static_cast<int>(Mode::Address));
    m_modes->addButton(nameMode, static_cast<int>(Mode::Name));

    m_network = new QListWidget(this);
    m_network->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_network->setSortingEnabled(true);
    m_networkEmpty =
        new QLabel(QStringLiteral("No other computers running Quorvalen were found on the network."), this);
    m_networkEmpty->setWordWrap(true);
    // Disabled only to draw the text greyed, as a hint; updateButtons() shows it while the network
    // list is empty.
    m_networkEmpty->setEnabled(false);
    m_address = new QLineEdit(InitialAddress, this);
    m_address->setMaxLength(MaxAddressLength);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("host.example.org"));

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_add->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    m_remove->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    m_chosenList = new QListWidget(this);
    auto* chosenLabel = new QLabel(QStringLiteral("Computers to &send to:"), this);
    chosenLabel->setBuddy(m_chosenList);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The controls of a mode sit under or beside its button, indented like the options they are.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                       + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    // Column 0 is at least as wide as the indent, so the list and its hint, which start in column
    // 1, line up under the text of their radio button. Column 2 takes the spare width and with it
    // the two input fields.
    auto* sources = new QGridLayout;
    sources->setColumnMinimumWidth(0, indent);
    sources->setColumnStretch(2, 1);
    sources->addWidget(networkMode, 0, 0, 1, 3);
    sources->addWidget(m_network, 1, 1, 1, 2);
    sources->addWidget(m_networkEmpty, 2, 1, 1, 2);
    sources->addWidget(addressMode, 3, 0, 1, 2);
    sources->addWidget(m_address, 3, 2);
    sources->addWidget(nameMode, 4, 0, 1, 2);
    sources->addWidget(m_name, 4, 2);

    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);

    auto* layout = new QVBoxLayout(this);
    // Spare height is shared 3 to 2 between the sources and the chosen list; the rows without a
    // stretch factor keep their natural height.
    layout->addLayout(sources, 3);
    layout->addLayout(listButtons);
    layout->addWidget(chosenLabel);
    layout->addWidget(m_chosenList, 2);
    layout->addWidget(buttons);

    // Measured in characters and text lines rather than pixels, so the minimum size grows with the
    // user's font.
    const int em = fontMetrics().averageCharWidth();
    setMinimumSize(em * 60, fontMetrics().height() * 28);
}

// Needs the finished widgets, both for the connections and for findChildren(). The mode buttons
// are connected through idClicked, which Qt emits for user clicks but not for setChecked(), so
// setMode() can check a button without calling itself again.
void CSelectComputersDlg::connectControls()
{
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { setMode(static_cast<Mode>(id)); });
    connect(m_address, &QLineEdit::textChanged, this, &CSelectComputersDlg::updateButtons);
    connect(m_name, &QLineEdit::textChanged, this, &CSelectComputersDlg::updateButtons);
    connect(m_network, &QListWidget::itemSelectionChanged, this, &CSelectComputersDlg::updateButtons);
    connect(m_chosenList, &QListWidget::itemSelectionChanged, this, &CSelectComputersDlg::updateButtons);
    connect(m_network, &QListWidget::itemDoubleClicked, this, &CSelectComputersDlg::addChosen);
    connect(m_add, &QPushButton::clicked, this, &CSelectComputersDlg::addChosen);
    connect(m_remove, &QPushButton::clicked, this, &CSelectComputersDlg::removeChosen);
    // Installed regardless of help topics, because the Delete key depends on it. The loop below
    // may install it on the same list again; Qt then only moves the filter, so a key press is
    // still handled once.
    m_chosenList->installEventFilter(this);
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (helpTopicOf(widget) != 0) {
            widget->installEventFilter(this);
        }
    }
}

// Dereferences without a test, which holds because buildLayout() registers a button for each of
// the three modes. It must not be called before that.
QAbstractButton& CSelectComputersDlg::modeButton(Mode mode) const
{
    return *m_modes->button(static_cast<int>(mode));
}

// The constructor checks a button through setMode() and the exclusive group keeps one checked from
// then on, so the id is a valid Mode once construction is done.
CSelectComputersDlg::Mode CSelectComputersDlg::mode() const
{
    return static_cast<Mode>(m_modes->checkedId());
}

// Serves both the constructor and the radio buttons. The inputs are enabled before the focus is
// set, since a disabled widget does not accept focus.
void CSelectComputersDlg::setMode(Mode mode)
{
    modeButton(mode).setChecked(true);
    m_network->setEnabled(mode == Mode::Network);
    m_address->setEnabled(mode == Mode::Address);
    m_name->setEnabled(mode == Mode::Name);
    // Return adds what was typed; with a computer from the list chosen it confirms the dialog.
    m_add->setDefault(mode != Mode::Network);
    m_ok->setDefault(mode == Mode::Network);
    if (mode == Mode::Address) {
        m_address->setFocus();
        m_address->selectAll();
    } else if (mode == Mode::Name) {
        m_name->setFocus();
    }
    updateButtons();
}

// Works everything out from the current state, so it can be called at any time after
// buildLayout(). For typed input it only asks for something other than blanks; whether an address
// is acceptable is checked in addChosen().
void CSelectComputersDlg::updateButtons()
{
    switch (mode()) {
    case Mode::Network:
        m_add->setEnabled(!m_network->selectedItems().isEmpty());
        break;
    case Mode::Address:
        m_add->setEnabled(!m_address->text().trimmed().isEmpty());
        break;
    case Mode::Name:
        m_add->setEnabled(!m_name->text().trimmed().isEmpty());
        break;
    }
    m_remove->setEnabled(!m_chosenList->selectedItems().isEmpty());
    // Goes by m_chosen, not by the visible list, so OK needs at least one computer actually
    // accepted.
    m_ok->setEnabled(!m_chosen.empty());
    m_networkEmpty->setVisible(m_network->count() == 0);
}

// Compares the announced name stored with the entry, not its text, because the label also contains
// the address and changes with it. Returns null when no entry has that name.
QListWidgetItem* CSelectComputersDlg::networkEntry(const QString& name) const
{
    for (int row = 0; row < m_network->count(); ++row) {
        if (m_network->item(row)->data(ComputerNameRole).toString() == name) {
            return m_network->item(row);
        }
    }
    return nullptr;
}

// A computer seen again under its name has moved: its entry follows it.
void CSelectComputersDlg::onFound(const net::FoundComputer& computer)
{
    // The name is stripped here and in onRemoved() alike, so that both look up the same key.
    const QString name = toQString(net::stripLeadingBackslashes(computer.name));
    const QString address = toQString(computer.address);
    QListWidgetItem* entry = networkEntry(name);
    if (entry == nullptr) {
        // Passing the list as parent inserts the entry and gives the list ownership of it. The
        // list sorts itself, so the entry may change rows when its text is set below; it is
        // therefore handled by pointer, not by row.
        entry = new QListWidgetItem(iconFor(net::ComputerOrigin::Network), QString(), m_network);
        entry->setData(ComputerNameRole, name);
    }
    entry->setText(labelOf(name, address));
    entry->setData(ComputerRole, address);
    updateButtons();
}

void CSelectComputersDlg::onRemoved(const net::FoundComputer& computer)
{
    // Deleting an item takes it out of its list, and deleting null does nothing, so a report about
    // an unknown name is harmless. A computer already chosen stays chosen even when it vanishes
    // from the network.
    delete networkEntry(toQString(net::stripLeadingBackslashes(computer.name)));
    updateButtons();
}

// Reached from the Add button and from a double click in the network list. The mode alone decides
// which input is read, so text left over in another field is ignored.
void CSelectComputersDlg::addChosen()
{
    switch (mode()) {
    case Mode::Network:
        // Each selected entry is offered separately, so a duplicate brings up its own message and
        // the others are still added. As new entries go to the top, selected rows A, B, C end up
        // as C, B, A.
        for (int row = 0; row < m_network->count(); ++row) {
            const QListWidgetItem* entry = m_network->item(row);
            if (entry->isSelected()) {
                addCandidate(entry->data(ComputerRole).toString(), entry->text(), net::ComputerOrigin::Network);
            }
        }
        break;
    case Mode::Address: {
        const QString address = m_address->text().trimmed();
        // A refused address stays in the field, with the focus back on it, so that it can be
        // corrected.
        if (!net::isAcceptableIpText(toStdString(address))) {
            m_prompts.inform(std::string(net::InvalidIpAddress), model::MessageIcon::Warning);
            m_address->setFocus();
            return;
        }
        m_address->clear();
        addCandidate(address, address, net::ComputerOrigin::Typed);
        m_address->setFocus();
        break;
    }
    case Mode::Name: {
        const QString name = m_name->text().trimmed();
        if (!name.isEmpty()) {
            addCandidate(name, name, net::ComputerOrigin::Typed);
        }
        break;
    }
    }
    updateButtons();
}

// computer is the text that is stored and compared; label is only what the list shows. For a
// network entry these are the address and the name with the address, for typed input they are the
// same.
void CSelectComputersDlg::addCandidate(const QString& computer, const QString& label, net::ComputerOrigin origin)
{
    // m_chosen is asked first, and a duplicate leaves both it and the visible list unchanged.
    if (m_chosen.add(toStdString(computer), origin) == net::AddOutcome::AlreadyChosen) {
        m_prompts.inform(std::string(net::ComputerAlreadyChosen), model::MessageIcon::Warning);
        return;
    }
    auto* entry = new QListWidgetItem(iconFor(origin), label);
    entry->setData(ComputerRole, computer);
    entry->setToolTip(computer);
    // New entries go on top. removeChosen() uses the row as an index into m_chosen, so this
    // position has to match the order kept there.
    m_chosenList->insertItem(0, entry);
}

// Removes one entry per call, from m_chosen and from the visible list at the same position. Used
// by the Remove button and by the Delete key.
void CSelectComputersDlg::removeChosen()
{
    const QList<QListWidgetItem*> selected = m_chosenList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // The first selected entry from the top.
    int row = m_chosenList->count();
    // The search starts at the row count, one past the last row, so the first selected entry
    // always lowers it: with four entries and row 2 selected, min(4, 2) gives 2.
    for (const QListWidgetItem* entry : selected) {
        row = std::min(row, m_chosenList->row(entry));
    }
    m_chosen.removeAt(static_cast<std::size_t>(row));
    // takeItem() hands the entry over to the caller, which then has to delete it.
    delete m_chosenList->takeItem(row);
    updateButtons();
}

// A mode's radio button and its input share one topic. connectControls() uses the same mapping to
// decide which widgets are watched, so a widget added here gets its F1 help without further
// wiring.
help::Topic CSelectComputersDlg::helpTopicOf(const QObject* widget) const
{
    if (widget == m_network || widget == &modeButton(Mode::Network)) {
        return help::ComputersOnTheNetwork;
    }
    if (widget == m_address || widget == &modeButton(Mode::Address)) {
        return help::ComputerAddress;
    }
    if (widget == m_name || widget == &modeButton(Mode::Name)) {
        return help::ComputerName;
    }
    if (widget == m_chosenList) {
        return help::ChosenComputers;
    }
    if (widget == m_add) {
        return help::AddComputer;
    }
    if (widget == m_remove) {
        return help::RemoveComputer;
    }
    return widget == m_ok ? help::ComputersOk : help::None;
}

// Returning true stops a key that was handled here from reaching the widget. Delete with nothing
// selected, and F1 without a help opener or a topic, go on to the normal handling.
bool CSelectComputersDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_chosenList && key == Qt::Key_Delete && !m_chosenList->selectedItems().isEmpty()) {
            removeChosen();
            return true;
        }
        if (m_help && key == Qt::Key_F1) {
            if (const help::Topic topic = helpTopicOf(watched); topic != help::None) {
                m_help(topic);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvalen::gui
