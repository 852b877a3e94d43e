/*
 * A check box change, by mouse, key or code, arrives as the list's itemChanged signal and is
 * passed on as CheckChanged only when the state really differs. For that, each item carries its
 * last reported state under Qt::UserRole, next to its id under IdRole.
 */
#include "UCheckListBox.h"

#include "utils/UVymError.h"

namespace {
constexpr int IdRole = Qt::UserRole + 1;
}

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // itemChanged also comes for captions and ids; only the check state is news.
    const bool checked = item->checkState() == Qt::Checked;
    if (item->data(Qt::UserRole).toBool() == checked) return;
    // Raises itemChanged again; the nested call finds both values equal and returns, so the change
    // is reported once.
    item->setData(Qt::UserRole, checked);
    Q_EMIT CheckChanged(row(item));
  });
}

int TCheckListBox::AddItem(const QString& caption, const QString& id, bool checked) {
  auto* item = new QListWidgetItem(caption);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setData(IdRole, id);
  // Set before the item joins the list, so adding a checked item emits no CheckChanged.
  item->setData(Qt::UserRole, checked);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  addItem(item);
  return count() - 1;
}

QString TCheckListBox::Caption(int index) const {
  VYM_ASSERT(index >= 0 && index < count());
  return item(index)->text();
}

QString TCheckListBox::Id(int index) const {
  VYM_ASSERT(index >= 0 && index < count());
  return item(index)->data(IdRole).toString();
}

bool TCheckListBox::Checked(int index) const {
  VYM_ASSERT(index >= 0 && index < count());
  return item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked) {
  VYM_ASSERT(index >= 0 && index < count());
  item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TCheckListBox::CheckedIds() const {
  QStringList ids;
  for (int i = 0; i < count(); ++i)
    if (Checked(i)) ids << Id(i);
  return ids;
}
