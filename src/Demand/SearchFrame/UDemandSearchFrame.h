#pragma once
// Search conditions of the wanted adverts: the phones of whoever asks and words of the wish, over the
// update date. A wish names its own price, so the price controls, tabs and the empty-parameter box of
// the base stay out of sight.

#include "common/UBaseSearchFrame.h"

class TDemandSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TDemandSearchFrame(QWidget* owner);

 protected:
  QPlainTextEdit* phs = nullptr;
  QPlainTextEdit* wish = nullptr;
};
