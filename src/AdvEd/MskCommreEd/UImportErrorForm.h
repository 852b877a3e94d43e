#pragma once
// The dialog that ends a failed import: what went wrong, the details on demand, and the choice to
// start the whole import again.

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TImportErrorForm : public QDialog {
  Q_OBJECT
 public:
  // The answers, as the platform numbers its dialog results.
  static constexpr int kRetry = 4;
  static constexpr int kCancel = 2;

  explicit TImportErrorForm(QWidget* owner = nullptr);

  QFrame* PanelMessage;
  QLabel* ImageWarning;
  QLabel* LabelMessage;
  QFrame* PanelButtons;
  QPushButton* ButtonDetails;
  QPushButton* ButtonRetry;
  QPushButton* ButtonCancel;
  QPlainTextEdit* DetailsMemo;

  // Shows or hides the details; the dialog grows or shrinks by their height and stays centred.
  void ButtonDetailsClick();
};

// Shows the dialog modally with the time and Message, and Details below; answers kRetry or kCancel.
int ShowImportError(const QString& message, const QString& details, QWidget* parent = nullptr);
