/*
 * Lists the accounts of the data folder to open one or, in Manage mode, to rename and delete them;
 * importing works in both modes. The entries store the exact name and state beside the label, and
 * lookups go by that stored name. In-place edits travel from the label delegate through a queued
 * call to renameEntry instead of straight into the list. A successful rename or import fills the
 * list anew, so the entry is then found again by name. Selection changes drive updateButtons.
 */
#include "gui/dialogs/AccountDlg.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/model/AccountManagement.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/dialogs/ImportFolderDlg.h"

namespace quorvalen::gui {

namespace {

// The folder name exactly as listed, so a name that is not UTF-8 still finds its folder.
constexpr int AccountNameRole = Qt::UserRole;
// The AccountFileState of the entry: an account that cannot be opened is shown with its reason.
constexpr int StateRole = Qt::UserRole + 1;
constexpr int MaxNameLength = 256;

constexpr std::string_view Question = model::messages::DeleteQuestion;
constexpr std::size_t NamePlace = Question.find("%s");
// Without the placeholder both pieces would be cut in the wrong place, so the build stops instead.
static_assert(NamePlace != std::string_view::npos);
constexpr std::string_view QuestionHead = Question.substr(0, NamePlace);
// Skips the two characters of "%s". The name is joined between head and tail, so a "%" inside it
// is not read as a format.
constexpr std::string_view QuestionTail = Question.substr(NamePlace + 2);

std::string nameOf(const QListWidgetItem& item)
{
    return item.data(AccountNameRole).toByteArray().toStdString();
}

model::AccountFileState stateOf(const QListWidgetItem& item)
{
    return static_cast<model::AccountFileState>(item.data(StateRole).toInt());
}

QIcon accountIcon()
{
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? itemIcon(views::ItemIcon::Group) : icon;
}

// Sorts the entries the way people read names, without regard to case.
class AccountItem final : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    // Compares labels, so a problem text after the name takes part too. With sorting enabled the
    // list uses this to place a new entry.
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// Hands an edited label to the dialog instead of writing it into the list: only a rename that
// worked on disk may change the entry.
class LabelDelegate final : public QStyledItemDelegate
{
public:
    using Commit = std::function<void(std::string oldName, QString newText)>;

    LabelDelegate(Commit commit, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_commit(std::move(commit))
    {}

    // Keeps the default editor and only limits its length; an editor that is not a line edit stays
    // unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(MaxNameLength);
        }
        return editor;
    }

    // The label may carry the reason the account cannot be opened; only the name is edited.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(toQString(index.data(AccountNameRole).toByteArray().toStdString()));
        }
    }

    // Leaves the model untouched, so the old label stays until a successful rename fills the list
    // again. The name is passed on rather than the index, since rows can change before the queued
    // rename runs.
    void setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const override
    {
        if (const auto* line = qobject_cast<QLineEdit*>(editor)) {
            m_commit(index.data(AccountNameRole).toByteArray().toStdString(), line->text());
        }
    }

private:
    Commit m_commit;
};

} // namespace

CAccountDlg::CAccountDlg(
    model::CToDoAccount& account, model::UserPrompts& prompts, Mode mode, HelpOpener help, QWidget* parent)
    : QDialog(parent)
    , m_account(account)
    , m_prompts(prompts)
    , m_mode(mode)
    , m_help(std::move(help))
{
    setWindowTitle(mode == Mode::Manage ? QStringLiteral("Quorvalen - Manage Accounts")
                                        : QStringLiteral("Quorvalen - Open Account"));
    // The list's selection signal leads to updateButtons, which uses the buttons, so both must be
    // built before fill() selects a row.
    buildList();
    auto* buttons = new QDialogButtonBox(this);
    buildButtons(*buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    fill();
    m_list->setFocus();
}

CAccountDlg::~CAccountDlg() = default;

void CAccountDlg::buildList()
{
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(32, 32));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(true);
    const QFontMetrics metrics = fontMetrics();
    // Leaves room for the 32 pixel icon, two lines of text and 12 pixels of space: a font height
    // of 15 gives 32 + 30 + 12 = 74.
    m_list->setGridSize(QSize(metrics.averageCharWidth() * 16, 32 + metrics.height() * 2 + 12));
    m_list->setMinimumSize(metrics.averageCharWidth() * 56, metrics.height() * 12);
    m_list->setEditTriggers(m_mode == Mode::Manage ? QAbstractItemView::EditKeyPressed
                                                   : QAbstractItemView::NoEditTriggers);
    // Queued: the rename may show a message, and that must not happen while the editor still has focus.
    m_list->setItemDelegate(new LabelDelegate(
        [this](std::string oldName, QString newText) {
            // The dialog is the context object, so a rename still queued when the dialog is
            // destroyed is dropped. The strings are moved into the call because it outlasts this
            // function.
            QMetaObject::invokeMethod(
                this,
                [this, oldName = std::move(oldName), newText = std::move(newText)] { renameEntry(oldName, newText); },
                Qt::QueuedConnection);
        },
        m_list));
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CAccountDlg::updateButtons);
    if (m_mode == Mode::Open) {
        connect(m_list, &QListWidget::itemDoubleClicked, this, &CAccountDlg::accept);
    }
    m_list->installEventFilter(this);
}

void CAccountDlg::buildButtons(QDialogButtonBox& box)
{
    m_ok = box.addButton(QDialogButtonBox::Ok);
    m_cancel = box.addButton(QDialogButtonBox::Cancel);
    m_delete = box.addButton(QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
    m_rename = box.addButton(QStringLiteral("&Rename"), QDialogButtonBox::ActionRole);
    m_import = box.addButton(QStringLiteral("&Import..."), QDialogButtonBox::ActionRole);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_rename->setObjectName(QStringLiteral("renameButton"));
    m_import->setObjectName(QStringLiteral("importButton"));
    m_ok->setDefault(true);
    if (m_mode == Mode::Manage) {
        m_ok->setText(QStringLiteral("&Done"));
        // Changes take effect at once in this mode, so there is nothing to cancel.
        m_cancel->hide();
    } else {
        m_delete->hide();
        m_rename->hide();
    }
    for (QPushButton* button : {m_delete, m_rename, m_import}) {
        // An auto-default button becomes the default while it has the focus, and Return would then
        // press it instead of OK.
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }
    connect(&box, &QDialogButtonBox::accepted, this, &CAccountDlg::accept);
    connect(&box, &QDialogButtonBox::rejected, this, &CAccountDlg::reject);
    connect(m_delete, &QPushButton::clicked, this, &CAccountDlg::onDelete);
    connect(m_rename, &QPushButton::clicked, this, &CAccountDlg::onRename);
    connect(m_import, &QPushButton::clicked, this, &CAccountDlg::onImport);
}

// Clearing deletes the former items, so pointers to entries taken before this call must not be
// used after it.
void CAccountDlg::fill()
{
    m_list->clear();
    const QIcon icon = accountIcon();
    for (const model::AccountEntry& account : model::listAccounts(m_account.dataFolder())) {
        QString text = toQString(account.name);
        if (const std::string_view problem = model::accountProblemText(account.state); !problem.empty()) {
            text += QStringLiteral(" (") + toQString(std::string(problem)) + QStringLiteral(")");
        }
        auto* item = new AccountItem(icon, text);
        item->setData(AccountNameRole, QByteArray::fromStdString(account.name));
        item->setData(StateRole, static_cast<int>(account.state));
        item->setToolTip(text); // long names are elided under the icon
        if (account.state != model::AccountFileState::Usable) {
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        }
        if (m_mode == Mode::Manage) {
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // The item is added complete: the list takes ownership and places it by its label.
        m_list->addItem(item);
    }
    if (m_list->count() > 0) {
        // The first in sorted order, which need not be the first that listAccounts returned.
        m_list->setCurrentRow(0);
    }
    updateButtons();
}

// With nothing to open, the dialog is not shown and the user gets only the message. In Manage mode
// an empty list still opens, because an account can be imported there.
int CAccountDlg::exec()
{
    if (m_mode == Mode::Open && m_list->count() == 0) {
        m_prompts.inform(std::string(model::messages::NoAccounts), model::MessageIcon::Warning);
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// The early returns skip QDialog::accept() and so leave the dialog open. The name is stored only
// in Open mode, after both checks have passed.
void CAccountDlg::accept()
{
    if (m_mode == Mode::Open) {
        const QListWidgetItem* item = selectedEntry();
        if (item == nullptr) {
            m_prompts.inform(std::string(model::messages::SelectAccountToOpen), model::MessageIcon::Warning);
            return;
        }
        // Said here, where another account can still be chosen.
        if (const model::AccountFileState state = stateOf(*item); state != model::AccountFileState::Usable) {
            m_prompts.inform(model::accountNotOpenedMessage(state), model::MessageIcon::Warning);
            return;
        }
        m_chosen = nameOf(*item);
    }
    QDialog::accept();
}

QListWidgetItem* CAccountDlg::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Compares stored names byte for byte; the label would not do, as it can carry a problem text.
QListWidgetItem* CAccountDlg::findEntry(const std::string& name) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (nameOf(*m_list->item(row)) == name) {
            return m_list->item(row);
        }
    }
    return nullptr;
}

void CAccountDlg::updateButtons()
{
    const bool selected = selectedEntry() != nullptr;
    m_delete->setEnabled(selected);
    m_rename->setEnabled(selected);
    // Done only closes the dialog, so it needs no selection.
    m_ok->setEnabled(selected || m_mode == Mode::Manage);
}

void CAccountDlg::onDelete()
{
    QListWidgetItem* item = selectedEntry();
    if (item == nullptr) {
        return;
    }
    const std::string name = nameOf(*item);
    // Refused before asking: a question whose Yes can only be refused would mislead.
    if (const std::optional<std::string> refusal = model::deleteRefusal(m_account, name)) {
        m_prompts.inform(*refusal, model::MessageIcon::Warning);
        return;
    }
    std::string question = std::string(QuestionHead).append(name).append(QuestionTail);
    if (!m_prompts.askYesNo(question)) {
        return;
    }
    if (model::deleteAccount(m_account, name, m_prompts)) {
        // Deleting a list item also takes it out of its list. This waits for the model to succeed,
        // so a failed deletion keeps its entry.
        delete item;
        updateButtons();
    }
}

// Only opens the editor; the new text comes back through the label delegate and renameEntry.
void CAccountDlg::onRename()
{
    if (QListWidgetItem* item = selectedEntry()) {
        m_list->setFocus();
        m_list->editItem(item);
    }
}

void CAccountDlg::renameEntry(const std::string& oldName, const QString& newText)
{
    const std::string newName = toStdString(newText);
    // Catches an editor closed without changes, and treats "Home" to "home" as no change too.
    if (equalsNoCase(oldName, newName)) {
        return;
    }
    // A failed rename has told the user why.
    if (!model::renameAccount(m_account, oldName, newName, m_prompts)) {
        return;
    }
    // Filled again: the rename writes a fresh account file, which can mend an account that did not open.
    fill();
    // fill() has selected the first row; this moves the selection to the renamed account.
    if (QListWidgetItem* item = findEntry(newName)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

void CAccountDlg::onImport()
{
    CImportFolderDlg browser(m_account.dataFolder(), this);
    if (browser.exec() != QDialog::Accepted) {
        return;
    }
    const std::string folder = browser.selectedFolder();
    if (!model::importAccount(folder, m_account.dataFolder(), m_prompts)) {
        return;
    }
    fill();
    // The last part of the path is taken as the account name: "/backup/Work" looks for "Work".
    // Without a match the first row stays selected.
    if (QListWidgetItem* item = findEntry(std::filesystem::path(folder).filename().string())) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

// None tells eventFilter to let the key pass on.
help::Topic CAccountDlg::helpTopicOf(const QObject* widget) const
{
    if (widget == m_list) {
        return help::AccountList;
    }
    if (widget == m_delete) {
        return help::DeleteAccount;
    }
    if (widget == m_rename) {
        return help::RenameAccount;
    }
    return widget == m_import ? help::ImportAccount : help::None;
}

// Installed on the list and on the Delete, Rename and Import buttons. F1 is consumed only when a
// help opener is set and the widget has a topic; otherwise the event goes on to the base class.
bool CAccountDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_help && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (const help::Topic topic = helpTopicOf(watched); topic != help::None) {
            m_help(topic);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvalen::gui
