#pragma once
// One page of the placement-query form: a search line over a check list of places. Typing filters
// the list (Latin letters count as the Russian ones on the same keys); Enter in the search line
// ticks the place under the cursor and empties the line for the next one.

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class TCheckListBox;

// A dictionary entry as the form lists it.
struct TPlace {
  int Id = 0;
  QString Shown;     // in the list
  QString Caption;   // in the placement's captions
  int Rgn = 0;       // district of a station or a street
  int Area = 0;      // 1 Moscow, 2 the region
  QList<int> Towns;  // towns along a highway
};

class TPlaceCheckList : public QWidget {
  Q_OBJECT
 public:
  // Name gives the children's names: "eSearch" + Name and "lb" + Name.
  TPlaceCheckList(const QString& name, QWidget* parent = nullptr);

  void SetPlaces(std::vector<TPlace> places);
  const std::vector<TPlace>& Places() const { return Items; }
  // Narrows the list further; the ticks of places narrowed away stay.
  void SetNarrowing(std::function<bool(const TPlace&)> keep);
  void Refilter();

  // Ticked places in list order.
  std::vector<const TPlace*> Checked() const;
  QString CheckedIds() const;
  QString CheckedCaptions() const;
  void SetChecked(const QSet<int>& ids);
  // Unticks the places for which Drop answers true.
  void Uncheck(const std::function<bool(const TPlace&)>& drop);

  QLineEdit* SearchEdit() const { return Search; }
  TCheckListBox* List() const { return Box; }

 Q_SIGNALS:
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Matches(const TPlace& place) const;
  void TickCurrent();
  void CurrentToFirstShown();

  std::vector<TPlace> Items;
  std::function<bool(const TPlace&)> Keep;
  QLineEdit* Search;
  TCheckListBox* Box;
};

// The text as typed and the text as it would be on the Russian layout, both in lower case.
QStringList SearchForms(const QString& typed);
