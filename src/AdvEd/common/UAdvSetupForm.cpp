/*
 * Adds one more tab to a settings dialog whose tab control the base constructor has already built.
 * Parenting each widget to its container lets Qt free the whole branch with the dialog.
 */
#include "UAdvSetupForm.h"

#include "AdvEd/MskHabitEd/UBrokersFrame.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

TAdvSetupForm::TAdvSetupForm(QWidget* owner) : TBaseSetupForm(owner) {
  setObjectName(QStringLiteral("AdvSetupForm"));
  TabSheetAdv = new QWidget(PageControl);
  TabSheetAdv->setObjectName(QStringLiteral("TabSheetAdv"));
  auto* sheet = new QVBoxLayout(TabSheetAdv);
  GroupBoxBrokers = new QGroupBox(QStringLiteral("Агенты &и телефоны "), TabSheetAdv);
  GroupBoxBrokers->setObjectName(QStringLiteral("GroupBoxBrokers"));
  sheet->addWidget(GroupBoxBrokers);
  auto* group = new QVBoxLayout(GroupBoxBrokers);
  // The frame is built without a data layer or settings being handed to it here.
  BrokersFrame = new TBrokersFrame(GroupBoxBrokers);
  BrokersFrame->setObjectName(QStringLiteral("BrokersFrame"));
  group->addWidget(BrokersFrame);
  PageControl->addTab(TabSheetAdv, QStringLiteral("Реклама"));
}
