// The result grid as a page shows it: views and their menus, the default sort, marks, cell painting,
// hints, links, focus and record positions, and the balloon notes about paid adverts.
#include "UBasePageFrame.h"

#include "VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UHtmlPopup.h"

#include "VymFrameLib/VymComponents.h"
#include "VymFrameLib/VymMessages.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTabWidget>
#include "ui/UCaptions.h"
#include "ui/UGuard.h"
#include "ui/UWaitCursor.h"

namespace {
// Turns stored view definitions into the XML that the grid takes for its columns, and answers the
// grid's questions about each cell: colours, text, hint, cursor and click. Grid row 0 is the
// header, so record indexes in the data layer are the row less one. A view change goes through
// SelectView, which keeps ViewIndex, the stored index and both menus in step. SettingSort is
// raised while code sets the order, so that only a user's sort is reported to the host. The paid
// notes share PaidNoteState and PaidNoteSticky between ShowPaidNote, the popup's timer and
// HidePaidNote.
const QString kDefaultSort =
    QStringLiteral("<sort><cmp class=\"DL.IntCmp\" field=\"is_spec_tariff\" order=\"desc\"/></sort>");
// Looked up by offer status less one, so the length must match the 1 to 5 check in
// GridGetCellHint.
const QStringList kOfferStatusHints = {QStringLiteral("верно"), QStringLiteral("неверно"),
                                       QStringLiteral("не дозвонились"), QStringLiteral("продан/сдан"),
                                       QStringLiteral("продан/сдан")};
const QColor kLinkColor(0, 0, 255);
const QColor kPaidColor(0xD1, 0xFD, 0xD6);  // 14089937 as red, green, blue
const QColor kGrayText(128, 128, 128);

// Covers the angle brackets, the ampersand and the double quote, but not the apostrophe:
// attributes built from the result must be put in double quotes.
QString Escaped(const QString& value) {
  return value.toHtmlEscaped();
}
}  // namespace

TDataLayerGrid* TBasePageFrame::CreateGrid(QWidget* parent) {
  auto* grid = new TDataLayerGrid(parent);
  grid->setObjectName(QStringLiteral("Grid"));
  // With this policy Qt only emits customContextMenuRequested, so a menu appears only if something
  // handles that signal.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  return grid;
}

QWidget* TBasePageFrame::GridWidget() const {
  return Grid;
}

bool TBasePageFrame::GridHasContent() const {
  return Grid->GetContent() != nullptr;
}

int TBasePageFrame::GridHeaderHeight() const {
  return Grid->horizontalHeader()->height();
}

// ---- views

void TBasePageFrame::BuildViewMenus() {
  FillViewMenu(miViews, true);
  FillViewMenu(ViewMainMenuItem, true);
}

// Rebuilds the menu from nothing, so it can be called again whenever the views change. With no
// views the whole menu is hidden, the setup command included.
void TBasePageFrame::FillViewMenu(QMenu* item, bool withSetup) {
  item->clear();
  const std::vector<TViewItem> views = ListViews(ViewsNode, QStringLiteral("."), QStringLiteral("0"));
  item->menuAction()->setVisible(!views.empty());
  if (views.empty()) return;
  auto* group = new QActionGroup(item);
  for (const TViewItem& view : views) {
    QAction* action = item->addAction(CaptionFromText(view.Name));
    action->setCheckable(true);
    // The view's index travels in the action's data: ViewMenuClick reads it back, and SelectView
    // compares it to move the check mark.
    action->setData(view.Index);
    action->setChecked(view.Index == ViewIndex);
    group->addAction(action);
    connect(action, &QAction::triggered, this, Guarded([this, action] { ViewMenuClick(action); }));
  }
  if (withSetup) {
    item->addSeparator();
    QAction* setup = item->addAction(QStringLiteral("Настроить вид"));
    // This entry is not checkable and carries -1, so SelectView passes it by when it updates the
    // check marks, and would ignore its index.
    setup->setData(-1);
    connect(setup, &QAction::triggered, this, Guarded([this] { ViewSetup(); }));
  }
}

void TBasePageFrame::ViewMenuClick(QAction* sender) {
  SelectView(sender->data().toInt(), true);
  ReportPageState();
}

// Does nothing for -1 or for the view already shown. To force a redraw of the same view, set
// ViewIndex to -1 first, as ViewSetup does. The store flag decides whether the choice is also
// written to the settings.
void TBasePageFrame::SelectView(int index, bool store) {
  if (index == -1 || index == ViewIndex) return;
  // The index names the view shown only once that view is found and set.
  Grid->SetViewXML(MakeGridViewXml(ViewByIndex(index, ViewsNode)));
  ViewIndex = index;
  if (store)
    UpdateValueInStorage(XmlDef, QStringLiteral("//views/@view-current-item"), QString::number(index));
  for (QMenu* menu : {miViews, ViewMainMenuItem})
    for (QAction* action : menu->actions())
      if (action->isCheckable()) action->setChecked(action->data().toInt() == index);
}

void TBasePageFrame::ViewSetup() {
  TXmlNode node = MountableNodeOrDie(XmlDef, QStringLiteral("//view-setup-form"));
  // These attributes are the form's input and must be on the node before Init hands it over.
  node.SetAttr(QStringLiteral("is-print-setup"), QStringLiteral("False"));
  node.SetAttr(QStringLiteral("immediate-apply"), QStringLiteral("True"));
  // WMViewSetupChanged reads this attribute back to tell whether a message comes from a form that
  // this page opened.
  SavePtrToAttr<TBasePageFrame>(node, QStringLiteral("parent-form"), this);
  bool ok = false;
  {
    // The inner block releases the form's pointers before the stored view is put back below.
    TComPtr<IUnknown> object;
    OleCheck(CoCreateInstance(CLSID_ViewSetupForm, IUnknown::IID, object.PutVoid()));
    if (const TComPtr<IXMLDefinable> definable = object.As<IXMLDefinable>())
      OleCheck(definable->Init(MakeDomObject(node).Get()));
    const TComPtr<IViewSetupForm> form = object.As<IViewSetupForm>();
    VYM_ASSERT(form);
    OleCheck(form->SetOwner(this));
    OleCheck(form->SetViewXml(ViewByIndex(CurrentViewIndex(ViewsNode), ViewsNode).Xml()));
    OleCheck(form->ShowModal(&ok));
  }
  if (ok) return;
  // The form may have shown changes it did not store: show the stored view again.
  const int index = CurrentViewIndex(ViewsNode);
  // Without this reset SelectView would return at once: with view 2 shown and stored, the index
  // equals ViewIndex and the edited columns would stay on screen.
  ViewIndex = -1;
  SelectView(index, false);
}

// LParam carries the form and WParam the index of the view it edited. The grid shows the edited
// columns at once; an index of -1 stops there, with menus and stored index untouched.
void TBasePageFrame::WMViewSetupChanged(const TMessage& message) {
  auto* form = reinterpret_cast<IViewSetupForm*>(message.LParam);
  if (!form) return;
  const TXmlNode node = form->SettingsNode();
  // A handle, not an address: a form of a page that is gone, or a made-up text, names nobody.
  if (LoadPtrFromAttr<TBasePageFrame>(node, QStringLiteral("parent-form")) != this) return;
  const QString xml = MakeGridViewXml(NodeOrDie(node, QStringLiteral("view")));
  Grid->SetViewXML(xml);
  const int index = int(message.WParam);
  if (index == -1) return;
  // The menus are rebuilt before the selection, so that SelectView sets its check mark on the new
  // actions.
  BuildViewMenus();
  if (index == ViewIndex) return;
  // Selecting shows the view as stored; the grid keeps showing it as edited.
  SelectView(index, true);
  Grid->SetViewXML(xml);
}

void TBasePageFrame::SetViewIndex(int index) {
  // An index from the host that names no view falls back as the page's own stored one does: to the
  // stored view, or the one for the screen.
  const int count = int(
      ResolveMountedNode(ViewsNode, QStringLiteral("//views")).ChildElements(QStringLiteral("view")).size());
  SelectView(index >= 0 && index < count ? index : CurrentViewIndex(ViewsNode), false);
}

// Builds a small data layer document with one record per shown column. It changes nothing in the
// grid; callers pass the result to SetViewXML.
QString TBasePageFrame::MakeGridViewXml(const TXmlNode& viewNode) {
  const TXmlNode view = BuildGridView(viewNode, ViewsDef);
  TXmlNodeList columns = view.SelectNodes(QStringLiteral("//columns/group/column"));
  // A view that lists no columns of its own shows the fields of the view definitions instead. If
  // those are missing too, the assertion stops the work.
  if (columns.empty()) columns = ViewsDef.SelectNodes(QStringLiteral("//view-def/field"));
  VYM_ASSERT(!columns.empty());
  // Built as text because hosts read it so; every value is escaped, so a caption cannot break it.
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?><data-layer class=\"DL.DataLayer\"><table "
      "class=\"DL.XMLTable\"><fields><field name=\"order\"/><field name=\"fieldname\"/><field "
      "name=\"caption\"/>"
      "<field name=\"grid-caption\"/><field name=\"comment\"/><field name=\"width\"/><field name=\"align\"/>"
      "<field name=\"sortclass\"/><field name=\"sortfield\"/><field name=\"sortcase\"/>"
      "<field name=\"sort-nil-to-null\"/></fields><records>");
  for (size_t i = 0; i < columns.size(); ++i) {
    const TXmlNode& c = columns[i];
    // A missing attribute counts as 0, so a column is left out only when it says 2 or more.
    if (c.Attr(QStringLiteral("useable"), QStringLiteral("0")).toInt() >= 2) continue;
    if (!NodeAsBoolean(c, QStringLiteral("@visible"), true)) continue;
    // Tests for the attribute, not for its text: a grid-caption that is present but empty gives an
    // empty heading and does not fall back to caption.
    const QString caption = c.HasAttr(QStringLiteral("grid-caption")) ? c.Attr(QStringLiteral("grid-caption"))
                                                                      : c.Attr(QStringLiteral("caption"));
    // The order is the position in the full list, so skipped columns leave gaps: of three columns
    // with the second hidden, the records carry 0 and 2. The arg calls fill the places in turn:
    // the index takes %1, the eight strings %2 to %9, the width %10.
    xml += QStringLiteral(
               "<record order=\"%1\" fieldname=\"%2\" caption=\"%3\" comment=\"%4\" sortclass=\"%5\" "
               "sortfield=\"%6\" "
               "sortcase=\"%7\" sort-nil-to-null=\"%8\" align=\"%9\" width=\"%10\"/>")
               .arg(int(i))
               .arg(Escaped(c.Attr(QStringLiteral("name"))), Escaped(caption),
                    Escaped(c.Attr(QStringLiteral("comment"))), Escaped(c.Attr(QStringLiteral("sortclass"))),
                    Escaped(c.Attr(QStringLiteral("sortfield"))), Escaped(c.Attr(QStringLiteral("sortcase"))),
                    Escaped(c.Attr(QStringLiteral("sort-nil-to-null"))),
                    Escaped(c.Attr(QStringLiteral("align"))))
               .arg(Escaped(c.Attr(QStringLiteral("width-grid"))));
  }
  return xml + QStringLiteral("</records></table></data-layer>");
}

// A page without a description has nothing to report and returns quietly; once it has one, a host
// is required.
void TBasePageFrame::ReportPageState() {
  if (!PageDesc) return;
  VYM_ASSERT(Host);
  Host->PageStateChanged(PageDesc);
}

// ---- sort

void TBasePageFrame::SetDefaultSortXml() {
  if (SpecTariffFieldId == 0) return;
  try {
    const TWaitCursor wait;
    TLogJob job(11, QStringLiteral("Cортировка ..."), 100);
    // The guard puts the old value back on leaving the scope, also when an exception passes, so a
    // failed sort cannot leave user sorts unreported.
    const QScopedValueRollback guard(SettingSort, true);
    // The grid's own order is cleared before the data layer gets the default one, which compares
    // is_spec_tariff in descending order: records with 1 come before those with 0.
    Grid->SetSortXml(QString());
    DLW->SetSortXML(kDefaultSort);
    job.Finish(lmtSuccess, QStringLiteral("Cортировка выполнена"));
  } catch (const std::exception& e) {
    LogMsg(lmtError, QStringLiteral("TBasePageFrame.SetDefaultSortXml: ") + ExceptionText(e));
    throw;
  }
}

void TBasePageFrame::GetSortXml(QString& xml) {
  xml = Grid->GetSortXml();
}
void TBasePageFrame::SetSortXml(const QString& xml) {
  const QScopedValueRollback guard(SettingSort, true);
  Grid->SetSortXml(xml);
}

void TBasePageFrame::GridSort() {
  ReportPageState();
}

// Only the user's order goes to the host: one it set itself would come straight back to it.
// Activation runs again on a page that is shown again, so the earlier connection goes first.
void TBasePageFrame::ConnectGridSort() {
  // Without this, a second activation would add a second connection and each user sort would be
  // reported twice.
  disconnect(GridSortConnection);
  GridSortConnection = connect(Grid, &TDataLayerGrid::SortChanged, this, [this] {
    if (!SettingSort) GridSort();
  });
}

// ---- marks

void TBasePageFrame::SetShowOnlyMarked(bool value) {
  // A memo still waiting for its timer is saved while the list is whole, before the change of rows
  // can move the current record.
  if (UserMemoSaveTimer->isActive()) FlushUserMemo();
  // Before the first search there is no list to narrow: the command stays off.
  if (!GridHasContent() || !Grid->GetContent()->GetActive()) {
    ActionToggleShowOnlyMarked->setChecked(false);
    return;
  }
  // Must be read before the filter goes on: with 500 records of which 3 are marked, a later count
  // could give 3.
  if (value) UnfilteredCount = Grid->GetContent()->RecordCount();
  Grid->SetShowOnlyMarked(value);
}

// ---- cells

bool TBasePageFrame::IsPhotoField(int col) const {
  return col >= 0 && Grid->LayoutColFieldName(col).compare(QLatin1String("photos"), Qt::CaseInsensitive) == 0;
}

// The two empty answers differ. No value means that this is not a photo cell; an empty string
// means a photo cell without photos. GridDrawCellText relies on this to write a text of its own in
// the second case.
std::optional<QString> TBasePageFrame::IsPhotoFieldAndGetContent(int col, int row) const {
  if (row < 0 || !IsPhotoField(col)) return std::nullopt;
  const QString text = Grid->LayoutCellData(col, row);
  // The cell text "пусто" stands for no photos and is turned into an empty string, which is what
  // HasPhotoContent tests.
  return text == QStringLiteral("пусто") ? QString() : text;
}

bool TBasePageFrame::HasPhotoContent(const QString& content, int) {
  return !content.isEmpty();
}

bool TBasePageFrame::IsOfferStatusField(int col) const {
  return col >= 0 && Grid->LayoutColFieldName(col) == QLatin1String("offer_status_id");
}

std::optional<int> TBasePageFrame::IsOfferStatusFieldAndGetContent(int col, int row) const {
  if (row < 1 || !IsOfferStatusField(col)) return std::nullopt;
  bool ok = false;
  const int status = Grid->LayoutCellData(col, row).toInt(&ok);
  // Text that is not a number becomes 0, which lies outside 1 to 5 and so gets no hint.
  return ok ? status : 0;
}

// Gives no value when the field is not in the data (id 0) or the record has none.
// IsSpecTariff1FromDLW can compare directly with 1, since an empty optional never equals it.
std::optional<int> TBasePageFrame::GetSpecTariff(int recId) const {
  if (SpecTariffFieldId == 0) return std::nullopt;
  const std::optional<QVariant> value = DLW->GetFieldValue(recId, SpecTariffFieldId, vkInteger);
  if (!value) return std::nullopt;
  return value->toInt();
}

bool TBasePageFrame::IsSpecTariff1FromDLW(int recId) const {
  return GetSpecTariff(recId) == 1;
}

// Goes from grid row to record id through the grid's content: row 1 asks for index 0. Without
// content, or past its end, the answer is false.
bool TBasePageFrame::IsSpecTariff1FromGrid(int row) const {
  const std::optional<int> recId =
      Grid->GetContent() ? Grid->GetContent()->RecIdByIdx(row - 1) : std::nullopt;
  return recId && IsSpecTariff1FromDLW(*recId);
}

bool TBasePageFrame::IsPriceNotPrecise(int col, int row) {
  if (row < 0) return false;
  // Each formatted column is paired with the field it is made from, and the suffix is added to the
  // latter: for prc_fmt_usd the field looked up is prc_usd followed by NotPreciseSuffix.
  static const std::pair<const char*, const char*> pairs[] = {
      {"prc_fmt_usd", "prc_usd"}, {"prc_fmt_rur", "prc_rur"}, {"prc_fmt_eur", "prc_eur"}};
  const QString shown = Grid->LayoutColFieldName(col);
  for (const auto& [column, data] : pairs) {
    if (shown.compare(QLatin1String(column), Qt::CaseInsensitive) != 0) continue;
    const std::optional<int> field = DLW->GetFieldIdByName(QLatin1String(data) + NotPreciseSuffix);
    if (!field) return false;
    const std::optional<int> recId = DLW->RecIdByIdx(row - 1);
    if (!recId) return false;
    const std::optional<QVariant> value = DLW->GetFieldValue(*recId, *field, vkString);
    return !value || value->toString().isEmpty();
  }
  return false;
}

// The comment of a column in the view doubles as the text of its links, so editing a view can
// change what photo cells say.
QString TBasePageFrame::ColumnLinkText(int col) const {
  for (const TGridColumn& column : Grid->Columns())
    if (column.FieldName.compare(Grid->LayoutColFieldName(col), Qt::CaseInsensitive) == 0)
      return column.Comment;
  return QString();
}

// An empty result means that the cell is no link; painting and cursor both depend on that. For a
// photo cell the result is only the words to show, not an address.
QString TBasePageFrame::GetCellLink(int col, int row) {
  if (DLW->RecordCount() == 0 || col == -1 || row <= 0) return QString();
  if (const std::optional<QString> photo = IsPhotoFieldAndGetContent(col, row);
      photo && HasPhotoContent(*photo, row)) {
    const QString link = ColumnLinkText(col);
    return link.isEmpty() ? QStringLiteral("фото") : link;
  }
  if (Grid->LayoutColFieldName(col) == QLatin1String("ipoteka_pagelink_fmt") &&
      !Grid->LayoutCellData(col, row).trimmed().isEmpty())
    return GetIpotekaPageUrl();
  return QString();
}

// Later steps override earlier ones, so their order matters: link colours first, then the paid
// colour, then one of photo, grey sale mark or imprecise price. Header, column 0 and an empty list
// keep the grid's own look.
void TBasePageFrame::GridDrawCellText(int col, int row, TCellPaint& paint) {
  if (row <= 0 || col <= 0 || DLW->RecordCount() == 0) return;
  const bool marked = Grid->IsRowMarked(row);
  const bool selected = paint.Selected;
  if (!GetCellLink(col, row).isEmpty()) {
    paint.Underline = true;
    if (!selected) paint.Foreground = kLinkColor;
  }
  // A selected row already uses its background for the highlight, so there the paid colour goes to
  // the text instead.
  if (IsSpecTariff1FromGrid(row)) (selected ? paint.Foreground : paint.Background) = kPaidColor;
  if (const std::optional<QString> photo = IsPhotoFieldAndGetContent(col, row)) {
    if (HasPhotoContent(*photo, row)) {
      const QString link = ColumnLinkText(col);
      paint.Text = link.isEmpty() ? QStringLiteral("фото") : link;
      paint.Underline = true;
      if (!selected && !marked) paint.Foreground = kLinkColor;
    } else {
      paint.Text = QStringLiteral("нет");
      if (!selected && !marked) paint.Foreground = kGrayText;
    }
  } else if (IsGraySaleMark(row - 1) && !marked) {
    // Replaces any link or paid colour set above for the text. A marked row never gets here, nor
    // does a photo cell.
    paint.Foreground = palette().color(QPalette::Button);
    if (selected) paint.Background = palette().color(QPalette::Inactive, QPalette::Highlight);
  } else if (IsPriceNotPrecise(col, row) && !selected) {
    paint.Foreground = kGrayText;
  }
}

QString TBasePageFrame::GridGetCellHint(int col, int row) {
  if (row != 0) {
    if (const std::optional<QString> photo = IsPhotoFieldAndGetContent(col, row)) {
      if (HasPhotoContent(*photo, row)) return QString();
      // Compares the column's link text, not its field name: a photo column with another comment
      // gives no hint when it is empty.
      return ColumnLinkText(col).compare(QStringLiteral("Фото"), Qt::CaseInsensitive) == 0
                 ? QStringLiteral("нет фото")
                 : QString();
    }
    if (const std::optional<int> status = IsOfferStatusFieldAndGetContent(col, row);
        status && *status >= 1 && *status <= 5)
      return kOfferStatusHints[*status - 1];
  }
  // The corner cell's hint follows the marks: with at least one record marked it offers to clear
  // them, with none to mark all.
  if (col == 0 && row == 0 && DLW->GetActive())
    return DLW->MarkedCount() > 0 ? QStringLiteral("Снять все метки") : QStringLiteral("Отметить все");
  return QString();
}

std::optional<QCursor> TBasePageFrame::GridSetCursor(int col, int row) {
  if (!GetCellLink(col, row).isEmpty()) return QCursor(Qt::PointingHandCursor);
  return std::nullopt;
}

void TBasePageFrame::GridMouseUp(int col, int row, Qt::MouseButton button) {
  if (button != Qt::LeftButton || ShowingPhotos) return;
  // Photo cells are handled before links, because GetCellLink gives their caption, such as "фото",
  // which OpenLink could not use as an address.
  if (const std::optional<QString> photo = IsPhotoFieldAndGetContent(col, row);
      photo && HasPhotoContent(*photo, row)) {
    ShowPhoto(*photo, QString());
    return;
  }
  const QString url = GetCellLink(col, row);
  if (!url.isEmpty()) OpenLink(url);
}

// ---- focus and position

void TBasePageFrame::SetFocusOnGrid() {
  if (!IsActivated()) LogMsg(lmtWarning, ClassName() + QStringLiteral(".SetFocusOnGrid: Activated = False"));
  PostMessage(this, WM_FOCUSCONTENT);
}

void TBasePageFrame::WMFocusContent() {
  // Checked when the message arrives, as the user may have changed tabs since it was posted.
  if (PageControl->currentWidget() != tsGrid || PanelTabGrid->isHidden()) return;
  Grid->setFocus();
  Grid->viewport()->update();
}

int TBasePageFrame::GetRecordIndex() {
  return Grid->GetRecordIndex();
}

// An index past the end is ignored: with 10 records 9 is accepted and 10 is not. Errors are logged
// and go no further, so the caller cannot tell that the position stayed.
void TBasePageFrame::SetRecordIndex(int index) {
  try {
    if (Grid->GetContent() && index < Grid->GetContent()->RecordCount()) Grid->SetRecordIndex(index);
  } catch (const std::exception& e) {
    LogMsg(lmtError, QStringLiteral("TVymMainForm.SetRecordIndex: ") + ExceptionText(e));
  }
}

// ---- paid-advert notes

void TBasePageFrame::CreatePopup() {
  Popup = new THtmlPopup(this);
  Popup->OnTimer = [this] { PaidNoteTimer(); };
}

// Kind 1 shows the first note and holds it open, kind 2 lets go of it, kind 3 shows the second
// note or hides it if it is already up. Needs CreatePopup to have run.
void TBasePageFrame::ShowPaidNote(std::uint8_t kind, int x, const QString& folder) {
  QString file;
  int height = 0;
  const QString dir = folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
  switch (kind) {
    case 1:
      file = dir + QStringLiteral("PaidNote1.html");
      height = 410;
      PaidNoteState = 1;
      PaidNoteSticky = true;
      Popup->RestartTimer();
      break;
    case 2:
      // Hides nothing itself: the next timer tick closes the note unless the pointer is over it.
      PaidNoteSticky = false;
      return;
    case 3:
      if (PaidNoteState == 2 && Popup->IsVisible()) {
        HidePaidNote();
        return;
      }
      file = dir + QStringLiteral("PaidNote2.html");
      height = 50;
      PaidNoteState = 2;
      Popup->Hide();
      Popup->RestartTimer();
      break;
    default:
      return;
  }
  if (Popup->IsVisible()) return;
  // An x of 0 stands for no position given and uses 390; an x of 100 puts the note at 130.
  const int left = x == 0 ? 390 : x + 30;
  const int top = PageControl->geometry().top();
  if (kind == 3 && SpecTariffFieldId != 0) {
    // Lets waiting events, such as repainting where the old note was, run before the sort holds
    // the thread. Handlers may therefore run in the middle of this method.
    QCoreApplication::processEvents();
    SetDefaultSortXml();
  }
  Popup->Show(left, top, 450, height, file, 2000);
}

// The first note is given another period while it is held or the pointer is over it. The second,
// state 2, closes at its first tick wherever the pointer is.
void TBasePageFrame::PaidNoteTimer() {
  if ((Popup->ContainsScreenPoint(QCursor::pos()) || PaidNoteSticky) && PaidNoteState != 2)
    Popup->RestartTimer();
  else
    HidePaidNote();
}

void TBasePageFrame::HidePaidNote() {
  // Returning early when nothing is visible also keeps the focus from being taken to the grid
  // without cause.
  if (!Popup || !Popup->IsVisible()) return;
  Popup->Hide();
  PaidNoteState = 0;
  Grid->setFocus();
  Grid->viewport()->update();
}
