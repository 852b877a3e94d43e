#pragma once
// A list of items, each with a check box, a caption and an id.

#include <QListWidget>

class TCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TCheckListBox(QWidget* parent = nullptr);

  int AddItem(const QString& caption, const QString& id = QString(), bool checked = false);
  int Count() const { return count(); }
  QString Caption(int index) const;
  QString Id(int index) const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  QStringList CheckedIds() const;

 Q_SIGNALS:
  // A check box changed, by the person or in code.
  void CheckChanged(int index);
};
