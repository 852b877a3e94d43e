#pragma once
// The Moscow flat own-adverts page: flats and rooms in the city and the region, edited by the flat
// editors; the variant with the MAK import is the one the host creates.

#include "AdvEd/common/UAdvUtils.h"
#include "AdvEd/common/UBasePageEdFrame.h"

class TMskHabitEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitEdFrame(QWidget* owner);

  // The kind of the grid's current record; none without records.
  virtual TAdvKind GetAptp();
  // The kind an editor of the record opens with: the record's own, else the page's.
  TAdvKind EditKind(int recId);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void AddTestRecord() override;
};

class TMskHabitEdWithImportFrame : public TMskHabitEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitEdWithImportFrame(QWidget* owner);

 protected:
  void ActionImportMakExecute() override;  // UMskHabitEdFrame.Import.cpp
};
