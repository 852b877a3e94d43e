/*
 * Reworks the base search frame for wanted adverts: the price, tab and flag controls are hidden,
 * and two multi-line boxes, phs and wish, take the place of the tabs. All of it happens in the
 * constructor, which needs the base constructor to have built those controls and FormLayout first.
 */
#include "UDemandSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TDemandSearchFrame::TDemandSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{LabelPrc, prc_min, prc_max, prc_min_UpDown, prc_max_UpDown, Label10,
                                       Label11, PageControl, NullMeetsCheckBox, ExceptSoldCheckBox})
    w->hide();
  auto* memos = new QGridLayout;
  auto* phsLabel = new QLabel(QStringLiteral("Теле&фоны (по одному в строке)"), this);
  phsLabel->setObjectName(QStringLiteral("LabelPhs"));
  phs = new QPlainTextEdit(this);
  phs->setObjectName(QStringLiteral("phs"));
  // The buddy receives the focus when the shortcut marked by & in the caption is pressed.
  phsLabel->setBuddy(phs);
  auto* wishLabel = new QLabel(QStringLiteral("&Слова из пожеланий (по одному в строке)"), this);
  wishLabel->setObjectName(QStringLiteral("LabelWish"));
  wish = new QPlainTextEdit(this);
  wish->setObjectName(QStringLiteral("wish"));
  wishLabel->setBuddy(wish);
  memos->addWidget(phsLabel, 0, 0);
  memos->addWidget(phs, 1, 0);
  memos->addWidget(wishLabel, 2, 0);
  memos->addWidget(wish, 3, 0);
  // Only the text rows stretch, 1 to 2: of 300 spare pixels phs gets about 100 and wish about 200.
  memos->setRowStretch(1, 1);
  memos->setRowStretch(3, 2);
  // In place of the tabs, which take the rest of the frame.
  FormLayout->insertLayout(FormLayout->indexOf(PageControl), memos, 1);
}

VYM_COCLASS(TDemandSearchClass, "DemandSearchFrameClass", TDemandSearchFrame)
