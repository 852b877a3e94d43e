// Format 2 to 3: texts from windows-1251 to UTF-8 and a ruid for every record, in one transaction.
#include "UTableFile.h"

#include "utils/UVymError.h"

#include <QStringDecoder>

#include <sqlite3.h>

// FormatVersion and the field list change here after the commit, so a failed conversion leaves
// both the file and this object in format 2.
void TTableFile::Zeb2ToZeb3() {
  if (FormatVersion == 3) return;
  if (ReadOnly())
    throw EVymError(
        QStringLiteral("Таблица \"%1\" открыта только для чтения: преобразование невозможно").arg(File));
  BeginBatch();
  try {
    TSqlStatement(*Main, QStringLiteral("ALTER TABLE records ADD COLUMN ruid")).Run();
    {
      TSqlStatement st(*Main, QStringLiteral("INSERT INTO fields(name, type) VALUES ('ruid', 'text')"));
      st.Run();
    }
    std::vector<int> texts;
    for (std::size_t f = 0; f < Fields().size(); ++f)
      if (Fields()[f].Type == TFieldType::Text && !Fields()[f].System) texts.push_back(int(f));
    // SelectList puts id in column 0, so texts[i] is read from column i + 1.
    TSqlStatement read(*Main, QStringLiteral("SELECT %1 FROM records").arg(SelectList(texts)));
    QString sets = QStringLiteral("ruid = ?");
    for (int f : texts) sets += QStringLiteral(", %1 = ?").arg(SqlName(Fields()[std::size_t(f)].Name));
    // With two text fields the parameters are ruid 1, the texts 2 and 3, and id 4.
    TSqlStatement write(*Main, QStringLiteral("UPDATE records SET %1 WHERE id = ?").arg(sets));
    while (read.Step()) {
      const std::int32_t id = std::int32_t(read.Int(0));
      write.Reset();
      write.Bind(1, ChainIdAsString({Id, id}));
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const int col = int(i) + 1;
        QVariant v;
        // A blob holds windows-1251 bytes and is decoded. A cell stored as text is taken as it is,
        // and a null leaves v empty.
        if (read.ColumnType(col) == SQLITE_BLOB) {
          QStringDecoder decode("windows-1251");
          v = QString(decode(read.Bytes(col)));
        } else if (!read.IsNull(col)) {
          v = read.Text(col);
        }
        // Bound without Store, which would encode the text to windows-1251 again while
        // FormatVersion is still 2.
        write.Bind(int(i) + 2, v);
      }
      write.Bind(int(texts.size()) + 2, id);
      write.Run();
    }
    TSqlStatement(*Main, QStringLiteral("UPDATE meta SET value = 3 WHERE key = 'version'")).Run();
    EndBatch(true);
  } catch (...) {
    EndBatch(false);
    throw;
  }
  FormatVersion = 3;
  std::vector<TFieldDef> fields = Fields();
  // Added last, where reading the fields rows in id order puts it too, so the indices of the other
  // fields stay the same.
  fields.push_back({QStringLiteral("ruid"), TFieldType::Text, {}, true});
  SetFields(std::move(fields));
  Invalidate();
}
