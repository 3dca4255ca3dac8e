#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QString>

class QLocalServer;

namespace quorvalen::gui {

// Makes one program per user and data folder: the first start listens on a private local socket;
// a later start hands its request ("show" or "sticky") to it through that socket and ends. The
// command line hands its commands over the same socket.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Request
    {
        Show,   // bring the main window forward
        Sticky, // make an item (and, later, its note)
    };

    enum class Claim
    {
        Claimed,    // this program now answers for the data folder
        HandedOver, // a running program took the request; this one ends
        Failed,     // neither worked; the program runs without answering later starts
    };

    // The socket of one user's program for one data folder, wherever the runtime folder is.
    static QString serverName(const QString& dataFolder);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the request to a running program, or else starts listening. A socket file left behind
    // by a program that crashed is removed.
    Claim claim(Request request);
    [[nodiscard]] bool isListening() const;

    // The client side: true when a running program accepted the request.
    static bool sendRequest(const QString& serverName, Request request);

signals:
    void requestReceived(quorvalen::gui::SingleInstance::Request request);
    // A command line's request begins on the socket, with a payload of the given size to follow;
    // the receiver takes the socket over (it is a child of this object until then).
    void scriptConnected(QLocalSocket* socket, qsizetype payloadSize);

private:
    void onNewConnection();
    void readRequest(QLocalSocket* socket);
    bool listen();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace quorvalen::gui
