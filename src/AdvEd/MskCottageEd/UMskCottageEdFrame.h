#pragma once
// The country-house own-adverts pages of Moscow and St Petersburg: every advert is edited by the
// country-house editor of its city, no row is tested for completeness, and the map shows the
// advert's settlement.

#include "AdvEd/common/UBasePageEdFrame.h"

class TMskCottageEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCottageEdFrame(QWidget* owner);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void InitFieldIds() override {}
  void ShowOnMap() override;
};

class TSpbCottageEdFrame : public TMskCottageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCottageEdFrame(QWidget* owner);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
};
