#pragma once
// The Moscow flat own-adverts page: flats and rooms in the city and the region, edited by the flat
// editors; the variant with the MAK import is the one the host creates.

#include "AdvEd/common/UAdvUtils.h"
#include "AdvEd/common/UBasePageEdFrame.h"

class TMskHabitEditFrame;

class TMskHabitEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitEdFrame(QWidget* owner);

  // The kind of the grid's current record; none without records.
  virtual TAdvKind GetAptp();
  // The Moscow flat pages themselves, not the St Petersburg, rental or dictionary pages built on them.
  bool ExportsMak() const override;
  // The kind an editor of the record opens with: the record's own, else the page's.
  TAdvKind EditKind(int recId);
  // Flats and rooms, in the city and the region, each have an editor of their own.
  int EditorKindOf(int recId) override { return int(EditKind(recId)); }

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void AddTestRecord() override;
  // The class function of the market's flat editors.
  TMskHabitEditFrame* (*CreateEditor)(IDataLayer*, int&, TPageDesc*, TDataLayerGrid*);
};

class TMskHabitEdWithImportFrame : public TMskHabitEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitEdWithImportFrame(QWidget* owner);
};

// St Petersburg flats: the map is not offered.
class TSpbHabitEdFrame : public TMskHabitEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbHabitEdFrame(QWidget* owner);
  void ActionShowMapExecute() override {}
};

// Moscow flats for rent, in the online table: the page keeps the kind the host gave it.
class TMskHabitRentEdFrame : public TMskHabitEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitRentEdFrame(QWidget* owner);

 protected:
  bool IsOnlineDataLayer() override { return true; }
  // The editor keeps the page's kind, whatever the record.
  int EditorKindOf(int recId) override {
    (void)recId;
    return 0;
  }
  void OpenDLError(const std::exception& e) override;
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void InitCheckFieldId() override {}
};

// "При получении данных возникла ошибка:" and the error's code, for the get-data panel.
QString GetDataErrorText(const std::exception& e);
