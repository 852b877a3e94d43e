#pragma once
// Filters from "lim" XML. A record passes when it meets every limit of the lim. Each limit is one
// loop over one column; nested Boolean limits combine the results row by row.
//
// A record without a value passes an integer, set or text limit unless "not-null-meets" is 1.

#include "UColumn.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The fields of a layer as limits and sorts see them.
class TFieldSource {
 public:
  virtual std::optional<int> FieldId(const QString& name) const = 0;
  virtual TFieldType FieldType(int id) const = 0;
  virtual QString FieldName(int id) const = 0;

 protected:
  ~TFieldSource() = default;
};

// Columns by layer field id, indexed by table row.
class TEvalColumns {
 public:
  virtual const TColumn& Column(int fieldId) const = 0;

 protected:
  ~TEvalColumns() = default;
};

enum class TCombine { Set, And, Or };

class TLimit {
 public:
  virtual ~TLimit() = default;
  virtual void CollectFields(std::vector<int>& out) const = 0;
  // Out[i] (combined as told) := the record at Rows[i] passes; Rows null means rows 0..N-1.
  virtual void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
                    TCombine how) const = 0;
};

// An empty text or "<lim/>" gives no limit (nullptr). Unknown classes, unknown fields and values that
// do not fit the limit raise EVymError; nothing is evaluated then.
std::unique_ptr<TLimit> CompileLim(const QString& limXml, const TFieldSource& fields);

// The rows that pass, in the order given.
std::vector<std::int32_t> FilterRows(const TLimit& limit, const TEvalColumns& cols, const std::int32_t* rows,
                                     std::size_t n);
