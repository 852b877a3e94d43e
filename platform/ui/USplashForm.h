#pragma once
// The host's splash window: one line of text and a progress bar. Long operations show what they do
// in it; Clear closes it.

#include <QWidget>

class QLabel;
class QProgressBar;

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  // The process's window, made on first use.
  static TSplashForm& Instance();
  // Shown now.
  static bool IsActive();
  // Shows the window with the line; a position from 0 fills the bar to position of max, -1 leaves
  // the bar empty.
  static void LogStr(const QString& text, int position = -1, int max = 100);
  static void Clear();

  QString Line() const;
  int Position() const;  // -1 when the bar is empty

 private:
  TSplashForm();
  void Show(const QString& text, int position, int max);

  QLabel* LineLabel;
  QProgressBar* Progress;
};
