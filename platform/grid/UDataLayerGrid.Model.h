/*
 * Both classes hold no records, only a reference to the grid they serve, so neither may be used
 * after the grid is gone.
 */
#pragma once
// Inside the grid: its model and its cell painter.

#include "UDataLayerGrid.h"

#include <QStyledItemDelegate>

class TDataLayerGridModel : public QAbstractTableModel {
 public:
  explicit TDataLayerGridModel(TDataLayerGrid& grid);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Rows count from 0 here, while the pages' rows start at 1 for the first record: page row 5 is
  // asked for as 4.
  QString CellText(int row, int col) const;  // model row and column
  void Reset();

 private:
  TDataLayerGrid& Grid;
};

class TDataLayerGridDelegate : public QStyledItemDelegate {
 public:
  explicit TDataLayerGridDelegate(TDataLayerGrid& grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TDataLayerGrid& Grid;
};
