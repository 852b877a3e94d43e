#pragma once
// Search conditions of the mortgage programmes: term, rate and sums of the credit, its kind, bank,
// repayment, proof of income, currency, house types and the bank's calculator. A programme has no
// price, date or source, so those controls of the base stay out of sight.

#include "common/UBaseSearchFrame.h"

#include <QStringList>

class QPushButton;

class TIpotekaSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TIpotekaSearchFrame(QWidget* owner);

  void ButtonPlacementClick();

 protected:
  QComboBox* credit_term_min = nullptr;
  QComboBox* credit_term_max = nullptr;
  QComboBox* credit_rate_min = nullptr;
  QComboBox* credit_rate_max = nullptr;
  QComboBox* max_credit_sum_min = nullptr;
  QComboBox* max_credit_sum_max = nullptr;
  QComboBox* min_credit_sum_min = nullptr;
  QComboBox* min_credit_sum_max = nullptr;
  QComboBox* credit = nullptr;
  QComboBox* bank = nullptr;
  QComboBox* payment = nullptr;
  QComboBox* inc_conf = nullptr;
  QComboBox* credit_currency = nullptr;
  TCheckListBox* bldtp = nullptr;
  QCheckBox* calc = nullptr;
  QCheckBox* only4and5 = nullptr;
  QCheckBox* doc = nullptr;
  QPushButton* ButtonPlacement = nullptr;

 private:
  void RateEditorChange(QComboBox* combo);
};
