// The grid's marks carried from one page of the class to the next, and the red rows of adverts whose
// data are incomplete.
#include "UBasePageEdFrame.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

namespace {
// The limit is inclusive: 1000 marks are kept, and with 1001 none are.
constexpr int kMaxKeptMarks = 1000;
const QString kMain = QStringLiteral("Main");
}  // namespace

// Replaces the marks held in MarksDoc with the grid's present ones. The old element is removed
// before the count is tested, so an empty or too large selection leaves no marks behind instead of
// outdated ones.
void TBasePageEdFrame::SaveMarks() {
  WithErrorContext(ClassName() + QStringLiteral(".SaveMarks"), [&] {
    if (!DLW->GetActive()) return;
    const TXmlDocument answer = DLW->GetAllMarks();
    VYM_ASSERT(!answer.IsNull());
    TXmlNode main = MarksDoc.AsNode().SelectSingleNode(QStringLiteral("/marks/%1").arg(kMain));
    if (const TXmlNode old =
            MarksDoc.AsNode().SelectSingleNode(QStringLiteral("/marks/%1/marked").arg(kMain)))
      main.RemoveChild(old);
    const std::vector<TXmlNode> ruids = answer.AsNode().SelectNodes(QStringLiteral("/marked/ruid"));
    if (!ruids.empty() && int(ruids.size()) <= kMaxKeptMarks) main.AppendChild(answer.DocumentElement());
  });
}

// Puts the held marks back on the grid. With no document or no stored element the grid's marks are
// left as they are.
void TBasePageEdFrame::ApplyMarks() {
  WithErrorContext(ClassName() + QStringLiteral(".ApplyMarks"), [&] {
    if (MarksDoc.IsNull()) return;
    if (const TXmlNode marked =
            MarksDoc.AsNode().SelectSingleNode(QStringLiteral("/marks/%1/marked").arg(kMain)))
      DLW->SetAllMarks(marked.Xml());
  });
}

// Looks up the marks under a name built from the class name, so pages of one class share them and
// other classes do not see them. Without a PageDesc the marks are restored; only a PageDesc with
// RestoreMarks off prevents it.
void TBasePageEdFrame::RestoreMark() {
  WithErrorContext(ClassName() + QStringLiteral(".RestoreMark"), [&] {
    if (PageDesc && !PageDesc->RestoreMarks) return;
    const TComPtr<IUnknown> saved = VantrelFactory()->FindObject(ClassName() + QStringLiteral("_SavedMarks"));
    if (!saved) return;
    const auto doc = ComQuery<IXMLDOMDocument>(saved.Get());
    if (!doc) return;
    // A copy: the stored document stays as the last page left it.
    MarksDoc = TXmlDocument::Parse(doc->Document().Xml());
    ApplyMarks();
  });
}

void TBasePageEdFrame::InitFieldIds() {
  InitCheckFieldId();
}

// Looks up once the field ids that CheckFieldsValues reads for each row. Until this has run, that
// check finds AreaIdFieldId at 0 and highlights nothing.
void TBasePageEdFrame::InitCheckFieldId() {
  WithErrorContext(ClassName() + QStringLiteral(".InitCheckFieldId"), [&] {
    AreaIdFieldId = DLW->FieldIdByName(QStringLiteral("area_id"));
    AptpIdFieldId = DLW->FieldIdByName(QStringLiteral("aptp_id"));
    BldhtFieldId = DLW->FieldIdByName(QStringLiteral("bldht"));
    BldflrFieldId = DLW->FieldIdByName(QStringLiteral("bldflr"));
    RgnIdFieldId = DLW->FieldIdByName(QStringLiteral("rgn_id"));
    SqtlFieldId = DLW->FieldIdByName(QStringLiteral("sqtl"));
    SqlfFieldId = DLW->FieldIdByName(QStringLiteral("sqlf"));
    TlrmqtFieldId = DLW->FieldIdByName(QStringLiteral("tlrmqt"));
    SlrmqtFieldId = DLW->FieldIdByName(QStringLiteral("slrmqt"));
    PhonesFieldId = DLW->FieldIdByName(QStringLiteral("phones"));
    // This field is optional: 0 records that the layer lacks it, and rgn_id alone then decides
    // whether the location is filled in.
    GeoPlaceIdFieldId = DLW->GetFieldIdByName(QStringLiteral("geo_place_id")).value_or(0);
    InitPrcFieldId();
  });
}

void TBasePageEdFrame::InitPrcFieldId() {
  PrcFieldId = DLW->FieldIdByName(QStringLiteral("prc"));
}

// A missing, zero or negative price counts as no price.
bool TBasePageEdFrame::HasPrice(int recId) {
  const std::optional<QVariant> prc = DLW->GetFieldValue(recId, PrcFieldId, vkDouble);
  return prc && prc->toDouble() > 0;
}

// Returns true when the record is incomplete. A record without a value for area_id or aptp_id is
// not judged and gives false.
bool TBasePageEdFrame::CheckFieldsValues(int recId) {
  return WithErrorContext(ClassName() + QStringLiteral(".CheckFieldsValues"), [&] {
    // A page that never looked its fields up highlights nothing.
    if (AreaIdFieldId == 0 || AptpIdFieldId == 0) return false;
    const auto value = [&](int field) { return DLW->GetFieldValue(recId, field, vkInteger); };
    // Areas are stored with a fraction: their whole part counts.
    const auto positive = [&](int field) {
      const std::optional<QVariant> v = DLW->GetFieldValue(recId, field, vkDouble);
      return v && int(v->toDouble()) > 0;
    };
    const std::optional<QVariant> aptp = value(AptpIdFieldId);
    if (!value(AreaIdFieldId) || !aptp) return false;
    const std::optional<QVariant> phones = DLW->GetFieldValue(recId, PhonesFieldId);
    // The two positive tests come first, so the comparison runs only on filled values. A bldht of
    // 9 with a bldflr of 12 is incomplete; 9 with 9 passes.
    if (!positive(BldhtFieldId) || !positive(BldflrFieldId) ||
        value(BldhtFieldId)->toInt() < value(BldflrFieldId)->toInt() ||
        (!positive(RgnIdFieldId) && (GeoPlaceIdFieldId == 0 || !positive(GeoPlaceIdFieldId))) ||
        !HasPrice(recId) || !phones || phones->toString().isEmpty())
      return true;
    // Kinds 1 and 2 each need their own pair of fields as well; for other values the common checks
    // are enough.
    switch (aptp->toInt()) {
      case 1:
        return !(positive(SqtlFieldId) && positive(TlrmqtFieldId));
      case 2:
        return !(positive(SqlfFieldId) && positive(SlrmqtFieldId));
      default:
        return false;
    }
  });
}

// Row 0 and column 0 are skipped, and grid row 1 is record index 0. The background is set before
// the base class is called, so that it receives the changed paint. The check runs for each cell
// drawn, so its cost counts on every repaint.
void TBasePageEdFrame::GridDrawCellText(int col, int row, TCellPaint& paint) {
  if (row > 0 && col > 0 && DLW->GetActive() && DLW->RecordCount() > 0) {
    if (const std::optional<int> recId = DLW->RecIdByIdx(row - 1); recId && CheckFieldsValues(*recId))
      paint.Background = QColor::fromRgb(paint.Selected ? kIncompleteSelected : kIncomplete);
  }
  TBasePageFrame::GridDrawCellText(col, row, paint);
}
