#pragma once
// Tells the user that the map program could not be started and offers its download.

#include <QDialog>

class QLabel;

class TMapAbsentForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMapAbsentForm(QWidget* owner = nullptr);
  static void Execute(const QString& text);
  // A link with "@" is a mail address.
  static void OpenLink(const QString& link);

  QLabel* WarnImage;
  QLabel* ErrImage;
  QLabel* MsgLabel;
  QLabel* JvLinkLabel;

 private:
  void JvLinkLabelLinkClick();
};
