// The current record: the detail panel, the counts, the record as text and note, the clipboard and
// the sale mark.
#include "UBasePageFrame.h"

#include "utils/UHabitText.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/URecordXml.h"
#include "grid/UDataLayerGrid.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

// Gives a null node when there is no current record, content or layer, so callers test IsNull
// first.
TXmlNode TBasePageFrame::GetCurrentRecordNode() {
  TXmlDocument doc;
  const std::optional<int> recId = Grid->GetCurRecId();
  if (!recId || !Grid->GetContent() || !Grid->GetContent()->DataLayer()) return TXmlNode();
  return Record2DOMNode(Grid->GetContent()->DataLayer(), doc, *recId);
}

void TBasePageFrame::GridRecordChanged() {
  WithErrorContext(ClassName() + QStringLiteral(".GridRecordChanged"), [&] {
    const TXmlNode node = GetCurrentRecordNode();
    if (node.IsNull()) return;
    // The map tab is touched only while the grid tab is current. A record without an area reads as
    // 0, which hides the tab.
    if (PageControl->currentWidget() == tsGrid)
      SetMapTabVisible(NodeAsInt(node, QStringLiteral("area"), 0) == 1 && !UseOutsideMap);
    const TXmlNode node2 = ParamBin2Text(node, {QStringLiteral("cm_fmt"), QStringLiteral("addr")});
    const TXmlDocument detail = TransformWithHelperXML(node2, DetailXsl.Xml());
    // The depot is switched off while its node is replaced and on again afterwards, so it is not
    // active during the swap.
    DetailDepot->SetActive(false);
    DetailDepot->SetNode(detail);
    DetailDepot->SetActive(true);
    const bool ipoteka = Grid->GetContent()->RecordCount() > 0 && !HideIpoteka && IpotekaLinkAllowed();
    LabelIpotekaPageLink->setVisible(ipoteka);
    if (ipoteka)
      LabelIpotekaPageLink->SetCaption(
          QStringLiteral("Ипотечные программы: <link>%1</link>")
              .arg(NodeAsStr(node, QStringLiteral("ipoteka_pagelink_fmt"), QString())));
  });
}

// Unlike GridRecordChanged, which builds the detail view, this updates just the counts and the
// memo. The grid must have content.
void TBasePageFrame::GridRecordChangedImmediate() {
  WithErrorContext(ClassName() + QStringLiteral(".GridRecordChangedImmediate"), [&] {
    VYM_ASSERT(GridHasContent());
    TDataLayerWrap* content = Grid->GetContent();
    const int count = ShowRecordCounts();
    UpdateMemoEnabled();
    if (count > 0 && HasUserMemo()) {
      // The pending memo is written before the new record's text replaces it in the editor; in the
      // other order the user's last typing would be lost.
      FlushUserMemo();
      QString memo;
      if (const std::optional<int> recId = Grid->GetCurRecId())
        memo = content->GetFieldValue(*recId, QStringLiteral("user_memo")).value_or(QVariant()).toString();
      // The placeholder is kept out of an editor that has the focus, where it would mix with
      // typing, and out of a read-only one.
      if (memo.isEmpty() && !mmUserMemo->hasFocus() && !mmUserMemo->isReadOnly()) memo = MemoPlaceholder();
      SetUserMemoText(memo);
    }
  });
}

// A missing or closed layer counts as zero records, and the index with its caption is then hidden.
// The count is returned so that the caller need not ask the layer again.
int TBasePageFrame::ShowRecordCounts() {
  TDataLayerWrap* content = Grid->GetContent();
  const bool open = content && content->GetActive();
  const int count = open ? content->RecordCount() : 0;
  lbRecCount->setText(QString::number(count));
  lbRecIndex->setText(QString::number(Grid->GetRecordIndex()));
  lbRecIndex->setVisible(count > 0);
  lbRecIndexCaption->setVisible(count > 0);
  MarkedCountLabel->setText(QString::number(open ? content->MarkedCount() : 0));
  return count;
}

void TBasePageFrame::RunRecordChangedOnce() {
  // No current record is treated as id 0, so it fails the test along with the empty layer.
  if (DLW->GetActive() && DLW->RecordCount() > 0 && Grid->GetCurRecId().value_or(0) > 0) GridRecordChanged();
}

void TBasePageFrame::GetHabitText(QString& text) {
  const std::optional<int> recId = Grid->GetCurRecId();
  text = recId && DLW->DataLayer() ? RecordHabitText(DLW->DataLayer(), *recId) : QString();
}

// Blank text leaves the panel as it was; text containing select-page-id hides it.
void TBasePageFrame::SetHabitText(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  PanelHabit->setVisible(!text.contains(QStringLiteral("select-page-id")));
  // isHidden tells the panel's own state. isVisible would also be false while the page itself is
  // not shown, and the bevel would then vanish with it.
  BevelHabit->setVisible(!PanelHabit->isHidden());
  if (!PanelHabit->isHidden()) LabelHabitText->SetCaption(text);
}

// A note is produced even without a record, with empty text. Detach hands the reference to the
// caller, who must release it; a null pointer skips the object.
bool TBasePageFrame::GetRecordNote(IUnknown** node) {
  QString text;
  GetHabitText(text);
  TXmlDocument note = TXmlDocument::WithRoot(QStringLiteral("note"));
  note.DocumentElement().AppendElement(QStringLiteral("all-fields-str"), text);
  if (node) *node = MakeDomObject(note).Detach();
  return true;
}

QString TBasePageFrame::GetRecordFieldsText(const QString& separator) {
  const bool developer = VantrelFactory()->DeveloperMode();
  // The photos entry is passed only outside developer mode, the same condition under which
  // GetRecordText strips photo links.
  return Grid->GetAllFieldsStr(separator,
                               {QStringLiteral("phones=Телефоны"), QStringLiteral("cm_fmt=Примечение")},
                               developer ? QStringList() : QStringList{QStringLiteral("photos")});
}

// Section and id, when asked for and present, come before the fields, each followed by the
// separator. With "; " and id 7 the id part reads "Id: 7; ".
void TBasePageFrame::GetRecordText(bool withSection, bool withId, const QString& separator, QString& text) {
  text.clear();
  if (withSection && PageDesc) text += QStringLiteral("Раздел: ") + PageDesc->Section + separator;
  if (withId && DLW->GetFieldIdByName(QStringLiteral("id")))
    if (const std::optional<int> recId = Grid->GetCurRecId())
      if (const std::optional<QVariant> id = DLW->GetFieldValue(*recId, QStringLiteral("id")))
        text += QStringLiteral("Id: ") + id->toString() + separator;
  text += GetRecordFieldsText(separator);
  if (!VantrelFactory()->DeveloperMode()) {
    static const QRegularExpression photoLinks(QStringLiteral(", фото: http://[\\w|\\d|.|\\/|?|=|;]*"));
    text.remove(photoLinks);
  }
}

// Copies the ids of all records in the layer, not only the current one. Each id ends with a line
// break, the last included: 5 and 9 give "5\r\n9\r\n".
void TBasePageFrame::CopyIdToClipboardClick() {
  if (!DLW->GetFieldIdByName(QStringLiteral("id"))) {
    ShowWarning(QStringLiteral("Поле ID в этой базе нет.\r\nДанные не скопированы."),
                QStringLiteral("Внимание"), this);
    return;
  }
  QString text;
  const int count = DLW->RecordCount();
  for (int i = 0; i < count; ++i) {
    const std::optional<QVariant> id = DLW->GetFieldValue(*DLW->RecIdByIdx(i), QStringLiteral("id"));
    VYM_ASSERT(id.has_value());
    text += id->toString() + QStringLiteral("\r\n");
  }
  QApplication::clipboard()->setText(text);
  ShowInfo(QStringLiteral("Обработано записей: ") + QString::number(count), QStringLiteral("Уведомление"),
           this);
}

void TBasePageFrame::EditLocalRecord(const QVariant& id) {
  // The layer's records are those of its last refresh; another page, or this one, may have added
  // the advert's record since, and a second record under one id would be refused.
  dlwLocalEdit->Refresh();
  const std::optional<int> local = dlwLocalEdit->GetRecIdByKey(QStringLiteral("id"), id);
  // The value -2 is passed when no local record has this id. The id is written in either case, so
  // a new record gets its key. The record is left in editing; the caller sets its fields and
  // posts.
  dlwLocalEdit->EditRec(local.value_or(-2));
  dlwLocalEdit->SetFieldValue(QStringLiteral("id"), id);
}

// The mark is the combo box's index, not an argument: 2 is stored for the third item. Without an
// integer id or an active local layer nothing is written.
void TBasePageFrame::SetSaleMark(int recId, int) {
  const std::optional<QVariant> idValue = DLW->GetFieldValue(recId, QStringLiteral("id"), vkInteger);
  if (!idValue || !dlwLocalEdit->GetActive()) return;
  EditLocalRecord(idValue->toInt());
  dlwLocalEdit->SetFieldValue(QStringLiteral("sale_mark"), cbSaleMark->currentIndex());
  dlwLocalEdit->PostChanges();
  // The mark goes to the local layer, not to DLW, so the grid is asked to repaint here.
  Grid->viewport()->update();
}
