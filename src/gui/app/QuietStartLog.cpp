/*
 * Puts a filter in front of the message handler Qt had before and passes on to it whatever is not
 * held back. A message that starts with a listed prefix goes on only as debug output.
 */
#include "gui/app/QuietStartLog.h"

#include <array>
#include <mutex>
#include <set>

#include <QLoggingCategory>

namespace quorvalen::gui {

namespace {

Q_LOGGING_CATEGORY(lcStart, "quorvalen.start", QtInfoMsg)

// The start of each notice; the rest (a path, a reason) varies.
constexpr std::array<QStringView, 4> NoticePrefixes{
    u"QStandardPaths: XDG_RUNTIME_DIR not set",
    u"QStandardPaths: runtime directory",
    u"Other computers cannot be found on the network",
    u"Global hot keys are not available on this desktop",
};

QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtFatalMsg || !isEnvironmentNotice(message)) {
        previousHandler(type, context, message);
        return;
    }
    static std::mutex seenLock; // discovery reports from its own thread
    static std::set<QString> seen;
    {
        const std::lock_guard lock(seenLock);
        // The whole text is the key, so one prefix with two different reasons gives two entries.
        if (!seen.insert(message).second) {
            return;
        }
    }
    if (lcStart().isDebugEnabled()) {
        previousHandler(QtDebugMsg, context, message);
    }
}

} // namespace

bool isEnvironmentNotice(const QString& message)
{
    for (const QStringView prefix : NoticePrefixes) {
        if (message.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

void installQuietStartLog()
{
    // A second install would return quietHandler itself as the previous handler, and passing a
    // message on would then recurse without end.
    if (previousHandler == nullptr) {
        previousHandler = qInstallMessageHandler(quietHandler);
    }
}

} // namespace quorvalen::gui
