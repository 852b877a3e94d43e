#pragma once
// How running programs of ours find and feed each other: a program that wants to be found listens on
// a local socket under its instance name; another one connects, sends one message and waits for the
// receipt. A name that nobody listens on is a program that is not running.

#include <QObject>
#include <QString>

#include <cstdint>

class QLocalServer;

struct TInstanceMessage {
  enum TKind : std::uint32_t {
    CopyData = 1,  // Number and Text: an object handed over
    Activate = 2,  // Number: 1 when the window is to come to the front
    Post = 3,      // Number, WParam, LParam: a window message
  };
  std::uint32_t Kind = CopyData;
  qint64 Sender = 0;  // the sending process
  qint64 Number = 0;
  qint64 WParam = 0;
  qint64 LParam = 0;
  QString Text;
};

// The instance name of a program file: its base name in lower case, without folder and extension.
QString InstanceNameOf(const QString& programFile);
// True when a program listens under the name.
bool InstanceRunning(const QString& name, int timeoutMs = 1000);
// Delivers one message and waits for its receipt; false when nobody listens or no receipt came.
bool SendInstanceMessage(const QString& name, TInstanceMessage message, int timeoutMs = 3000);

// The listening side. Each message that arrives whole is reported, then receipted.
class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit TInstanceServer(QObject* parent = nullptr);
  ~TInstanceServer() override;
  // Takes over a name left behind by a program that died; false when another one listens on it.
  bool Listen(const QString& name);
  QString Name() const;

 Q_SIGNALS:
  void Received(const TInstanceMessage& message);

 private:
  void Accept();
  QLocalServer* Server;
};
