#include "InstanceMonitor.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace Quillon::Presentation {

TmInstanceMonitor::TmInstanceMonitor(const QString& sKey, QObject* parent)
    : QObject(parent)
    , FKey(sKey)
{
}

TmInstanceMonitor::~TmInstanceMonitor() = default;

QString TmInstanceMonitor::KeyFor(const QString& sProgramPath)
{
    // A test starts its copies under a key of its own, so a copy a developer is running stays out of it.
    const QString given = qEnvironmentVariable("QUILLON_INSTANCE_KEY");
    if (!given.isEmpty())
        return given;
    const QByteArray user = qgetenv("USER").isEmpty() ? qgetenv("USERNAME") : qgetenv("USER");
    const QByteArray digest
        = QCryptographicHash::hash(sProgramPath.toUtf8() + '\n' + user, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("Corvane.Quillon.") + QString::fromLatin1(digest.left(16));
}

bool TmInstanceMonitor::HandOverToRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(FKey);
    if (socket.waitForConnected(500)) {
        socket.write("raise\n");
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
        return true;
    }
    FServer = new QLocalServer(this);
    // A name left behind by a copy that crashed would block the first copy for ever.
    QLocalServer::removeServer(FKey);
    FServer->listen(FKey);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = FServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith("raise"))
                    Raise();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return false;
}

void TmInstanceMonitor::Raise()
{
    if (!FMainWindow)
        return;
    if (FMainWindow->isMinimized())
        FMainWindow->showNormal();
    FMainWindow->raise();
    FMainWindow->activateWindow();
}

} // namespace Quillon::Presentation
