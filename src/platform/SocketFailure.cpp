/*
 * Turns Qt's socket errors and an expired time limit into SendFailure values. The error kind
 * decides first; a kind not handled there is looked up by its text in a table, and failing that
 * Qt's own words are passed on with number 0.
 */
#include "platform/SocketFailure.h"

#include <cerrno>

namespace quorvalen::platform {

namespace {

struct SystemErrorText
{
    const char* qtText; // as Qt's socket engine words it
    int number;
};

// Qt folds these into NetworkError and keeps them apart only by its text.
constexpr SystemErrorText NetworkErrors[] = {
    {"Network unreachable", ENETUNREACH},
    {"Host unreachable", EHOSTUNREACH},
    {"Connection timed out", ETIMEDOUT},
    {"Address already in use", EADDRINUSE},
    {"The address is not available", EADDRNOTAVAIL},
};

} // namespace

net::SendFailure socketFailure(QAbstractSocket::SocketError error, const QString& errorString)
{
    using net::SendFailureKind;
    // Only a refused connection has its own kind; the rest are Other, with either a system number
    // or a sentence.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return {SendFailureKind::Refused, ECONNREFUSED, {}};
    case QAbstractSocket::HostNotFoundError:
        return {SendFailureKind::Other, 0, "No computer of that name was found."};
    case QAbstractSocket::RemoteHostClosedError:
        return {SendFailureKind::Other, 0, "The other computer closed the connection before the item was sent."};
    case QAbstractSocket::SocketAccessError:
        return {SendFailureKind::Other, EACCES, {}};
    case QAbstractSocket::SocketResourceError:
        return {SendFailureKind::Other, EMFILE, {}};
    case QAbstractSocket::SocketTimeoutError:
        return {SendFailureKind::Other, ETIMEDOUT, {}};
    default:
        break;
    }
    // Part of the text is enough, in upper or lower case; a translated text matches no row and
    // falls through.
    for (const SystemErrorText& known : NetworkErrors) {
        if (errorString.contains(QLatin1String(known.qtText), Qt::CaseInsensitive)) {
            return {SendFailureKind::Other, known.number, {}};
        }
    }
    // "Host is down" becomes "Host is down.", and an empty text gives "Unknown network error."
    const QString words = errorString.isEmpty() ? QStringLiteral("Unknown network error") : errorString;
    return {SendFailureKind::Other, 0, words.toStdString() + (words.endsWith(u'.') ? "" : ".")};
}

net::SendFailure timeLimitFailure(int limitMs)
{
    // Whole seconds only: 30000 gives 30, 1500 gives 1.
    return {net::SendFailureKind::Other,
            0,
            "The other computer did not take the item within " + std::to_string(limitMs / 1000) + " seconds."};
}

} // namespace quorvalen::platform
