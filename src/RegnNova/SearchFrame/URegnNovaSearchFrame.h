#pragma once
// Search conditions of regional new buildings: house types, entrances, storeys, lifts and the
// finishing of the flats, and the areas chosen in the regional area tree over the frame's own area
// layer. The area list is kept in the binder's "placement/area".

#include "common/USaleOrRentSearchFrame.h"

#include <QStringList>

class QPushButton;
class TDataLayerWrap;

class TRegnNovaSearchFrame : public TSaleOrRentSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnNovaSearchFrame(QWidget* owner);

  void ShowParams(const QString& xml) override;

  void ButtonAreaClick();
  // Writes the list into the binder's "placement/area", keeps it and shows its captions as the
  // button's hint; the button is bold unless the list is empty or the page's default.
  void SetAreaList(const QString& areaList);
  const QString& AreaList() const { return CurrentAreaList; }

 protected:
  // Opens dlwArea from the definition ("//search-frame/dlwArea") when it is still closed.
  void OpenAreaLayer();

  QPushButton* ButtonArea = nullptr;
  TCheckListBox* bldtp = nullptr;
  TDataLayerWrap* dlwArea = nullptr;

 private:
  QComboBox* AddChoice(QGridLayout* grid, int row, int column, const QString& caption, const QString& name);

  QString CurrentAreaList;
};
