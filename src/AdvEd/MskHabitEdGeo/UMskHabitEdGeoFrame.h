#pragma once
// The own-adverts pages of Moscow flats and new buildings whose editors take the address from the
// geography dictionary, which they load whole. They keep the MAK import and show no map.

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MskNovaEd/UMskNovaEdFrame.h"

class TMskHabitEdGeoFrame : public TMskHabitEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitEdGeoFrame(QWidget* owner);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  QString CreateDataModule() override;
  void ShowOnMap() override {}
};

class TMskNovaEdGeoFrame : public TMskNovaEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskNovaEdGeoFrame(QWidget* owner);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  QString CreateDataModule() override;
  void ShowOnMap() override {}
};
