// The table model behind the grid and the delegate that lets the page paint each cell.
#include "UDataLayerGrid.Model.h"

#include "log/ULog.h"
#include "utils/UVymError.h"

#include <QPainter>

// The grid is also the Qt parent, so it deletes the model and the reference cannot outlive it.
TDataLayerGridModel::TDataLayerGridModel(TDataLayerGrid& grid) : QAbstractTableModel(&grid), Grid(grid) {}

int TDataLayerGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means children of a cell, and a table has none.
  if (parent.isValid() || !Grid.Content) return 0;
  try {
    return Grid.Content->RecordCount();
  } catch (...) {
    Grid.ReportReadFailure();
    return 0;
  }
}

int TDataLayerGridModel::columnCount(const QModelIndex& parent) const {
  // One more than the view's columns, because column 0 holds the row mark; elsewhere column c
  // belongs to ViewColumns[c - 1].
  return parent.isValid() ? 0 : int(Grid.ViewColumns.size()) + 1;
}

QString TDataLayerGridModel::CellText(int row, int col) const {
  // Column 0 has no field and gives an empty text, as do a field number of 0, a row without a
  // record and a null value.
  if (!Grid.Content || col <= 0 || col > int(Grid.FieldIds.size())) return QString();
  const int field = Grid.FieldIds[std::size_t(col - 1)];
  if (field == 0) return QString();
  const auto recId = Grid.Content->RecIdByIdx(row);
  if (!recId) return QString();
  const auto v = Grid.Content->GetFieldValue(*recId, field, vkString);
  return v ? v->toString() : QString();
}

QVariant TDataLayerGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      // Painting must not throw through Qt: a cell that cannot be read (a dictionary that cannot be
      // opened, a server that does not answer) stays empty, and the grid says why once until its
      // content changes.
      try {
        return CellText(index.row(), index.column());
      } catch (...) {
        Grid.ReportReadFailure();
        return QString();
      }
    case Qt::TextAlignmentRole: {
      if (index.column() == 0) return int(Qt::AlignCenter);
      // The case of the name does not matter, and an unknown or empty one means left.
      const QString align = Grid.ViewColumns[std::size_t(index.column() - 1)].Align.toLower();
      const Qt::Alignment h = align == u"right"    ? Qt::AlignRight
                              : align == u"center" ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
      return int(h | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
      try {
        // The hook counts rows from 1, since headerData uses row 0 for the header itself.
        return Grid.OnGetCellHint ? Grid.OnGetCellHint(index.column(), index.row() + 1) : QVariant();
      } catch (...) {
        Grid.ReportReadFailure();
        return QVariant();
      }
    default:
      return QVariant();
  }
}

QVariant TDataLayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::ToolTipRole) {
    // When the hook is set, its answer is final, even an empty one; the column's comment appears
    // just without a hook.
    if (Grid.OnGetCellHint) try {
        return Grid.OnGetCellHint(section, 0);
      } catch (...) {
        Grid.ReportReadFailure();
        return QVariant();
      }
    if (section > 0) return Grid.ViewColumns[std::size_t(section - 1)].Comment;
    return QVariant();
  }
  if (role != Qt::DisplayRole || section == 0) return QVariant();
  return Grid.ViewColumns[std::size_t(section - 1)].Caption;
}

void TDataLayerGridModel::Reset() {
  // Cleared before the reset, because attached views ask for rows and cells again during it, and a
  // new failure then has to be reported.
  Grid.ReadFailureReported = false;
  beginResetModel();
  endResetModel();
}

TDataLayerGridDelegate::TDataLayerGridDelegate(TDataLayerGrid& grid)
    : QStyledItemDelegate(&grid), Grid(grid) {}

// Draws the whole cell itself without calling the base class, so selection, mark and text show up
// just as far as the code below paints them.
void TDataLayerGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  TCellPaint cell;
  cell.Selected = option.state & QStyle::State_Selected;
  // The page's hook reads the layer too: a failure leaves the cell as far as it got.
  try {
    // Read before the text, so a row whose text hook fails still gets its mark colour.
    cell.Marked = Grid.IsRowMarked(index.row() + 1);
    cell.Text =
        index.column() == 0 ? (cell.Marked ? QStringLiteral("✔") : QString()) : index.data().toString();
    // Called with the text already filled in, so the hook can replace it or set colours, underline
    // and a picture before anything is drawn.
    if (Grid.OnDrawCellText && index.column() > 0) Grid.OnDrawCellText(index.column(), index.row() + 1, cell);
  } catch (...) {
    Grid.ReportReadFailure();
  }

  const QPalette& pal = option.palette;
  // A background from the hook wins over selection, and selection over the mark. The text colour
  // is chosen separately, so a hook that sets just the background of a selected cell still gets
  // the highlighted text colour.
  QColor back = cell.Background.isValid() ? cell.Background
                : cell.Selected           ? pal.color(QPalette::Highlight)
                : cell.Marked             ? pal.color(QPalette::AlternateBase)
                                          : pal.color(QPalette::Base);
  QColor fore = cell.Foreground.isValid() ? cell.Foreground
                : cell.Selected           ? pal.color(QPalette::HighlightedText)
                                          : pal.color(QPalette::Text);
  // The view uses one painter for many cells, so font and pen must be put back or they would carry
  // over to the next.
  painter->save();
  painter->fillRect(option.rect, back);
  QFont font = option.font;
  font.setUnderline(cell.Underline);
  font.setBold(cell.Marked && index.column() == 0);
  painter->setFont(font);
  painter->setPen(fore);
  // The 3 pixel margins also set the width at which a long text is cut with an ellipsis.
  const QRect text = option.rect.adjusted(3, 0, -3, 0);
  const int align = index.data(Qt::TextAlignmentRole).toInt();
  painter->drawText(text, align, option.fontMetrics.elidedText(cell.Text, Qt::ElideRight, text.width()));
  if (!cell.Picture.isNull()) {
    // A 32 pixel picture with a device pixel ratio of 2 takes 16 units here. It is centred in the
    // cell and drawn over the text.
    QRect place(QPoint(), cell.Picture.deviceIndependentSize().toSize());
    place.moveCenter(option.rect.center());
    painter->drawPixmap(place, cell.Picture);
  }
  painter->restore();
}
