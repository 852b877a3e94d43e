#pragma once
// The areas of the regional new-building search: a tree of regions, districts and towns with the
// adverts behind each, from which the person chooses any number of areas. An area is kept as the
// path of ids from the top ("23-456"), after the page's default area list ("1-"), and a choice as
// the comma list of such paths.

#include "VymFrameLib/TPageDesc.h"
#include "datalayer/UDataLayerWrap.h"
#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TRegnPlacementQueryForm : public TBaseModalForm {
  Q_OBJECT
 public:
  // Def is the frame's definition (its "page-desc" names the page description); Source the frame's
  // area layer. The new area list when the person pressed OK.
  static std::optional<QString> Query(const TXmlNode& def, const TDataLayerWrap& source,
                                      const QString& areaList);

  explicit TRegnPlacementQueryForm(const TXmlNode& def, QWidget* owner = nullptr);
  std::optional<QString> Execute(const TDataLayerWrap& source, const QString& areaList);

 private:
  void BuildControls();
  void Prepare(const TDataLayerWrap& source, const QString& areaList);
  QString Result() const;
  void BuildTree(const TDataLayerWrap& source, int rootId);
  QString NodePath(const QTreeWidgetItem* node) const;
  QString DefaultAreaList() const;
  void SelectPath(const QString& path);
  void AddPath(const QString& path);
  void TVDblClick();
  void lbSelectedClick();
  void lbSelectedDblClick();
  void SelectedClearButtonClick();

  TXmlNode Def;
  TPageDesc* PageDesc = nullptr;
  const TDataLayerWrap* Areas = nullptr;
  QStringList Chosen;  // parallel to lbSelected
  int StartCount = 0;

  QTreeWidget* TV = nullptr;
  QSplitter* Splitter1 = nullptr;
  QListWidget* lbSelected = nullptr;
  QToolButton* SelectedClearButton = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
};

// The caption of every path of the list, each its areas' names joined by " => ", one a line.
QString GetRegnAreaListCaption(const TDataLayerWrap& dlw, const QString& areaList);
// The names of a path's areas joined by " => ", without the leading ids that make up Prefix; an id
// that is not in the layer gives an empty name.
QString RegnAreaPathCaption(const TDataLayerWrap& dlw, const QString& path, const QString& prefix);
