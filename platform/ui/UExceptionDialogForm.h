#pragma once
// The error dialog: the text of a failure, its details when there are any, and "OK".

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TExceptionDialogForm : public QDialog {
  Q_OBJECT
 public:
  TExceptionDialogForm(QWidget* parent, const QString& text, const QString& details);
  // Shows the dialog modally and returns when the person closed it.
  static void Run(QWidget* parent, const QString& text, const QString& details = QString());

 private:
  QLabel* MessageLabel;
  QPlainTextEdit* DetailsMemo;
  QPushButton* ButtonOk;
};
