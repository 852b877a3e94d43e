/*
 * Brings the process and the program folder into the state that a result page needs, and drives
 * the page's first search. Registration and the definition root come before a page is opened, and
 * the search helper works on a page already open. What the helpers leave behind is the root node
 * and the files in the program folder, Vym.ini among them.
 */
#include "ResultPageSupport.h"

#include "TestSupport.h"

#include "THostComponents.h"

#include "common/UBaseHabitFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QDateTime>
#include <QSettings>

#include <gtest/gtest.h>

void RegisterPageClasses() {
  // The initialiser of a function's static runs on the first call alone, so later tests in the
  // process skip the registration.
  static const bool once = [] {
    RegisterLibraryClassesInProcess();
    RegisterHostComponents();
    return true;
  }();
  (void)once;
}

TXmlDocument LoadShippedDefinition() {
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  return LoadDefinitionRoot();
}

TXmlDocument LoadDefinitionRoot() {
  TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  return root;
}

std::int32_t WriteSampleWindow() {
  const std::int32_t newest = DateTimeToZEBTime(QDateTime::currentDateTime());
  QSettings ini(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat);
  ini.setValue(QStringLiteral("sample/max-updt"), newest);
  // Both ends come from one reading of the clock, so the window is exactly 4320000 seconds long.
  ini.setValue(QStringLiteral("sample/min-updt"), newest - 50 * 86400);
  return newest;
}

int GridColumn(TDataLayerGrid* grid, const QString& field, int columns) {
  for (int c = 0; c < columns; ++c)
    if (grid->LayoutColFieldName(c) == field) return c;
  return -1;
}

void FindTheFirstOrder(TBaseHabitFrame* page) {
  page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(page->SearchTabFrame());
  ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
  page->SearchTabFind();
}
