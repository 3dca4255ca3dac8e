/*
 * Edits the sync settings of one account folder and tries out a login before it is saved. The
 * widgets start from m_loaded; entered() lays their contents over a copy of it, and problem(),
 * accept() and testConnection() all work on that result. OK checks the entries, stores a typed
 * password through the runner's keyring and then writes the settings, staying open at the first
 * step that fails. A connection test runs as a job of the SyncRunner, and its answer comes back to
 * this thread to fill the label and the group choices.
 */
#include "gui/sync/SyncDlg.h"

#include <utility>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/sync/SyncFiles.h"
#include "gui/sync/SyncGroupsView.h"
#include "gui/sync/SyncRunner.h"
#include "platform/sync/Secrets.h"
#include "platform/sync/SyncKeyring.h"

namespace quorvalen::gui {

namespace {

// One day, 1440 minutes. SyncController multiplies the value by 60,000 in an int, and the
// 86,400,000 ms this gives still fit.
constexpr int MaxIntervalMinutes = 24 * 60;

// A label for messages that come and go: hidden until there is one, so it leaves no gap, and
// selectable, so an error can be copied. The caller shows it.
QLabel* messageLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
    return label;
}

} // namespace

CSyncDlg::CSyncDlg(std::string accountFolder,
                   const std::vector<std::string>& groups,
                   SyncRunner& runner,
                   QWidget* parent,
                   HelpOpener help)
    : QDialog(parent)
    , m_folder(std::move(accountFolder))
    , m_runner(runner)
    , m_loaded(sync::loadSyncSettings(m_folder))
{
    setWindowTitle(QStringLiteral("Sync"));
    setModal(true);
    // Room for a server address and for group and collection names side by side.
    setMinimumWidth(fontMetrics().averageCharWidth() * 72);

    m_server = new QLineEdit(QString::fromStdString(m_loaded.server), this);
    m_server->setObjectName(QStringLiteral("server"));
    m_server->setPlaceholderText(QStringLiteral("https://dav.example.com/"));
    m_user = new QLineEdit(QString::fromStdString(m_loaded.user), this);
    m_user->setObjectName(QStringLiteral("user"));
    // Starts empty even when a password is stored; accept() takes an empty field as "no change"
    // and testConnection() then asks the keyring.
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("Leave empty to keep the stored one"));
    m_password->setToolTip(QStringLiteral("Kept in the desktop's keyring, never in a file."));
    m_test = new QPushButton(QStringLiteral("&Test Connection"), this);
    m_test->setObjectName(QStringLiteral("test"));
    // Push buttons in a dialog are auto-default, which could let this one take the Enter key from
    // OK.
    m_test->setAutoDefault(false);
    m_testResult = messageLabel(QStringLiteral("testResult"), this);

    m_groups = new SyncGroupsView(groups, m_loaded, this);
    m_interval = new QSpinBox(this);
    m_interval->setObjectName(QStringLiteral("interval"));
    // setValue() clamps to this range, so a stored interval of 2000 is shown as 1440, and OK would
    // then save 1440.
    m_interval->setRange(0, MaxIntervalMinutes);
    // Shown in place of the lowest value, so 0 reads "Off", without the suffix.
    m_interval->setSpecialValueText(QStringLiteral("Off"));
    m_interval->setSuffix(QStringLiteral(" min"));
    m_interval->setValue(m_loaded.intervalMinutes);
    m_onChange = new QCheckBox(QStringLiteral("Sync a little after items &change"), this);
    m_onChange->setObjectName(QStringLiteral("onChange"));
    m_onChange->setChecked(m_loaded.onChange);
    m_problem = messageLabel(QStringLiteral("problem"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Server address:"), m_server);
    form->addRow(QStringLiteral("&User name:"), m_user);
    form->addRow(QStringLiteral("&Password:"), m_password);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(m_test);
    testRow->addStretch();
    form->addRow(QString(), testRow);
    form->addRow(QString(), m_testResult);
    auto* groupsLabel = new QLabel(QStringLiteral("&Groups kept in step with the server:"), this);
    // The label has a row of its own, so the form does not tie it to the view; the buddy makes its
    // Alt key reach the groups.
    groupsLabel->setBuddy(m_groups);
    form->addRow(groupsLabel);
    form->addRow(m_groups);
    form->addRow(QStringLiteral("Sync &every:"), m_interval);
    form->addRow(QString(), m_onChange);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSyncDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSyncDlg::reject);
    // Without an opener there is neither a Help button nor a help key. The lambdas hold copies of
    // it, as the parameter is gone once the constructor returns.
    if (help) {
        buttons->addButton(QDialogButtonBox::Help);
        connect(buttons, &QDialogButtonBox::helpRequested, this, [help] { help(help::Sync); });
        auto* key = new QShortcut(QKeySequence::HelpContents, this);
        connect(key, &QShortcut::activated, this, [help] { help(help::Sync); });
    }
    connect(m_test, &QPushButton::clicked, this, &CSyncDlg::testConnection);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_server->setFocus();
}

// Begins with the loaded settings so that whatever the dialog has no widget for survives a save.
// Server and user are trimmed because the keyring key is built from them: a stray space would look
// for another entry.
sync::SyncSettings CSyncDlg::entered() const
{
    sync::SyncSettings settings = m_loaded;
    settings.server = m_server->text().trimmed().toStdString();
    settings.user = m_user->text().trimmed().toStdString();
    settings.intervalMinutes = m_interval->value();
    settings.onChange = m_onChange->isChecked();
    m_groups->applyTo(settings);
    return settings;
}

// All three fields empty is valid and means no sync; a user or password without a server is not.
// With a server, the user is required but the password is not, as it may be in the keyring
// already. The chosen collections are left to accept().
QString CSyncDlg::problem() const
{
    const sync::SyncSettings settings = entered();
    if (settings.server.empty()) {
        return settings.user.empty() && m_password->text().isEmpty()
                   ? QString()
                   : QStringLiteral("Give the server address, or leave all three empty.");
    }
    if (const std::optional<std::string> why = sync::checkServerUrl(settings.server)) {
        return QString::fromStdString(*why);
    }
    if (settings.user.empty()) {
        return QStringLiteral("Give the user name of the login on the server.");
    }
    return {};
}

void CSyncDlg::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

// Nothing is written until both checks have passed. The password goes first, so when the keyring
// refuses it the settings file is still as it was.
void CSyncDlg::accept()
{
    const QString why = problem();
    if (!why.isEmpty()) {
        showProblem(why);
        m_server->setFocus();
        return;
    }
    const sync::SyncSettings settings = entered();
    // Checked here rather than with the login, so that Test Connection can look for the collections
    // of a new server while the choices still name the old one. Without a server, reading drops them.
    const std::optional<std::string> chosen = sync::checkChosenCollections(settings);
    if (chosen && !settings.server.empty()) {
        showProblem(QString::fromStdString(*chosen));
        m_groups->setFocus();
        return;
    }
    QString password = m_password->text();
    // Here the server is known to be set, since problem() turns down a password without one; the
    // key is never made from an empty address.
    if (!password.isEmpty()) {
        const std::optional<QString> error =
            m_runner.keyring().store
                ? m_runner.keyring().store(platform::syncKeyringKey(settings.user, settings.server), password)
                : std::optional<QString>(QStringLiteral("there is no keyring"));
        if (error) {
            showProblem(QStringLiteral("The password could not be stored in the keyring: ") + *error);
            return;
        }
        // If the save below fails, the dialog stays open with the field empty, and a second OK
        // does not store the password again.
        m_password->clear();
        platform::wipe(password);
    }
    // Unchanged settings are not written again, so OK after typing just a new password leaves the
    // file alone.
    if (settings != m_loaded && !sync::saveSyncSettings(m_folder, settings)) {
        showProblem(QStringLiteral("The sync settings could not be written to the account folder."));
        return;
    }
    QDialog::accept();
}

// Tests what is in the fields now, saved or not, and stores nothing. The result arrives later,
// through the callback given to discover().
void CSyncDlg::testConnection()
{
    const QString why = problem();
    // problem() accepts a form left wholly empty, but there is nothing to connect to then, so the
    // address is checked here as well.
    if (!why.isEmpty() || m_server->text().trimmed().isEmpty()) {
        showProblem(why.isEmpty() ? QStringLiteral("Give the server address and user name first.") : why);
        return;
    }
    showProblem({});
    const sync::SyncSettings settings = entered();
    QString password = m_password->text();
    // A typed password wins over the stored one. The lookup uses the user and server as entered,
    // so after changing either of them the old login's password is not picked up.
    if (password.isEmpty() && m_runner.keyring().read) {
        const platform::KeyringRead stored =
            m_runner.keyring().read(platform::syncKeyringKey(settings.user, settings.server));
        password = stored.password;
    }
    if (password.isEmpty()) {
        m_testResult->setText(QStringLiteral("Give the password to test the connection."));
        m_testResult->show();
        return;
    }
    // Off until the answer comes, or each further click would queue another discovery.
    m_test->setEnabled(false);
    m_testResult->setText(QStringLiteral("Looking for task collections…"));
    m_testResult->show();
    std::string secret = password.toStdString();
    platform::wipe(password);
    // The dialog is also the context: if it is destroyed before the answer comes, the callback is
    // not called and its captured pointer is not used.
    m_runner.discover(settings, secret, this, [this](const Discovery& found) {
        m_test->setEnabled(true);
        if (!found.error.empty()) {
            m_testResult->setText(QStringLiteral("The connection failed: ") + QString::fromStdString(found.error));
            return;
        }
        // Puts the collections into each group's choice; those already made stay, so testing twice
        // loses nothing.
        m_groups->offer(found.collections);
        QStringList names;
        for (const sync::RemoteCollection& collection : found.collections) {
            // A collection without a display name is listed by its address.
            names << QString::fromStdString(collection.displayName.empty() ? collection.url : collection.displayName);
        }
        m_testResult->setText(names.isEmpty()
                                  ? QStringLiteral("Connected; the server has no task collections yet.")
                                  : QStringLiteral("Connected; task collections: ") + names.join(QStringLiteral(", ")));
    });
    // discover() has put its own copy into the job, so this one can be wiped while the job still
    // waits or runs.
    platform::wipe(secret);
}

} // namespace quorvalen::gui
