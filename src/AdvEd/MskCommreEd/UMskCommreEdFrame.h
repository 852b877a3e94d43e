#pragma once
// The commercial-property own-adverts pages of Moscow (with the spreadsheet import) and St Petersburg.
// A page is one operation in one area, as its description says; it lists only those adverts, since
// its editor writes the page's operation and area into every advert it saves.

#include "AdvEd/common/UBasePageEdFrame.h"

class TDataLayerWrap;

// The live adverts of one operation (1 sale) and one area_id.
void SetCommreListLimit(TDataLayerWrap* layer, int operation, int areaId);

class TMskCommreEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCommreEdFrame(QWidget* owner);

 protected:
  // No row is tested for completeness.
  void InitFieldIds() override {}
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void AfterOpenDL() override;
  void ActionImportRealtoExecute() override;
};

class TSpbCommreEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCommreEdFrame(QWidget* owner);

 protected:
  void InitFieldIds() override {}
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void AfterOpenDL() override;
};
