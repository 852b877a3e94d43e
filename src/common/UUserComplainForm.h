#pragma once
// The dialog in which the person describes what is wrong with an advert, and the document that
// carries the complaint to the host.

#include "ui/UBaseModalForm.h"

#include <QByteArray>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

class TUserComplainForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit TUserComplainForm(QWidget* owner = nullptr);

  QFrame* PanelHabitText;
  QLabel* Label1;
  QPlainTextEdit* MemoHabitText;
  QSplitter* Splitter;
  QFrame* PanelComplainText;
  QLabel* Label2;
  QPlainTextEdit* MemoComplainText;
  QFrame* Panel1;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  // Esc cancels, Ctrl+Enter sends; true when the key was taken.
  bool FormKeyDown(const QKeyEvent* event);
  // The description is written in Russian: the keyboard layout follows.
  void MemoComplainTextEnter();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog with the advert's text; true with the trimmed description on "Отправить".
bool ShowUserComplainForm(const QString& advertText, QString& complaintText);

// The subject line of a complaint: the title, ": жалоба" and the description's first 30 characters.
QString ComplaintSubject(const QString& title, const QString& description);
QString ComplaintBody(const QString& advertText, const QString& description);
// The "log-send" document in windows-1251. Texts go into CDATA sections; what a section cannot hold
// ("]]>", characters outside the code page) stands between sections as markup of its own.
QByteArray LogSendDocument(const QString& subject, const QString& body);
