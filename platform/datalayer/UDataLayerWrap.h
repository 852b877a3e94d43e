#pragma once
// One layer of a page. It is given a definition, opened and closed; while open it is registered
// under its owner's name, a point and its own name, so that other layers can be based on it.
// Changes of records, order or marks are announced by Changed, on the thread that made them.

#include "IDataLayer.h"

#include <QObject>
#include <QPointer>

class TDataLayerWrap : public QObject {
  Q_OBJECT
 public:
  explicit TDataLayerWrap(QObject* owner = nullptr, const QString& name = QString());
  ~TDataLayerWrap() override;

  void SetInitNode(const TXmlNode& definition);  // closes an open layer
  void SetInitXml(const QString& definitionXml);
  TXmlNode InitNode() const { return Definition; }
  void SetActive(bool active);
  bool GetActive() const { return bool(Layer); }
  // Owner's object name + "." + own name, or the own name alone when the owner has none.
  QString RegisteredName() const;
  IDataLayer* DataLayer() const { return Layer.Get(); }
  TComPtr<IDataLayer> LayerPtr() const { return Layer; }
  IDataLayerInside* Inside() const;

  // Fields
  std::optional<int> GetFieldIdByName(const QString& name) const;
  int FieldIdByName(const QString& name) const;  // raises when missing
  // Records
  int RecordCount() const;
  std::optional<int> RecIdByIdx(int index) const;
  std::optional<int> IndexOfRecId(int recId) const;
  std::optional<QVariant> GetFieldValue(int recId, int fieldId, int kind = vkString) const;
  std::optional<QVariant> GetFieldValue(int recId, const QString& field, int kind = vkString) const;
  std::optional<int> GetRecIdByKey(const QString& field, const QVariant& key) const;
  // Filter and sort
  QString GetLimXML() const;
  void SetLimXML(const QString& lim) { SetLimXmlEx(lim, lfNotify); }
  void SetLimXmlEx(const QString& lim, int flags);
  QString GetSortXML() const;
  void SetSortXML(const QString& sort);
  void Refresh();
  void RefreshSort();
  // Edits
  void EditRec(int recId);
  void EditRecAsRead(int recId, std::optional<std::int32_t> asRead);
  std::optional<std::int32_t> RereadRecord(int recId);
  void SetFieldValue(int fieldId, const QVariant& value);
  void SetFieldValue(const QString& field, const QVariant& value);
  int PostChanges();
  void CancelChanges();
  void DisableControls();
  void EnableControls(bool commit = true);
  // Marks
  bool IsMarked(int recId) const;
  void ToggleMark(int recId);
  void SetMarked(int recId, bool marked);
  int MarkedCount() const;
  void MarkAll();
  void ClearAllMarks();
  void InverseMarks();
  TXmlDocument GetAllMarks() const;
  void SetAllMarks(const QString& marksXml);
  bool GetShowOnlyMarked() const;
  void SetShowOnlyMarked(bool value);

 Q_SIGNALS:
  void Changed();
  void ActiveChanged(bool active);

 private:
  IDataLayer& Open() const;  // raises when closed
  QPointer<QObject> Owner;
  QString Name;
  TXmlNode Definition;
  TComPtr<IDataLayer> Layer;
  QString Registered;
};

// The name under which another layer can be based on this wrapper's layer.
QString GetRegisteredName(const TDataLayerWrap& wrap);

// Controls stay disabled, and posts form one transaction, while it lives; leaving by an exception
// rolls the posts back.
class TDisabledControls {
 public:
  explicit TDisabledControls(TDataLayerWrap& wrap);
  ~TDisabledControls();
  TDisabledControls(const TDisabledControls&) = delete;
  TDisabledControls& operator=(const TDisabledControls&) = delete;
  void Commit();

 private:
  TDataLayerWrap& Wrap;
  bool Done = false;
};
