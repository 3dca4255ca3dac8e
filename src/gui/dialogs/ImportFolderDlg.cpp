/*
 * Lets the user browse the folder tree for an account to import and judges each folder as it is
 * selected. Selection is the one source of truth: updateStatus reads it through selectedFolder,
 * asks model::checkImportFolder about it, then sets the status line and OK together. A separate
 * flag, m_followSelection, keeps the view centred on the starting folder while the model loads in
 * the background, until the event filter sees the user act.
 */
#include "gui/dialogs/ImportFolderDlg.h"

#include <utility>

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/model/AccountManagement.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

CImportFolderDlg::CImportFolderDlg(std::string dataFolder, QWidget* parent)
    : QDialog(parent)
    , m_dataFolder(std::move(dataFolder))
{
    setWindowTitle(QStringLiteral("Quorvalen - Import Account"));
    auto* instruction =
        new QLabel(QStringLiteral("Select an account folder by navigating the folder tree below."), this);
    instruction->setWordWrap(true);

    // Folders only; hidden ones stay out of the way unless they lie on the path to the starting folder.
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString());

    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 holds the folder name; the file model's size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column) {
        m_tree->hideColumn(column);
    }
    const QFontMetrics metrics = fontMetrics();
    m_tree->setMinimumSize(metrics.averageCharWidth() * 64, metrics.height() * 22);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportFolderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportFolderDlg::reject);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CImportFolderDlg::updateStatus);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &CImportFolderDlg::keepSelectionInView);
    connect(m_model, &QFileSystemModel::layoutChanged, this, &CImportFolderDlg::keepSelectionInView);
    // Key presses reach the tree, clicks and wheel turns its viewport, and drags of the scroll bar
    // the bar itself, so all three need the filter to notice the user taking over.
    for (QObject* watched : {static_cast<QObject*>(m_tree),
                             static_cast<QObject*>(m_tree->viewport()),
                             static_cast<QObject*>(m_tree->verticalScrollBar())}) {
        watched->installEventFilter(this);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(m_tree);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // Has to come after the status label, OK button and model are set up, since it ends in
    // updateStatus, which uses them.
    selectFolder(m_dataFolder);
    m_tree->setFocus();
}

CImportFolderDlg::~CImportFolderDlg() = default;

std::string CImportFolderDlg::selectedFolder() const
{
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return {};
    }
    // A selected row can yield one index per column, but each gives the same path, so the first
    // will do. encodeName is the counterpart of decodeName in selectFolder, so paths survive the
    // round trip.
    return QFile::encodeName(m_model->filePath(selected.front())).toStdString();
}

void CImportFolderDlg::selectFolder(const std::string& folder)
{
    const QModelIndex index = m_model->index(QFile::decodeName(QByteArray::fromStdString(folder)));
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->expand(index);
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
        m_followSelection = true;
    } else {
        // A folder the model cannot find leaves nothing selected, which updateStatus turns into a
        // disabled OK.
        m_tree->clearSelection();
    }
    // Called directly as well as by signal: when the selection was already empty, clearing it
    // emits no selectionChanged and the status would stay unset.
    updateStatus();
}

QString CImportFolderDlg::statusText() const
{
    return m_status->text();
}

bool CImportFolderDlg::okEnabled() const
{
    return m_ok->isEnabled();
}

// The folders load and sort in the background and push the starting folder down as they arrive,
// so the view follows it until the user takes over.
void CImportFolderDlg::keepSelectionInView()
{
    if (m_followSelection && m_tree->currentIndex().isValid()) {
        m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

bool CImportFolderDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // Scrolling done by scrollTo sends none of these events, so following does not switch
        // itself off. The event is still passed on, so the tree reacts as usual.
        m_followSelection = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on every selection change, so it looks at the account files of this one folder only.
void CImportFolderDlg::updateStatus()
{
    // No selection counts as NotAnAccount without touching the disk.
    const std::string folder = selectedFolder();
    const model::ImportCheck check =
        folder.empty() ? model::ImportCheck::NotAnAccount : model::checkImportFolder(folder, m_dataFolder);
    m_status->setText(toQString(model::importCheckText(check)));
    m_ok->setEnabled(check == model::ImportCheck::Importable);
}

} // namespace quorvalen::gui
