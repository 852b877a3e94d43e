#pragma once
// The grid over a layer wrapper: columns from view XML (a "DL.XMLTable" of column records), a mark
// column in front, sorting by a header click, sizing and moving of columns, painting, hint and cursor
// hooks, and two record-change signals: at once, and after the cursor has rested (also when the
// content changed under a record that stays current, whose fields may be new).
// Cells are addressed as the pages do: column 0 is the mark column, row 0 the header, so the record
// at index i is row i + 1.

#include "datalayer/UDataLayerWrap.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <optional>

struct TGridColumn {
  int Order = 0;
  QString FieldName, Caption, Comment, Align, SortClass, SortField, SortCase, SortNilToNull;
  int Width = 0;
};

// What a page may change while a cell is painted.
struct TCellPaint {
  QString Text;
  QColor Foreground, Background;  // invalid: the grid's own
  bool Underline = false;
  bool Selected = false;
  bool Marked = false;
  QPixmap Picture;  // drawn centred over the background, in place of the text
};

class TDataLayerGridModel;

class TDataLayerGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TDataLayerGrid(QWidget* parent = nullptr);
  ~TDataLayerGrid() override;

  void SetContent(TDataLayerWrap* wrap);  // nullptr detaches
  TDataLayerWrap* GetContent() const { return Content; }
  void SetViewXML(const QString& viewXml);
  QString GetViewXML() const { return ViewXml; }
  const std::vector<TGridColumn>& Columns() const { return ViewColumns; }

  std::optional<int> GetCurRecId() const;
  void SetCurRecId(int recId);
  int GetRecordIndex() const;  // -1 without records
  void SetRecordIndex(int index);

  QString GetSortXml() const;
  void SetSortXml(const QString& sortXml);
  void SetShowOnlyMarked(bool value);
  bool GetShowOnlyMarked() const;
  bool IsRowMarked(int row) const;  // grid row, 1 for the first record
  void ToggleCurrentMark();
  void ToggleAllMarks();  // clears all when any is marked, else marks all

  // Cell queries in the pages' coordinates.
  QString LayoutColFieldName(int col) const;
  QString LayoutCellData(int col, int row) const;
  std::optional<std::pair<int, int>> CellAt(const QPoint& pos) const;  // (col, row)
  // The shown fields of the current record: "caption: value", joined by Separator. Captions may
  // be overridden as "field=caption"; listed fields are left out; empty values are skipped.
  QString GetAllFieldsStr(const QString& separator, const QStringList& captions = {},
                          const QStringList& skip = {}) const;

  // Hooks of the page.
  std::function<void(int col, int row, TCellPaint& paint)> OnDrawCellText;
  std::function<QString(int col, int row)> OnGetCellHint;
  std::function<std::optional<QCursor>(int col, int row)> OnSetCursor;
  int RecordChangeDelay = 150;  // ms before RecordChanged

 Q_SIGNALS:
  void RecordChangedImmediate();
  void RecordChanged();
  // The rows or their marks changed, or another layer is shown: counts shown beside the grid follow.
  void ContentUpdated();
  void ToggleMark(int recId);
  void AllMark();
  void SortChanged();
  void GridMouseUp(int col, int row, Qt::MouseButton button);
  void GridMouseDown(int col, int row, Qt::MouseButton button);
  // A cell, a hint or the row count could not be read while painting: it was drawn empty. Comes
  // once after the paint, until the content changes.
  void ReadFailed(const QString& text, int helpContext);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class TDataLayerGridModel;
  friend class TDataLayerGridDelegate;
  // Inside a catch, while painting: nothing may be thrown there, the failure is told afterwards.
  void ReportReadFailure() const noexcept;
  mutable bool ReadFailureReported = false;
  void HeaderClicked(int section);
  void ContentChanged();
  void ApplyColumnWidths();

  QPointer<TDataLayerWrap> Content;
  TDataLayerGridModel* Model;
  QString ViewXml;
  std::vector<TGridColumn> ViewColumns;
  std::vector<int> FieldIds;  // by view column; 0 when the layer lacks the field
  QTimer DelayedChange;
  int SortColumn = -1;
  bool SortDesc = false;
  std::optional<int> LastRecId;
};

// The default view of a grid: every field of the layer, in order.
QString MakeGridViewXmlForFields(const QStringList& fields);
