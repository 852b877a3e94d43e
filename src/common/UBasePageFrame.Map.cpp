// The map command: the outside map program, or the web map in the page's own tab "Карта".
#include "UBasePageFrame.h"

#include "GoogleMap/UGoogleMapFrame.h"
#include "GoogleMap/UShowInMap.h"

#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "vantrel/UVantrelXml.h"

#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Runs an action on a double click of the watched widget.
class TDoubleClick : public QObject {
 public:
  TDoubleClick(QWidget* watched, std::function<void()> action) : QObject(watched), Action(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) GuardedCall(Action);
    return false;
  }

 private:
  std::function<void()> Action;
};

QString FirstText(const TXmlNode& node, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::optional<QString> v = NodeValue(node, QString::fromLatin1(name))) return *v;
  return QString();
}

int FirstInt(const TXmlNode& node, std::initializer_list<const char*> names, int def) {
  for (const char* name : names)
    if (XPathExists(node, QString::fromLatin1(name))) return NodeAsInt(node, QString::fromLatin1(name), def);
  return def;
}
}  // namespace

void TBasePageFrame::WireMapAndSetup() {
  ActionShowMap->OnExecute = [this] { ActionShowMapExecute(); };
  ActionSetup->OnExecute = [this] { ActionSetupExecute(); };
  new TDoubleClick(eAddr, [this] { ActionShowMapExecute(); });
}

TBasePageFrame::TMapParams TBasePageFrame::ParseMapParams(const TXmlNode& node) {
  TMapParams p;
  p.AreaId = FirstInt(node, {"area", "area_id"}, 0);
  p.StrId = FirstText(node, {"street_id", "str", "str_id"});
  // The address stays as it is: the map frame encodes it once when it builds the page address.
  if (!p.StrId.isEmpty()) p.BldAddr = NodeAsStr(node, QStringLiteral("bldaddr"));
  p.Caption = NodeAsStr(node, QStringLiteral("street_name")) + QStringLiteral(", ") +
              NodeAsStr(node, QStringLiteral("bldaddr"));
  p.Rgn = FirstInt(node, {"rgn", "rgn_id"}, 50000);
  return p;
}

void TBasePageFrame::ActionShowMapExecute() {
  if (ShowingMap || !ActionShowMap->isEnabled()) return;
  ShowOnMap();
}

void TBasePageFrame::ShowOnMap() {
  const TMapParams p = ParseMapParams(GetCurrentRecordNode());
  if (p.AreaId != 1 || UseOutsideMap) {
    ShowInMapProgram(p.Caption, p.Rgn);
    return;
  }
  ShowWebMap(p.StrId, p.BldAddr);
}

void TBasePageFrame::ShowInMapProgram(const QString& caption, int number) {
  // The map program takes a moment to come up; a second request meanwhile is dropped.
  ShowingMap = true;
  try {
    ShowInMap(caption, number);
  } catch (...) {
    ShowingMap = false;
    throw;
  }
  QEventLoop pause;
  QTimer::singleShot(1000, &pause, &QEventLoop::quit);
  pause.exec();
  ShowingMap = false;
}

void TBasePageFrame::ShowWebMap(const QString& strId, const QString& bldAddr) {
  SetMapTabVisible(true);
  if (!MapFrame) {
    MapFrame = new TGoogleMapFrame(MapSheet);
    MapFrame->setObjectName(QStringLiteral("MapFrame"));
    MapSheet->layout()->addWidget(MapFrame);
    MapFrame->OnEscape = [this](QObject*) { SwitchToTab(PageControl->indexOf(tsGrid)); };
  }
  {
    const QSignalBlocker block(PageControl);
    PageControl->setCurrentWidget(MapSheet);
    LastTab = MapSheet;
  }
  try {
    MapFrame->SetFocus();
  } catch (const std::exception&) {
    // A frame that cannot take the focus still shows the map.
  }
  QString text;
  GetHabitText(text);
  const std::optional<int> recId = Grid->GetCurRecId();
  MapFrame->ShowMap(strId, bldAddr, text, recId.value_or(0), true);
}

void TBasePageFrame::SetMapTabVisible(bool visible) {
  if (!MapSheet) {
    if (!visible) return;
    MapSheet = new QWidget(PageControl);
    MapSheet->setObjectName(QStringLiteral("MapSheet"));
    auto* layout = new QVBoxLayout(MapSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl->addTab(MapSheet, QStringLiteral("Карта"));
  }
  PageControl->setTabVisible(PageControl->indexOf(MapSheet), visible);
}

void TBasePageFrame::HideMapTab() {
  if (IsMapTabActive()) SwitchToTab(PageControl->indexOf(tsGrid));
  SetMapTabVisible(false);
}

void TBasePageFrame::StopMapTab() {
  if (MapFrame && IsMapTabActive()) MapFrame->StopLoading();
}

bool TBasePageFrame::IsMapTabActive() const {
  return MapSheet && PageControl->currentWidget() == MapSheet;
}

void TBasePageFrame::HideShowMapButton() {
  // The address box takes the button's place in the row. The button follows its action, which
  // would show it again at the next change: the action goes too.
  ActionShowMap->setVisible(false);
  ShowMapButton->hide();
  miShowMap->setVisible(false);
}
