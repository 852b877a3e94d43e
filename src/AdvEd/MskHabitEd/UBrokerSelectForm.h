#pragma once
// The dialog in which the person picks the agent of an advert, and may have the agent's phones added
// to the advert's contact phones.

#include "ui/UBaseModalForm.h"

class QCheckBox;
class QPushButton;
class TBrokersFrame;

class TBrokerSelectForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit TBrokerSelectForm(QWidget* owner = nullptr);

  TBrokersFrame* BrokersFrame;
  QCheckBox* cbAddPhones;
  QPushButton* SelectButton;
  QPushButton* CancelButton;

  // Closes with OK when the list has an agent to choose.
  void SelectButtonClick();
};

struct TBrokerChoice {
  QString Ruid;      // on entry the advert's agent, on OK the chosen one
  bool AddPhones{};  // on entry: the caller offers the phones; on OK: the person wants them
  QString Phones;    // the chosen agent's phones
};

// The dialog's modal result. When the list was changed inside it, WM_BROKERCHANGEDATA is posted to
// Parent.
int ShowBrokerSelect(QWidget* parent, TBrokerChoice& choice);
