/*
 * Keeps one layer open for a page object: activation builds the layer from the stored definition
 * and enters it in the process-wide registry, deactivation takes it out again and drops the
 * reference. The other methods mostly forward to that layer. Those that change the filter, the
 * order, the marks or posted records emit Changed after the forwarded call returns, so a call that
 * raises sends no signal. On a closed layer many queries answer with an empty value, while
 * whatever goes through Open raises. A small guard class brackets a group of edits between
 * disabling and enabling the controls.
 */
#include "UDataLayerWrap.h"

#include "UDataLayerFactory.h"
#include "utils/UVymError.h"

TDataLayerWrap::TDataLayerWrap(QObject* owner, const QString& name)
    : QObject(owner), Owner(owner), Name(name) {
  setObjectName(name);
}

// An exception leaving a destructor would end the process, so errors from closing are dropped
// here.
TDataLayerWrap::~TDataLayerWrap() {
  try {
    SetActive(false);
  } catch (...) {
  }
}

void TDataLayerWrap::SetInitNode(const TXmlNode& definition) {
  // SetActive(true) returns early on an open layer, so without closing first the old layer would
  // go on serving under the new definition.
  SetActive(false);
  Definition = definition;
}

void TDataLayerWrap::SetInitXml(const QString& definitionXml) {
  SetInitNode(TXmlDocument::Parse(definitionXml, QStringLiteral("data-layer")).DocumentElement());
}

// Owner "Dic" and name "dlwRgn" give "Dic.dlwRgn". Owner is a QPointer, so after the owner is gone
// the result shrinks to "dlwRgn".
QString TDataLayerWrap::RegisteredName() const {
  const QString owner = Owner ? Owner->objectName() : QString();
  return owner.isEmpty() ? Name : owner + u'.' + Name;
}

void TDataLayerWrap::SetActive(bool active) {
  if (active == GetActive()) return;
  if (active) {
    if (Definition.IsNull())
      throw EVymError(QStringLiteral("%1: слой данных не описан").arg(RegisteredName()));
    // If this raises, Layer is still empty and the wrapper stays closed.
    Layer = CreateDataLayer(Definition);
    // The name is saved because the owner may be renamed or destroyed before closing, and the
    // entry must be looked up under the name it was made with.
    Registered = RegisteredName();
    if (!Registered.isEmpty())
      DataLayerFactory().RegisterLayer(Registered, Layer.Get(),
                                       Layer.As<IDataLayerInside>()->Table()->IsRemote());
  } else {
    if (!Registered.isEmpty()) {
      // Only our own entry: a later wrapper of the same name may have replaced it.
      const auto found =
          DataLayerFactory().IsRegistered(Registered) ? DataLayerFactory().Find(Registered) : std::nullopt;
      if (found && found->Get() == Layer.Get()) DataLayerFactory().Unregister(Registered);
    }
    Registered.clear();
    // Released only now, because the check above compares the registry's entry with this pointer.
    Layer.Reset();
  }
  // Sent after the state has changed, so a slot that asks GetActive gets the new answer.
  Q_EMIT ActiveChanged(active);
  Q_EMIT Changed();
}

IDataLayer& TDataLayerWrap::Open() const {
  if (!Layer) throw EVymError(QStringLiteral("%1: слой данных закрыт").arg(RegisteredName()));
  return *Layer.Get();
}

// Returns a borrowed pointer, or null when closed: the reference added by QueryInterface is given
// back at once. The caller must not release it, nor keep it beyond the life of the layer.
IDataLayerInside* TDataLayerWrap::Inside() const {
  if (!Layer) return nullptr;
  IDataLayerInside* inside = nullptr;
  Layer->QueryInterface(IDataLayerInside::IID, reinterpret_cast<void**>(&inside));
  if (inside) inside->Release();  // the layer holds it
  return inside;
}

std::optional<int> TDataLayerWrap::GetFieldIdByName(const QString& name) const {
  return Layer ? Layer->GetFieldIdByName(name) : std::nullopt;
}
int TDataLayerWrap::FieldIdByName(const QString& name) const {
  return Open().FieldIdByName(name);
}
int TDataLayerWrap::RecordCount() const {
  return Layer ? Layer->RecordCount() : 0;
}
std::optional<int> TDataLayerWrap::RecIdByIdx(int index) const {
  return Layer ? Layer->RecIdByIdx(index) : std::nullopt;
}
std::optional<int> TDataLayerWrap::IndexOfRecId(int recId) const {
  return Layer ? Layer->IndexOfRecId(recId) : std::nullopt;
}
std::optional<QVariant> TDataLayerWrap::GetFieldValue(int recId, int fieldId, int kind) const {
  return Open().GetFieldValue(recId, fieldId, kind);
}
// A closed layer gives nullopt here, because the name lookup fails before Open is reached; the
// overload taking a field id raises instead.
std::optional<QVariant> TDataLayerWrap::GetFieldValue(int recId, const QString& field, int kind) const {
  const auto id = GetFieldIdByName(field);
  if (!id) return std::nullopt;
  return Open().GetFieldValue(recId, *id, kind);
}
std::optional<int> TDataLayerWrap::GetRecIdByKey(const QString& field, const QVariant& key) const {
  IDataLayer& layer = Open();
  return layer.RecIdByKey(layer.FieldIdByName(field), key);
}
QString TDataLayerWrap::GetLimXML() const {
  return Layer ? Layer->GetLimXML() : QString();
}
void TDataLayerWrap::SetLimXmlEx(const QString& lim, int flags) {
  Open().SetLimXmlEx(lim, flags);
  Q_EMIT Changed();
}
QString TDataLayerWrap::GetSortXML() const {
  return Layer ? Layer->GetSortXML() : QString();
}
void TDataLayerWrap::SetSortXML(const QString& sort) {
  Open().SetSortXML(sort);
  Q_EMIT Changed();
}
void TDataLayerWrap::Refresh() {
  Open().Refresh();
  Q_EMIT Changed();
}
void TDataLayerWrap::RefreshSort() {
  Open().RefreshSort();
  Q_EMIT Changed();
}

void TDataLayerWrap::EditRec(int recId) {
  Open().EditRec(recId);
}
void TDataLayerWrap::EditRecAsRead(int recId, std::optional<std::int32_t> asRead) {
  Open().EditRecAsRead(recId, asRead);
}
std::optional<std::int32_t> TDataLayerWrap::RereadRecord(int recId) {
  return Open().RereadRecord(recId);
}
void TDataLayerWrap::SetFieldValue(int fieldId, const QVariant& value) {
  Open().SetFieldValue(fieldId, value);
}
void TDataLayerWrap::SetFieldValue(const QString& field, const QVariant& value) {
  IDataLayer& layer = Open();
  layer.SetFieldValue(layer.FieldIdByName(field), value);
}
// The id is taken before the signal, so slots run when the post is already done.
int TDataLayerWrap::PostChanges() {
  const int id = Open().PostChanges();
  Q_EMIT Changed();
  return id;
}
void TDataLayerWrap::CancelChanges() {
  if (Layer) Layer->CancelChanges();
}
void TDataLayerWrap::DisableControls() {
  Open().DisableControls();
}
// Does nothing on a closed layer, so a guard that outlives the closing of its layer ends quietly.
void TDataLayerWrap::EnableControls(bool commit) {
  if (!Layer) return;
  Layer->EnableControls(commit);
  Q_EMIT Changed();
}

bool TDataLayerWrap::IsMarked(int recId) const {
  return Layer && Layer->IsMarked(recId);
}
// On a closed layer IsMarked answers false and SetMarked then raises.
void TDataLayerWrap::ToggleMark(int recId) {
  SetMarked(recId, !IsMarked(recId));
}
void TDataLayerWrap::SetMarked(int recId, bool marked) {
  Open().SetMarked(recId, marked);
  Q_EMIT Changed();
}
int TDataLayerWrap::MarkedCount() const {
  return Layer ? Layer->MarkedCount() : 0;
}
void TDataLayerWrap::MarkAll() {
  Open().MarkAll();
  Q_EMIT Changed();
}
void TDataLayerWrap::ClearAllMarks() {
  if (!Layer) return;
  Layer->ClearAllMarks();
  Q_EMIT Changed();
}
void TDataLayerWrap::InverseMarks() {
  Open().InverseMarks();
  Q_EMIT Changed();
}
TXmlDocument TDataLayerWrap::GetAllMarks() const {
  return Open().GetAllMarks();
}
void TDataLayerWrap::SetAllMarks(const QString& marksXml) {
  Open().SetAllMarks(marksXml);
  Q_EMIT Changed();
}
bool TDataLayerWrap::GetShowOnlyMarked() const {
  return Layer && Layer->GetShowOnlyMarked();
}
void TDataLayerWrap::SetShowOnlyMarked(bool value) {
  Open().SetShowOnlyMarked(value);
  Q_EMIT Changed();
}

QString GetRegisteredName(const TDataLayerWrap& wrap) {
  return wrap.RegisteredName();
}

// If disabling raises, the object is not constructed and its destructor does not run, so no
// unmatched EnableControls follows.
TDisabledControls::TDisabledControls(TDataLayerWrap& wrap) : Wrap(wrap) {
  Wrap.DisableControls();
}
TDisabledControls::~TDisabledControls() {
  if (!Done) {
    try {
      Wrap.EnableControls(false);
    } catch (...) {
    }
  }
}
void TDisabledControls::Commit() {
  // Set before the commit, so that a commit that raises is not followed by a second
  // EnableControls(false) from the destructor.
  Done = true;
  Wrap.EnableControls(true);
}
