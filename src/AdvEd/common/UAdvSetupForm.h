#pragma once
// The settings dialog of the own-adverts pages: the program's settings and one more tab with the
// user's agents.

#include "common/UBaseSetupForm.h"

class QGroupBox;
class TBrokersFrame;

class TAdvSetupForm : public TBaseSetupForm {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TAdvSetupForm(QWidget* owner);

  QWidget* TabSheetAdv;
  QGroupBox* GroupBoxBrokers;
  TBrokersFrame* BrokersFrame;
};
