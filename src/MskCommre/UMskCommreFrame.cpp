/*
 * Draws four small status pictures and uses them both in the legend, which the constructor builds,
 * and in the cells of the grid. Both take them from OfferStatusPicture, so a legend entry matches
 * the cells it explains. The constructor also hooks the grid's cell callback; on each paint
 * GridDrawCellText lets the base fill the cell and then swaps a status for its picture. The legend
 * panel is built hidden.
 */
#include "UMskCommreFrame.h"

#include "main/UComServer.h"

#include "grid/UDataLayerGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

VYM_COCLASS(TMskCommreFrameClass, "MskCommreFrameClass", TMskCommreFrame)

namespace {

// These values index the pictures array in OfferStatusPicture, so a new kind or another order must
// be made in both places. They are not the status numbers: status 4 is opSold, which is 3 here.
enum TOfferPicture { opTrue, opFalse, opNoCall, opSold };

QPixmap DrawPicture(TOfferPicture kind) {
  QPixmap picture(14, 14);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case opTrue: {
      p.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(2.5, 7.5);
      tick.lineTo(5.5, 11);
      tick.lineTo(11.5, 3);
      p.drawPath(tick);
      break;
    }
    case opFalse:
      p.setPen(QPen(QColor(210, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 3), QPointF(11, 11));
      p.drawLine(QPointF(11, 3), QPointF(3, 11));
      break;
    case opNoCall:
      // A receiver crossed out.
      p.setPen(QPen(QColor(90, 90, 90), 2, Qt::SolidLine, Qt::RoundCap));
      // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock: from
      // 200 over 140 degrees ends at 340, the lower part of the circle.
      p.drawArc(QRectF(2, 2, 10, 10), 200 * 16, 140 * 16);
      p.setPen(QPen(QColor(210, 120, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(2, 12), QPointF(12, 2));
      break;
    case opSold:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 90, 200));
      p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
      break;
  }
  return picture;
}

}  // namespace

QPixmap TMskCommreFrame::OfferStatusPicture(int status) {
  // Drawn once, at the first call: a QPixmap needs the running GUI application, so these can't be
  // globals built at start-up.
  static const QPixmap pictures[] = {DrawPicture(opTrue), DrawPicture(opFalse), DrawPicture(opNoCall),
                                     DrawPicture(opSold)};
  switch (status) {
    case 1:
      return pictures[opTrue];
    case 2:
    case 5:
      return pictures[opFalse];
    case 3:
      return pictures[opNoCall];
    case 4:
      return pictures[opSold];
    default:
      return QPixmap();
  }
}

TMskCommreFrame::TMskCommreFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // Commercial prices per square metre vary too much by object to average.
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();

  OfferStatusPanel = new QFrame(this);
  OfferStatusPanel->setObjectName(QStringLiteral("OfferStatusPanel"));
  auto* legend = new QHBoxLayout(OfferStatusPanel);
  legend->setContentsMargins(4, 2, 4, 2);
  struct TLegend {
    const char* Image;
    int Status;
    const char16_t* Caption;
    const char16_t* Hint;
  };
  // Status 5 has no entry of its own because it shows the same picture as 2.
  const TLegend items[] = {
      {"OfferStatusTrueImage", 1, u" - верно", u"Верно – вся информация, указанная в объявлении достоверная"},
      {"OfferStatusFalseImage", 2, u" - неверно",
       u"Неверно – информация по объекту не соответствует действительности"},
      {"OfferStatusSoldImage", 4, u" - продан/сдан", u"Продан/Сдан – объект уже продан/сдан"},
      {"OfferStatusNoCallImage", 3, u" - не дозвонились",
       u"Не дозвонились – не удалось дозвониться по указанным контактам 6 раз, проверить информацию не "
       u"удалось"}};
  for (const TLegend& item : items) {
    auto* image = new QLabel(OfferStatusPanel);
    image->setObjectName(QLatin1String(item.Image));
    image->setPixmap(OfferStatusPicture(item.Status));
    image->setToolTip(QString::fromUtf16(item.Hint));
    legend->addWidget(image);
    legend->addWidget(new QLabel(QString::fromUtf16(item.Caption), OfferStatusPanel));
  }
  legend->addStretch(1);
  OfferStatusPanel->hide();
  CommandRow->addWidget(OfferStatusPanel);

  // The assignment replaces the handler held by the grid, so the base's drawing depends on
  // GridDrawCellText calling it.
  Grid->OnDrawCellText = [this](int col, int row, TCellPaint& paint) { GridDrawCellText(col, row, paint); };
}

QString TMskCommreFrame::GetIpotekaPageUrl() {
  return QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/commre/");
}

void TMskCommreFrame::GridDrawCellText(int col, int row, TCellPaint& paint) {
  TBaseHabitFrame::GridDrawCellText(col, row, paint);
  // Comes after the base's drawing, so the picture has the last word. A status without a picture,
  // such as 0, leaves the cell with neither picture nor text.
  if (const std::optional<int> status = IsOfferStatusFieldAndGetContent(col, row)) {
    paint.Picture = OfferStatusPicture(*status);
    paint.Text.clear();
  }
}
