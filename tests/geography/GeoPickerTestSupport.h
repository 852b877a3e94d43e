/*
 * Shows the place picker over the fixture's tables and drives it with a script. A test makes a
 * list node with ListOf and Placement and passes it to Pick; inside the script Expand and Choose
 * act on the open form, and Read afterwards turns the node into placements to compare.
 */
#pragma once
// Opening the place picker over the fixture geography, and walking its tree as a person does.

#include "GeoFixture.h"
#include "PickerTestSupport.h"

#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"
#include "common/UGeoPlacementList.h"
#include "common/UPickerUtils.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

namespace geopicker {

using TForm = TGeoPlacementQueryForm;

// Each path extends the one before it, so the three must stay in this order to be initialised
// correctly.
inline const QString kOkrug1 = QStringLiteral("Центральный федеральный округ");
inline const QString kMoscowRegion = kOkrug1 + QStringLiteral(" => Московская область");
inline const QString kOdintsovo = kMoscowRegion + QStringLiteral(" => Одинцовский район => Одинцово");

// Returns the placement-list element, not the adapters root around it. Without placements it holds
// just an empty caption.
inline TXmlNode ListOf(const QString& placements = QString()) {
  return TXmlDocument::Parse(
             QStringLiteral("<adapters><placement-list><caption/>%1</placement-list></adapters>")
                 .arg(placements))
      .DocumentElement()
      .FirstChildElement();
}

// Ids of 0 or below become empty elements, so -1 and -2 look the same in the text. The caption is
// not escaped; the arrow in the paths is allowed in an attribute value.
inline QString Placement(const QString& caption, int okrug, int region, int area = -1, int place = -1) {
  const auto id = [](int v) { return v > 0 ? QString::number(v) : QString(); };
  return QStringLiteral(
             "<placement caption=\"%1\"><okrug>%2</okrug><region>%3</region><area>%4</area>"
             "<place>%5</place><street/></placement>")
      .arg(caption, id(okrug), id(region), id(area), id(place));
}

inline bool Pick(TGeoFixture& fixture, TXmlNode& list, const std::function<void(TForm&)>& script,
                 bool streets = true) {
  // Set up before Query, which shows the form the script needs. The condition holds the script
  // back until loading is done and no work is pending.
  WhileShown<TForm>(script, [](TForm& form) { return form.Loaded() && form.BusyDepth() == 0; });
  return TForm::Query(fixture.GeoDics, list, streets);
}

// Lets the posted messages run: the street list follows a selection that way.
inline void Settle() {
  // Several passes, because a handled message may post another that has to run too.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. A missing node is
// reported and null is returned, so the caller goes on.
inline QTreeWidgetItem* Expand(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& prefix) {
  QTreeWidgetItem* node = NodeNamed(tree, parent, prefix);
  EXPECT_TRUE(node) << prefix.toStdString();
  if (node) node->setExpanded(true);
  return node;
}

// The selection has to settle before Return is pressed, so that the street list has followed it by
// then.
inline void Choose(TForm& form, QTreeWidgetItem* node) {
  auto* tree = Child<QTreeWidget>(form, "TV");
  tree->setCurrentItem(node);
  Settle();
  QTest::keyClick(tree, Qt::Key_Return);
}

inline std::vector<TGeoPlacement> Read(const TXmlNode& list) {
  return ReadPlacementList(list);
}

}  // namespace geopicker
