#pragma once
// The Moscow new-building own-adverts page: its adverts are edited by the new-building editor, and no
// row is tested for completeness.

#include "AdvEd/common/UBasePageEdFrame.h"

class TMskNovaEdFrame : public TBasePageEdFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskNovaEdFrame(QWidget* owner);

 protected:
  bool CreateEditFrame(int recId, TBaseEditFrame*& frame) override;
  void InitFieldIds() override {}
};

// Hides and disables the print menu's item "Экспорт в МАК формат".
