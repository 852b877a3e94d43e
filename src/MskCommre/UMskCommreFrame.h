#pragma once
// Moscow commercial property: the result page draws the offer status as a picture, keeps the
// per-square-metre price away and links to the commercial mortgage programmes.

#include "common/UBaseHabitFrame.h"

#include <QPixmap>

class TMskCommreFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCommreFrame(QWidget* owner);
  ~TMskCommreFrame() override { StopWorkers(); }

  void GridDrawCellText(int col, int row, TCellPaint& paint);

  // The picture of an offer status, null for a status without one; 5 shares the picture of 2.
  static QPixmap OfferStatusPicture(int status);

  QFrame* OfferStatusPanel;

 protected:
  QString GetIpotekaPageUrl() override;
  int GetDefaultDeepDays() override { return 2; }
};
