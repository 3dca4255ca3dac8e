#include "gui/app/Launcher.h"

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

#include "core/base/FileIo.h"
#include "gui/app/DesktopLook.h"
#include "gui/app/MainFrame.h"
#include "gui/app/QuitSignals.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/StartOptions.h"
#include "gui/app/ToDoApp.h"
#include "gui/common/CommandIds.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

// The data folder as an absolute path, created when it does not exist yet.
std::optional<QString> dataFolder(const StartOptions& options)
{
    QString folder = options.dataDir;
    if (folder.isEmpty()) {
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (shared.isEmpty()) {
            std::fputs("quorvalen: there is no folder for program data; name one with --data-dir.\n", stderr);
            return std::nullopt;
        }
        folder = shared + u"/Kestrin/Quorvalen"_s;
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // Private to the user: the accounts, and in them the sync server and user name.
    if (makePrivateFolder(QFile::encodeName(folder).toStdString()) != 0) {
        std::fprintf(stderr, "quorvalen: the data folder %s could not be created.\n", qPrintable(folder));
        return std::nullopt;
    }
    return folder;
}

// Prints the time from the start of main() to the main window's first paint, then ends the
// program the ordinary way (the account is closed and saved).
class StartUpMeter final : public QObject
{
public:
    StartUpMeter(const QElapsedTimer& sinceStart, CMainFrame& frame)
        : m_sinceStart(sinceStart)
        , m_frame(frame)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == &m_frame && !m_painted) {
            m_painted = true;
            const qint64 milliseconds = m_sinceStart.elapsed();
            // Its children are painted in the same pass; report once that pass is over.
            QTimer::singleShot(0, this, [this, milliseconds] {
                std::printf("start-up to first paint: %lld ms\n", static_cast<long long>(milliseconds));
                std::fflush(stdout);
                m_frame.close();
            });
        }
        return false;
    }

private:
    const QElapsedTimer& m_sinceStart;
    CMainFrame& m_frame;
    bool m_painted = false;
};

} // namespace

int runDesktopProgram(QApplication& application, const StartOptions& options, const QElapsedTimer& sinceStart)
{
    const std::optional<QString> folder = dataFolder(options);
    if (!folder) {
        return 1;
    }
    // Heard from here on: a signal that comes before the event loop runs waits for it in the socket.
    QuitSignals quitSignals;
    SingleInstance instance(SingleInstance::serverName(*folder));
    const auto request = options.sticky ? SingleInstance::Request::Sticky : SingleInstance::Request::Show;
    if (instance.claim(request) == SingleInstance::Claim::HandedOver) {
        return 0;
    }
    if (!instance.isListening()) {
        std::fputs("quorvalen: later starts cannot reach this program (its local socket failed).\n", stderr);
    }
    // Without a desktop icon theme, the toolbar's pictures come from Adwaita where installed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor"_s) {
        QIcon::setFallbackThemeName(u"Adwaita"_s);
    }
    application.setQuitOnLastWindowClosed(false);
    followDesktopLook();

    CToDoApp program(AppConfig{QFile::encodeName(*folder).toStdString(), {}, true, {}});
    QObject::connect(&instance, &SingleInstance::requestReceived, &program, &CToDoApp::handleRequest);
    QObject::connect(&instance, &SingleInstance::scriptConnected, &program, &CToDoApp::takeScript);
    // Ending by signal (logout, kill, Ctrl+C in a terminal) saves as Exit does, but asks nothing:
    // what cannot be saved is kept for the next start. A quit asked for
    // before the event loop runs would be lost, so one that comes during start-up (from the event
    // loop of a dialog that still waits there) ends that dialog and waits for the loop.
    bool looping = false;
    bool quitWaiting = false;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &program, [&] {
        if (looping) {
            program.endRegardless();
            return;
        }
        quitWaiting = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    std::optional<StartUpMeter> meter;
    program.start(options);
    if (options.measureStartUp) {
        meter.emplace(sinceStart, program.frame());
    }
    QTimer::singleShot(0, &program, [&] {
        looping = true;
        if (quitWaiting) {
            program.endRegardless();
        }
    });
    return application.exec();
}

} // namespace quorvalen::gui
