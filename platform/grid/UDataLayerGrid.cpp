/*
 * Shows the records of a layer wrapper in a table and keeps the same record current while rows are
 * reloaded or sorted. View XML gives the columns; ContentChanged resolves them to field ids,
 * resets the model and restores the current row, both for a new view and on the wrapper's Changed
 * signal. LastRecId is the record last announced, and ContentChanged and currentChanged both
 * compare with it to decide what to signal. Model rows count from 0 and page rows from 1, with the
 * marks in column 0 for both.
 */
#include "UDataLayerGrid.h"

#include "UDataLayerGrid.Model.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "utils/UVymError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

TDataLayerGrid::TDataLayerGrid(QWidget* parent) : QTableView(parent), Model(new TDataLayerGridModel(*this)) {
  setModel(Model);
  setItemDelegate(new TDataLayerGridDelegate(*this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, move events come only while a button is held, and OnSetCursor would not
  // follow the free pointer.
  setMouseTracking(true);
  setWordWrap(false);
  verticalHeader()->hide();
  // Fixed rows keep a million records as cheap as a hundred.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          Guarded([this](int section) { HeaderClicked(section); }));
  // Each start() begins the countdown anew, so stepping through ten records within the delay gives
  // one RecordChanged, for the last of them.
  DelayedChange.setSingleShot(true);
  connect(&DelayedChange, &QTimer::timeout, this, &TDataLayerGrid::RecordChanged);
}

TDataLayerGrid::~TDataLayerGrid() = default;

void TDataLayerGrid::SetContent(TDataLayerWrap* wrap) {
  // Without this the old layer would go on rebuilding the grid, and setting the same layer twice
  // would handle each change twice.
  if (Content) disconnect(Content, nullptr, this, nullptr);
  Content = wrap;
  if (Content) connect(Content, &TDataLayerWrap::Changed, this, &TDataLayerGrid::ContentChanged);
  // Field ids belong to a layer, so the unchanged view is resolved again for the new one.
  SetViewXML(ViewXml);
  // The rebuild keeps a record whose id also exists in the new layer; a new layer starts at its
  // first record instead. Column 1 is the first one after the marks.
  if (Content && Model->rowCount() > 0) setCurrentIndex(Model->index(0, 1));
  // Sent even when the id is the same as before, because in another layer the same number names
  // another record.
  Q_EMIT RecordChangedImmediate();
  DelayedChange.start(RecordChangeDelay);
}

// Blank text is accepted and leaves no view columns; other text must contain a table, or EVymError
// is thrown.
void TDataLayerGrid::SetViewXML(const QString& viewXml) {
  ViewXml = viewXml;
  ViewColumns.clear();
  if (!viewXml.trimmed().isEmpty()) {
    const TXmlDocument doc = TXmlDocument::Parse(viewXml, QStringLiteral("view"));
    const TXmlNode table = doc.DocumentElement().SelectSingleNode(QStringLiteral("//table"));
    if (table.IsNull()) throw EVymError(QStringLiteral("Описание вида: нет таблицы колонок"));
    // Columns keep the order of the records in the XML: the one stored at position i is grid
    // column i + 1.
    for (const TXmlNode& r : table.SelectNodes(QStringLiteral("records/record"))) {
      TGridColumn c;
      c.Order = r.Attr(QStringLiteral("order")).toInt();
      c.FieldName = r.Attr(QStringLiteral("fieldname"));
      c.Caption = r.Attr(QStringLiteral("caption"), r.Attr(QStringLiteral("grid-caption")));
      c.Comment = r.Attr(QStringLiteral("comment"));
      c.Align = r.Attr(QStringLiteral("align"));
      c.SortClass = r.Attr(QStringLiteral("sortclass"));
      c.SortField = r.Attr(QStringLiteral("sortfield"));
      c.SortCase = r.Attr(QStringLiteral("sortcase"));
      c.SortNilToNull = r.Attr(QStringLiteral("sort-nil-to-null"));
      c.Width = r.Attr(QStringLiteral("width")).toInt();
      ViewColumns.push_back(c);
    }
  }
  // The model has to know the new columns first, since the header ignores a resize of a section it
  // does not have.
  ContentChanged();
  ApplyColumnWidths();
}

// A width of 0, which toInt also gives for a missing or unreadable number, becomes 100 pixels.
void TDataLayerGrid::ApplyColumnWidths() {
  horizontalHeader()->resizeSection(0, fontMetrics().horizontalAdvance(QStringLiteral("✔")) + 14);
  for (std::size_t i = 0; i < ViewColumns.size(); ++i)
    horizontalHeader()->resizeSection(int(i) + 1, ViewColumns[i].Width > 0 ? ViewColumns[i].Width : 100);
}

void TDataLayerGrid::ContentChanged() {
  // The current record stays current when it is still there.
  const std::optional<int> current = LastRecId;
  // Row and column are read before Model->Reset(), after which the old current index can no longer
  // be relied on.
  const int previousRow = currentIndex().row();
  const int column = std::max(1, currentIndex().column());
  FieldIds.clear();
  for (const TGridColumn& c : ViewColumns)
    FieldIds.push_back(Content ? Content->GetFieldIdByName(c.FieldName).value_or(0) : 0);
  // The reset and the new current index must not reach currentChanged, which would announce the
  // passing loss of the record as a real change. The outcome is compared and signalled once,
  // further down.
  const QSignalBlocker block(selectionModel());
  Model->Reset();
  const int rows = Model->rowCount();
  int row = -1;
  if (current && Content)
    if (const auto index = Content->IndexOfRecId(*current)) row = *index;
  // The record is gone or there was none: the first row takes over. Without rows, row stays -1 and
  // no index is set.
  if (row < 0 && rows > 0) row = 0;
  if (row >= 0) {
    setCurrentIndex(Model->index(row, std::min(column, Model->columnCount() - 1)));
    selectRow(row);
  }
  const std::optional<int> now = GetCurRecId();
  // Ids are compared, not rows. If record 7 moves from row 2 to row 5 by a sort, the id is equal,
  // so the other branch tells the new position at once and starts the delayed signal.
  if (now != current) {
    LastRecId = now;
    Q_EMIT RecordChangedImmediate();
    DelayedChange.start(RecordChangeDelay);
  } else {
    if (row != previousRow)
      Q_EMIT RecordChangedImmediate();  // the same record at another row: its index is news
    // Its fields may have changed (an editor saved it): what shows them reads them again.
    if (now) DelayedChange.start(RecordChangeDelay);
  }
  // The blocked signals also kept the view from repainting for the new current row and selection.
  viewport()->update();
  Q_EMIT ContentUpdated();
}

void TDataLayerGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // A move from column 1 to column 4 of the same row keeps the record, so it is not announced.
  if (current.row() == previous.row() && previous.isValid()) return;
  const std::optional<int> now = GetCurRecId();
  // The record already announced now stands at another row: only its position is news, and the
  // delayed signal is not started.
  if (now == LastRecId) {
    if (current.row() != previous.row()) Q_EMIT RecordChangedImmediate();
    return;
  }
  LastRecId = now;
  Q_EMIT RecordChangedImmediate();
  DelayedChange.start(RecordChangeDelay);
}

std::optional<int> TDataLayerGrid::GetCurRecId() const {
  if (!Content || !currentIndex().isValid()) return std::nullopt;
  return Content->RecIdByIdx(currentIndex().row());
}

// An id that the layer does not find leaves the current record as it is.
void TDataLayerGrid::SetCurRecId(int recId) {
  if (!Content) return;
  if (const auto index = Content->IndexOfRecId(recId)) SetRecordIndex(*index);
}

int TDataLayerGrid::GetRecordIndex() const {
  return currentIndex().isValid() ? currentIndex().row() : -1;
}

// An index out of range is ignored. The column is kept, but moved off the mark column.
void TDataLayerGrid::SetRecordIndex(int index) {
  if (index < 0 || index >= Model->rowCount()) return;
  setCurrentIndex(Model->index(index, std::max(1, currentIndex().column())));
  scrollTo(currentIndex());
}

QString TDataLayerGrid::GetSortXml() const {
  return Content ? Content->GetSortXML() : QString();
}

void TDataLayerGrid::SetSortXml(const QString& sortXml) {
  if (!Content) return;
  Content->SetSortXML(sortXml);
  // With the clicked column forgotten, the next click on it sorts ascending instead of flipping
  // the direction.
  if (sortXml.isEmpty()) SortColumn = -1;
  Q_EMIT SortChanged();
}

void TDataLayerGrid::HeaderClicked(int section) {
  // A layer that could not open has nothing to sort or mark.
  if (!Content || !Content->GetActive()) return;
  if (section == 0) {
    ToggleAllMarks();
    return;
  }
  // The header reports logical sections, so this still finds the right column after the user has
  // dragged columns into another order.
  const TGridColumn& c = ViewColumns[std::size_t(section - 1)];
  if (c.SortClass.isEmpty()) return;
  // The first click on a column sorts ascending and a second one descending; going from column 2
  // to column 3 starts ascending again.
  SortDesc = SortColumn == section ? !SortDesc : false;
  SortColumn = section;
  // The sort is a single cmp element under the root. Case, nil-to-null and order are written only
  // when needed, so ascending is the absence of order.
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("sort"));
  TXmlNode cmp = doc.DocumentElement().AppendElement(QStringLiteral("cmp"));
  cmp.SetAttr(QStringLiteral("class"), c.SortClass);
  cmp.SetAttr(QStringLiteral("field"), c.SortField.isEmpty() ? c.FieldName : c.SortField);
  if (!c.SortCase.isEmpty()) cmp.SetAttr(QStringLiteral("case"), c.SortCase);
  if (!c.SortNilToNull.isEmpty()) cmp.SetAttr(QStringLiteral("nil-to-null"), c.SortNilToNull);
  if (SortDesc) cmp.SetAttr(QStringLiteral("order"), QStringLiteral("desc"));
  Content->SetSortXML(doc.DocumentElement().Xml());
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(section, SortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
  Q_EMIT SortChanged();
}

void TDataLayerGrid::SetShowOnlyMarked(bool value) {
  if (Content) Content->SetShowOnlyMarked(value);
}

bool TDataLayerGrid::GetShowOnlyMarked() const {
  return Content && Content->GetShowOnlyMarked();
}

void TDataLayerGrid::ReportReadFailure() const noexcept {
  try {
    QString text = QStringLiteral("Неизвестная ошибка");
    int help = 0;
    try {
      // Rethrows the exception that the caller is handling, just to read its text. With none in
      // flight a bare throw ends the program, so call this only from a catch block.
      throw;
    } catch (const std::exception& e) {
      text = ExceptionText(e);
      help = ExceptionHelpContext(e);
    } catch (...) {
    }
    // exchange returns the old flag: the first failure passes and later ones stop here, so a
    // repaint with a hundred unreadable cells gives one report.
    if (std::exchange(ReadFailureReported, true)) return;
    LogMsg(lmtError, QStringLiteral("TDataLayerGrid: ") + text);
    auto* self = const_cast<TDataLayerGrid*>(this);
    // Queued, so that listeners run after the paint has returned; the call is dropped if the grid
    // is destroyed before that.
    QMetaObject::invokeMethod(
        self, [self, text, help] { Q_EMIT self->ReadFailed(text, help); }, Qt::QueuedConnection);
  } catch (...) {
  }
}

bool TDataLayerGrid::IsRowMarked(int row) const {
  if (!Content || row < 1) return false;
  const auto recId = Content->RecIdByIdx(row - 1);
  return recId && Content->IsMarked(*recId);
}

void TDataLayerGrid::ToggleCurrentMark() {
  const auto recId = GetCurRecId();
  if (!recId) return;
  // Taken before the toggle, so the step down counts from the row that was marked even if the
  // toggle changes the rows.
  const int index = GetRecordIndex();
  Content->ToggleMark(*recId);
  Q_EMIT ToggleMark(*recId);
  // In the last of 10 rows, index 9, min(10, 9) stays at 9.
  SetRecordIndex(std::min(index + 1, Model->rowCount() - 1));
}

void TDataLayerGrid::ToggleAllMarks() {
  if (!Content || !Content->GetActive()) return;
  if (Content->MarkedCount() > 0)
    Content->ClearAllMarks();
  else
    Content->MarkAll();
  Q_EMIT AllMark();
}

QString TDataLayerGrid::LayoutColFieldName(int col) const {
  if (col <= 0 || col > int(ViewColumns.size())) return QString();
  return ViewColumns[std::size_t(col - 1)].FieldName;
}

// Row 0 gives the column's caption; row 5 reads model row 4, while the column number is the same
// in both systems.
QString TDataLayerGrid::LayoutCellData(int col, int row) const {
  if (row <= 0)
    return col > 0 && col <= int(ViewColumns.size()) ? ViewColumns[std::size_t(col - 1)].Caption : QString();
  return Model->CellText(row - 1, col);
}

// Takes a viewport position. The header is a widget of its own, so row 0 does not come back from
// here; a point beyond the cells gives nothing.
std::optional<std::pair<int, int>> TDataLayerGrid::CellAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  if (!index.isValid()) return std::nullopt;
  return std::make_pair(index.column(), index.row() + 1);
}

QString TDataLayerGrid::GetAllFieldsStr(const QString& separator, const QStringList& captions,
                                        const QStringList& skip) const {
  const int row = GetRecordIndex();
  if (row < 0) return QString();
  QStringList parts;
  for (std::size_t i = 0; i < ViewColumns.size(); ++i) {
    const TGridColumn& c = ViewColumns[i];
    if (skip.contains(c.FieldName, Qt::CaseInsensitive)) continue;
    const QString value = Model->CellText(row, int(i) + 1).trimmed();
    if (value.isEmpty()) continue;
    QString caption = c.Caption;
    // An override is split at its first equals sign: "NAME=Full=name" gives field NAME the caption
    // "Full=name". If several name the field, the last one wins.
    for (const QString& o : captions)
      if (o.section(u'=', 0, 0).compare(c.FieldName, Qt::CaseInsensitive) == 0) caption = o.section(u'=', 1);
    parts << caption + QStringLiteral(": ") + value;
  }
  return parts.join(separator);
}

void TDataLayerGrid::keyPressEvent(QKeyEvent* event) {
  // A mark is written to the table, and a failing write must not reach the event loop.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    GuardedCall([this] { ToggleCurrentMark(); });
    // Returning here keeps the base class from also using the key for its own selection handling.
    return;
  }
  if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
    GuardedCall([this] { ToggleAllMarks(); });
    return;
  }
  QTableView::keyPressEvent(event);
}

void TDataLayerGrid::mousePressEvent(QMouseEvent* event) {
  // Found before the base class runs, since the press may scroll the view and put another cell
  // under the same point. GridMouseDown also goes out first, while the previous record is still
  // current.
  const auto cell = CellAt(event->position().toPoint());
  if (cell) Q_EMIT GridMouseDown(cell->first, cell->second, event->button());
  QTableView::mousePressEvent(event);
  // The mark is toggled after the clicked row has become current, and unlike the Space key it does
  // not step down.
  if (cell && cell->first == 0 && event->button() == Qt::LeftButton) {
    if (const auto recId = Content ? Content->RecIdByIdx(cell->second - 1) : std::nullopt) {
      GuardedCall([&] {
        Content->ToggleMark(*recId);
        Q_EMIT ToggleMark(*recId);
      });
    }
  }
}

void TDataLayerGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (const auto cell = CellAt(event->position().toPoint()))
    Q_EMIT GridMouseUp(cell->first, cell->second, event->button());
}

void TDataLayerGrid::mouseMoveEvent(QMouseEvent* event) {
  QTableView::mouseMoveEvent(event);
  std::optional<QCursor> cursor;
  // The hook is the page's code and may throw; then the failure is reported and the pointer goes
  // back to the default cursor.
  if (OnSetCursor) try {
      if (const auto cell = CellAt(event->position().toPoint()))
        cursor = OnSetCursor(cell->first, cell->second);
    } catch (...) {
      ReportReadFailure();
    }
  if (cursor)
    viewport()->setCursor(*cursor);
  else
    viewport()->unsetCursor();
}

// The result can be passed to SetViewXML. It sets no widths, so columns get 100 pixels, and no
// sort class, so header clicks on them do nothing.
QString MakeGridViewXmlForFields(const QStringList& fields) {
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("data-layer"));
  TXmlNode root = doc.DocumentElement();
  root.SetAttr(QStringLiteral("class"), QStringLiteral("DL.DataLayer"));
  TXmlNode table = root.AppendElement(QStringLiteral("table"));
  table.SetAttr(QStringLiteral("class"), QStringLiteral("DL.XMLTable"));
  TXmlNode records = table.AppendElement(QStringLiteral("records"));
  for (int i = 0; i < fields.size(); ++i) {
    TXmlNode r = records.AppendElement(QStringLiteral("record"));
    r.SetAttr(QStringLiteral("order"), QString::number(i));
    r.SetAttr(QStringLiteral("fieldname"), fields[i]);
    r.SetAttr(QStringLiteral("caption"), fields[i]);
  }
  return doc.Xml();
}
