/*
 * Shows a list of places with tick marks and filters it by the text of a search line. Row i of the
 * list box stands for element i of the stored vector, and filtering only hides rows, so the
 * indexes stay valid and hidden places keep their ticks. A change of the text reruns the filter
 * and puts the cursor on the first row shown. The event filter on both children lets typing,
 * cursor movement and ticking work whichever of the two has the focus.
 */
#include "TPlaceCheckList.h"

#include "ui/UCheckListBox.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Returns one form when the conversion changes nothing, otherwise two: "vtnhj" gives "vtnhj" and
// "метро". Blank input gives a single empty string, which Matches takes as no filter, so the
// result has at least one element.
QStringList SearchForms(const QString& typed) {
  const QString text = typed.trimmed().toLower();
  QString russian;
  for (QChar c : text) russian += ConvertEngToRusChar(c);
  russian = russian.toLower();
  return russian == text ? QStringList{text} : QStringList{text, russian};
}

TPlaceCheckList::TPlaceCheckList(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ts") + name);
  Search = new QLineEdit(this);
  Search->setObjectName(QStringLiteral("eSearch") + name);
  Search->setPlaceholderText(QStringLiteral("Начните вводить название"));
  Search->setClearButtonEnabled(true);
  Box = new TCheckListBox(this);
  Box->setObjectName(QStringLiteral("lb") + name);
  auto* label = new QLabel(QStringLiteral("&Поиск:"), this);
  label->setBuddy(Search);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(Search, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(Box, 1);

  connect(Search, &QLineEdit::textChanged, this, Guarded([this] {
            Refilter();
            CurrentToFirstShown();
          }));
  connect(Box, &TCheckListBox::CheckChanged, this, [this] { Q_EMIT Changed(); });
  Search->installEventFilter(this);
  Box->installEventFilter(this);
}

// Rebuilds the rows in the order of the vector, which the other methods rely on when they use a
// row number as an index into Items. Pointers obtained earlier from Checked() are no longer valid
// after this.
void TPlaceCheckList::SetPlaces(std::vector<TPlace> places) {
  Items = std::move(places);
  Box->clear();
  for (const TPlace& p : Items) Box->AddItem(p.Shown, QString::number(p.Id));
  Refilter();
}

void TPlaceCheckList::SetNarrowing(std::function<bool(const TPlace&)> keep) {
  Keep = std::move(keep);
  Refilter();
}

// A place must pass the narrowing first and then contain either search form anywhere in its shown
// name, without regard to case. An empty Keep narrows nothing.
bool TPlaceCheckList::Matches(const TPlace& place) const {
  if (Keep && !Keep(place)) return false;
  const QStringList forms = SearchForms(Search->text());
  if (forms.front().isEmpty()) return true;
  const QString shown = place.Shown.toLower();
  return std::any_of(forms.begin(), forms.end(), [&](const QString& f) { return shown.contains(f); });
}

void TPlaceCheckList::Refilter() {
  for (int i = 0; i < int(Items.size()); ++i) Box->setRowHidden(i, !Matches(Items[std::size_t(i)]));
  // The cursor moves only when its row has just been hidden, so that Enter cannot tick a place out
  // of sight.
  if (Box->currentRow() >= 0 && Box->isRowHidden(Box->currentRow())) CurrentToFirstShown();
}

void TPlaceCheckList::CurrentToFirstShown() {
  for (int i = 0; i < Box->count(); ++i)
    if (!Box->isRowHidden(i)) {
      Box->setCurrentRow(i);
      return;
    }
  // With no row shown there is no current row, and TickCurrent then does nothing.
  Box->setCurrentRow(-1);
}

// The pointers lead into Items and hold until the next SetPlaces. Ticked places that are hidden at
// the moment are included.
std::vector<const TPlace*> TPlaceCheckList::Checked() const {
  std::vector<const TPlace*> checked;
  for (int i = 0; i < int(Items.size()); ++i)
    if (Box->Checked(i)) checked.push_back(&Items[std::size_t(i)]);
  return checked;
}

QString TPlaceCheckList::CheckedIds() const {
  QStringList ids;
  for (const TPlace* p : Checked()) ids << QString::number(p->Id);
  return ids.join(u',');
}

QString TPlaceCheckList::CheckedCaptions() const {
  QStringList captions;
  for (const TPlace* p : Checked()) captions << p->Caption;
  return captions.join(QStringLiteral(", "));
}

// Sets every row, so places whose ids are not in the set lose their ticks.
void TPlaceCheckList::SetChecked(const QSet<int>& ids) {
  for (int i = 0; i < int(Items.size()); ++i) Box->SetChecked(i, ids.contains(Items[std::size_t(i)].Id));
}

void TPlaceCheckList::Uncheck(const std::function<bool(const TPlace&)>& drop) {
  for (int i = 0; i < int(Items.size()); ++i)
    if (Box->Checked(i) && drop(Items[std::size_t(i)])) Box->SetChecked(i, false);
}

void TPlaceCheckList::TickCurrent() {
  const int row = Box->currentRow();
  if (row < 0 || Box->isRowHidden(row)) return;
  Box->SetChecked(row, !Box->Checked(row));
}

bool TPlaceCheckList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Combinations with Ctrl or Alt are left alone, which lets Ctrl+Enter reach the shortcuts of the
  // form.
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (watched == Search && plain) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The tick must come before the clearing: clearing changes the text, which moves the
        // cursor to the first row shown.
        TickCurrent();
        Search->clear();
        return true;
      case Qt::Key_Down:
      case Qt::Key_Up:
      case Qt::Key_PageDown:
      case Qt::Key_PageUp:
        // The cursor of the list moves while the typing goes on.
        QCoreApplication::sendEvent(Box, event);
        return true;
      case Qt::Key_Escape:
        // With nothing to clear, Escape goes on to its usual handling, which in a dialog closes
        // it.
        if (Search->text().isEmpty()) break;
        Search->clear();
        return true;
      default:
        break;
    }
  }
  if (watched == Box && plain) {
    // Letters typed in the list go to the search line; the space bar and Enter tick.
    const QString text = key->text();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      TickCurrent();
      return true;
    }
    if (key->key() == Qt::Key_Backspace && !Search->text().isEmpty()) {
      Search->backspace();
      return true;
    }
    if (!text.isEmpty() && text.at(0).isPrint() && text != u" ") {
      Search->insert(text);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
