/*
 * Passes messages between program instances over a named local socket. The sender writes one
 * length-prefixed frame and waits for a one-byte receipt; the server decodes the frame, emits
 * Received and then answers. Both ends must use the same stream version and field order.
 */
#include "UInstanceLink.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;
constexpr char kReceipt = 'k';

void Write(QDataStream& out, const TInstanceMessage& m) {
  // Read takes the fields in this same order and width; change both together.
  out << quint32(m.Kind) << m.Sender << m.Number << m.WParam << m.LParam << m.Text;
}

bool Read(QDataStream& in, TInstanceMessage& m) {
  quint32 kind = 0;
  in >> kind >> m.Sender >> m.Number >> m.WParam >> m.LParam >> m.Text;
  m.Kind = kind;
  return in.status() == QDataStream::Ok;
}
}  // namespace

// "/opt/Vym.Demo.exe" gives "vym.demo": only the last suffix goes.
QString InstanceNameOf(const QString& programFile) {
  return QFileInfo(programFile).completeBaseName().toLower();
}

bool InstanceRunning(const QString& name, int timeoutMs) {
  if (name.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(name);
  const bool found = socket.waitForConnected(timeoutMs);
  socket.abort();
  return found;
}

// The timeout applies to each wait, not to the whole call. False does not prove the message went
// unhandled, as the receipt may merely be late.
bool SendInstanceMessage(const QString& name, TInstanceMessage message, int timeoutMs) {
  if (name.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (message.Sender == 0) message.Sender = QCoreApplication::applicationPid();
  QByteArray frame;
  {
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(kVersion);
    Write(out, message);
  }
  QDataStream length(&socket);
  length.setVersion(kVersion);
  length << frame;
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The receipt means the message was handled, as a sent window message would have been.
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  char receipt = 0;
  return socket.getChar(&receipt) && receipt == kReceipt;
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent), Server(new QLocalServer(this)) {
  connect(Server, &QLocalServer::newConnection, this, &TInstanceServer::Accept);
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::Listen(const QString& name) {
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  if (Server->listen(name)) return true;
  // The name may be held by a live instance or by a socket file left after a crash. It is removed
  // only when nobody answers.
  if (InstanceRunning(name, 300)) return false;
  QLocalServer::removeServer(name);
  return Server->listen(name);
}

QString TInstanceServer::Name() const {
  return Server->serverName();
}

void TInstanceServer::Accept() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream in(socket);
      in.setVersion(kVersion);
      for (;;) {
        // An incomplete frame is rolled back and read again at the next readyRead; the loop takes
        // several frames that arrive together.
        in.startTransaction();
        QByteArray frame;
        in >> frame;
        if (!in.commitTransaction()) return;
        QDataStream body(frame);
        body.setVersion(kVersion);
        TInstanceMessage message;
        if (!Read(body, message)) {
          socket->abort();
          return;
        }
        // Directly connected slots run inside this call, so the receipt follows their work.
        Q_EMIT Received(message);
        socket->putChar(kReceipt);
        socket->flush();
      }
    });
  }
}
