/*
 * Builds the shared part of the advert editor, with phones, agent, photos and memo below a grid
 * filled through AddCombo and AddEdit, and moves a record into these controls and back.
 * LoadSequence makes a params document from the record and transforms it into Depot, with agent
 * and phones in BrokersDepot. SaveSequence runs the checks, transforms both depots back into the
 * record in edit and posts it. RecId and LoadedVersion link the two, so a load must precede a
 * save. Depot messages arriving in WndProc set the changed mark. Failed checks warn the person and
 * return false, which stops the save.
 */
#include "UBaseEditFrame.h"

#include "AdvEd/MskHabitEd/UBrokerSelectForm.h"
#include "AdvEd/Photo/UPhotoSelectionFrame.h"
#include "AdvEd/common/UAdvUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/URecordXml.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "ui/UXMLDepot.h"
#include "utils/UNumUtils.h"
#include "utils/UPhoneUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>

#include <cmath>

namespace {

// A list of the fields grid. It asks for the width of its longest item, filled once the record is
// loaded, so that the dialog makes room for it; it can still be narrowed when the screen is not wide
// enough, and then its drop-down list is as wide as the longest item.
class TListComboBox : public QComboBox {
 public:
  explicit TListComboBox(QWidget* parent) : QComboBox(parent) { setSizeAdjustPolicy(AdjustToContents); }
  QSize minimumSizeHint() const override {
    QSize size = QComboBox::minimumSizeHint();
    // Only the minimum is capped, so a layout may squeeze the box to 120 while its size hint still
    // asks for the full width. A smaller minimum, say 80, stays 80.
    size.setWidth(std::min(size.width(), kNarrowest));
    return size;
  }
  void showPopup() override {
    // The popup is measured below, so the base class has to show it and give it its geometry
    // first.
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // The item texts and what the popup puts around them (frame, scroll bar).
    const int wanted = view()->sizeHintForColumn(0) + popup->width() - view()->viewport()->width();
    // Should the list have no window of its own, widening "the popup" would resize the dialog
    // itself.
    if (popup == this->window() || popup->width() >= wanted) return;
    QRect rect = popup->geometry();
    rect.setWidth(wanted);
    if (const QScreen* screen = popup->screen()) {
      const QRect room = screen->availableGeometry();
      rect.setWidth(std::min(rect.width(), room.width()));
      // A list widened past the right edge slides left. With the edge at 1919, a 300 wide list
      // starting at 1800 is moved so that it ends at 1919.
      if (rect.right() > room.right()) rect.moveRight(room.right());
    }
    popup->setGeometry(rect);
  }

 private:
  static constexpr int kNarrowest = 120;
};

const QString kBrokerIdPath = QStringLiteral("//adapter[@control=\"brokerComboBox\"]/@id");
const QString kPhonesPath = QStringLiteral("//adapter[@control=\"ePhones\"]/@text");
const QString kBrokersPar2Dep = QStringLiteral("EdBrokersPar2Dep.xsl");
const QString kBrokersDep2Par = QStringLiteral("EdBrokersDep2Par.xsl");
// Set by BindIntEdit and BindFloatEdit and read in eventFilter to choose the key filter. An edit
// without the property takes any key.
const char* const kNumericKind = "vymNumericKind";  // "int" or "float" on the bound edits

// Optional blanks, an optional sign, then decimal digits, or "$" and hexadecimal digits.
std::optional<long long> ReadInt(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(?:(\\d+)|\\$([0-9A-Fa-f]+))$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  long long v = m.captured(2).isEmpty() ? m.captured(3).toLongLong(&ok, 16) : m.captured(2).toLongLong(&ok);
  // The limit is tested before the sign is applied, so results lie within plus or minus 2147483647
  // and always fit an int. "$1F" gives 31 and "-5" gives -5, while "3000000000" gives nothing.
  if (!ok || v > std::numeric_limits<int>::max()) return std::nullopt;
  return m.captured(1) == u"-" ? -v : v;
}

TXmlNode NodeOf(const TXmlDocument& doc, const QString& path) {
  return doc.IsNull() ? TXmlNode() : doc.AsNode().SelectSingleNode(path);
}

}  // namespace

TBaseEditFrame::TBaseEditFrame(QWidget* owner, TPageDesc* pageDesc, TDataLayerGrid* grid,
                               IDataLayer* agentsLayer)
    : TVantrelFrame(owner), PageDesc(pageDesc), AgentsLayer(agentsLayer), Grid(grid) {
  // Grid is not checked until GetDataLayer needs it. AgentsLayer may be null: the loading code
  // then skips the default agent and leaves the agent list empty.
  VYM_ASSERT(pageDesc);
  CreateForm();
  Depot = new TXMLDepot(this);
  BrokersDepot = new TXMLDepot(this);
}

TBaseEditFrame::~TBaseEditFrame() {
  // Qt deletes the child controls only after this body has run, so the depots are switched off
  // while the controls still exist.
  Depot->SetActive(false);
  BrokersDepot->SetActive(false);
  ErrorControl = nullptr;
}

void TBaseEditFrame::CreateForm() {
  auto* outer = new QGridLayout(this);
  FieldsLayout = new QGridLayout;
  // The outer grid has three columns: caption, control and "..." button. The fields grid and the
  // tabs span all of them, in rows 0 and 3.
  outer->addLayout(FieldsLayout, 0, 0, 1, 3);

  LabelPhones = new QLabel(QStringLiteral("Теле&фоны для связи"), this);
  auto* phonesCaption = new QHBoxLayout;
  phonesCaption->setSpacing(0);
  phonesCaption->addWidget(LabelPhones);
  phonesCaption->addWidget(RequiredStar(LabelPhones));
  phonesCaption->addStretch();
  ePhones = new QLineEdit(this);
  ePhones->setObjectName(QStringLiteral("ePhones"));
  ePhones->setMaxLength(150);
  LabelPhones->setBuddy(ePhones);
  // Has to follow the creation of ePhones, which it hands on.
  ePhonesKeyPress();
  PhsButton = new QPushButton(QStringLiteral("..."), this);
  PhsButton->setObjectName(QStringLiteral("PhsButton"));
  PhsButton->setToolTip(QStringLiteral("Выбрать агента с его телефонами"));
  connect(PhsButton, &QPushButton::clicked, this, Guarded([this] { PhsButtonClick(); }));
  outer->addLayout(phonesCaption, 1, 0);
  outer->addWidget(ePhones, 1, 1);
  outer->addWidget(PhsButton, 1, 2);

  LabelBroker = new QLabel(QStringLiteral("А&гент"), this);
  brokerComboBox = new QComboBox(this);
  brokerComboBox->setObjectName(QStringLiteral("brokerComboBox"));
  brokerComboBox->setMaxVisibleItems(12);
  LabelBroker->setBuddy(brokerComboBox);
  BrokerButton = new QPushButton(QStringLiteral("..."), this);
  BrokerButton->setObjectName(QStringLiteral("BrokerButton"));
  BrokerButton->setToolTip(QStringLiteral("Пополнить список агентов"));
  connect(BrokerButton, &QPushButton::clicked, this, Guarded([this] { BrokerButtonClick(); }));
  outer->addWidget(LabelBroker, 2, 0);
  outer->addWidget(brokerComboBox, 2, 1);
  outer->addWidget(BrokerButton, 2, 2);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  tsPhotos = new QWidget;
  tsPhotos->setObjectName(QStringLiteral("tsPhotos"));
  auto* photoLayout = new QGridLayout(tsPhotos);
  photoLayout->setContentsMargins(0, 0, 0, 0);
  PhotoSelectionFrame = new TPhotoSelectionFrame(tsPhotos);
  photoLayout->addWidget(PhotoSelectionFrame);
  tsUserMemo = new QWidget;
  tsUserMemo->setObjectName(QStringLiteral("tsUserMemo"));
  auto* memoLayout = new QGridLayout(tsUserMemo);
  memoUserMemo = new QPlainTextEdit(tsUserMemo);
  memoUserMemo->setObjectName(QStringLiteral("memoUserMemo"));
  memoLayout->addWidget(memoUserMemo);
  // A memo has no length of its own: the text is cut at 250 characters as it is typed.
  connect(memoUserMemo, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = memoUserMemo->toPlainText();
    // setPlainText emits textChanged again, which re-enters this handler. The nested call finds
    // exactly 250 characters and stops there.
    if (text.size() > 250) {
      memoUserMemo->setPlainText(text.left(250));
      // Replacing the text sends the cursor to the start, so it is put back at the end for typing
      // to go on.
      memoUserMemo->moveCursor(QTextCursor::End);
    }
  });
  PageControl->addTab(tsPhotos, QStringLiteral("Фото"));
  PageControl->addTab(tsUserMemo, QStringLiteral("Собственная информация"));
  PageControl->setMinimumHeight(160);
  outer->addWidget(PageControl, 3, 0, 1, 3);
}

QLabel* TBaseEditFrame::RequiredStar(QLabel* label) {
  auto* star = new QLabel(QStringLiteral(" *"), this);
  star->setStyleSheet(QStringLiteral("color: red"));
  star->setToolTip(QStringLiteral("Поле обязательное для заполнения"));
  label->setToolTip(star->toolTip());
  // The label remembers its star through this property. HideWithLabel and SetRequired have no
  // other way to find it.
  label->setProperty("vymStar", QVariant::fromValue(star));
  return star;
}

QLabel* TBaseEditFrame::AddLabel(const QString& caption, int row, int col, bool required) {
  // Label and star share a box of their own, and the stretch behind them keeps the star next to
  // the caption however wide the column grows.
  auto* box = new QHBoxLayout;
  box->setSpacing(0);
  auto* label = new QLabel(caption, this);
  box->addWidget(label);
  if (required) box->addWidget(RequiredStar(label));
  box->addStretch();
  FieldsLayout->addLayout(box, row, col);
  return label;
}

QComboBox* TBaseEditFrame::AddCombo(const QString& name, const QString& caption, int row, int col,
                                    bool required) {
  QLabel* label = AddLabel(caption, row, col, required);
  auto* combo = new TListComboBox(this);
  combo->setObjectName(name);
  // The property and the event filter work as a pair: eventFilter clears a control on a double
  // click only when it carries this mark.
  combo->setProperty("vymDblClickClears", true);
  combo->installEventFilter(this);
  label->setBuddy(combo);
  // One field takes two columns, the caption in col and the control in col + 1, so a second field
  // in the same row starts at col + 2.
  FieldsLayout->addWidget(combo, row, col + 1);
  return combo;
}

QLineEdit* TBaseEditFrame::AddEdit(const QString& name, const QString& caption, int row, int col,
                                   int maxLength, bool required) {
  QLabel* label = AddLabel(caption, row, col, required);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  edit->setProperty("vymDblClickClears", true);
  edit->installEventFilter(this);
  // Zero or less leaves the line edit's own default limit in force.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  label->setBuddy(edit);
  FieldsLayout->addWidget(edit, row, col + 1);
  return edit;
}

// Relies on the buddy that AddCombo, AddEdit and CreateForm set. A control that no label names as
// its buddy gives null, which callers must expect.
QLabel* TBaseEditFrame::LabelOf(QWidget* control) const {
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == control) return label;
  return nullptr;
}

void TBaseEditFrame::HideWithLabel(QWidget* control) {
  control->hide();
  if (QLabel* label = LabelOf(control)) {
    label->hide();
    if (auto* star = label->property("vymStar").value<QLabel*>()) star->hide();
  }
}

void TBaseEditFrame::SetRequired(QWidget* control, bool required) {
  QLabel* label = LabelOf(control);
  if (!label) return;
  auto* star = label->property("vymStar").value<QLabel*>();
  if (!star) {
    // No star exists and none is wanted, so there is nothing to create or hide.
    if (!required) return;
    star = RequiredStar(label);
    // The star goes right after its label, in the label's own row box.
    for (QBoxLayout* box : layout()->findChildren<QBoxLayout*>())
      if (const int at = box->indexOf(label); at >= 0) {
        box->insertWidget(at + 1, star);
        break;
      }
  }
  // A field taken out by HideWithLabel keeps its star hidden, even when it becomes required
  // afterwards.
  star->setVisible(required && !label->isHidden());
  label->setToolTip(required ? star->toolTip() : QString());
}

IDataLayer* TBaseEditFrame::GetDataLayer() const {
  // A missing grid is an assertion, but a grid without content gives null. LoadSequence and
  // SaveSequence assert on that null, while RecordAptpArea just answers false.
  VYM_ASSERT(Grid);
  TDataLayerWrap* content = Grid->GetContent();
  return content ? content->DataLayer() : nullptr;
}

void TBaseEditFrame::SetErrorControl(IErrorControl* control) {
  ErrorControl = control;
}

void TBaseEditFrame::ReportError(const QString& text) {
  if (ErrorControl) ErrorControl->ShowError(text);
}

void TBaseEditFrame::SetChanged(bool value) {
  WithErrorContext(VYM_EDIT_CONTEXT("SetChanged"), [&] {
    // Listeners hear only of real switches: a run of edits after a load calls OnEditChange once,
    // not once per edit.
    if (value == ChangedFlag) return;
    ChangedFlag = value;
    DoEditChange();
  });
}

void TBaseEditFrame::DoEditChange() {
  WithErrorContext(VYM_EDIT_CONTEXT("DoEditChange"), [&] {
    if (OnEditChange) OnEditChange();
  });
}

void TBaseEditFrame::DoApplied() {
  if (OnApplied) OnApplied();
}

void TBaseEditFrame::LoadRecord() {
  PhotoSelectionFrame->ResetPhotoSelection();
}

void TBaseEditFrame::SetFocus() {
  // The first control in tab order that takes the focus.
  QWidget* w = this;
  // The focus chain is a ring, so the walk ends on coming back to this frame. It also passes
  // widgets outside the frame, which isAncestorOf filters out.
  while ((w = w->nextInFocusChain()) && w != this) {
    if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void TBaseEditFrame::WndProc(TMessage& message) {
  WithErrorContext(VYM_EDIT_CONTEXT("WndProc"), [&] {
    // The base class sees each message first; the three handled below are then marked as Handled.
    TVantrelFrame::WndProc(message);
    if (message.Msg == WM_DEPOTCHANGED) {
      SetChanged(true);
      message.Handled = true;
    } else if (message.Msg == WM_BROKERCHANGEDATA) {
      WMBrokerChangeData();
      message.Handled = true;
    } else if (message.Msg == WM_ADDNEXTPHOTO) {
      WMAddNextPhoto();
      message.Handled = true;
    }
  });
}

void TBaseEditFrame::WMAddNextPhoto() {
  PhotoSelectionFrame->AddNextPhoto();
}

// --- The load and save sequence

void TBaseEditFrame::LoadSequence() {
  IDataLayer* layer = GetDataLayer();
  VYM_ASSERT(layer);
  UpdateRequiredMarks();
  // The qualified name picks this class's LoadRecord, whatever a derived frame declares under that
  // name. It clears the photo selection before the new record's photos are set.
  TBaseEditFrame::LoadRecord();
  // Both depots are off while their documents are replaced, and are switched on again only with
  // the new node in place.
  Depot->SetActive(false);
  BrokersDepot->SetActive(false);
  // What the file holds now, not what this program read of it earlier: another program may have
  // saved the advert since.
  LoadedVersion = layer->RereadRecord(RecId);
  TXmlDocument doc;
  // Either branch fills doc, which holds the document that params points into, so doc has to live
  // as long as params is used.
  TXmlNode params = RecId >= 0 ? Record2DOMNodeImpl(layer, doc, RecId, {}, QStringLiteral("params"))
                               : (doc = TXmlDocument::WithRoot(QStringLiteral("params"))).DocumentElement();
  // A new advert has no fields yet: every field of the table gets its empty element.
  if (RecId < 0)
    for (int f = 1; f <= layer->FieldCount(); ++f) params.AppendElement(layer->FieldName(f));
  // Must be read before EnsureBroker, which writes an agent into params and so hides that the
  // record had none.
  const bool noAgent = NodeAsStr(params, QStringLiteral("broker_ruid"), QString()).isEmpty();
  if (AgentsLayer) EnsureBroker(layer, AgentsLayer, RecId, kDefaultBrokerName, params);
  // The default agent is shown for a stored advert that names none; it is not written for it
  // unless the person chooses an agent.
  ShownDefaultBroker =
      RecId >= 0 && noAgent ? NodeAsStr(params, QStringLiteral("broker_ruid"), QString()) : QString();
  FixLoadedParams(params);
  if (const TXmlNode photos = params.SelectSingleNode(QStringLiteral("//photos")))
    PhotoSelectionFrame->SetPhotoIds(photos.Text());
  if (LoadsAgency()) LoadAgency(params);
  // The memo bypasses the depot: it is set straight from params here and read straight from the
  // control in SaveSequence. Photos are handled the same way.
  memoUserMemo->setPlainText(NodeAsStr(params, QStringLiteral("user_memo"), QString()));
  // Corrections to the advert's fields, such as FixLoadedParams and the agency, have to be in
  // params by now, because the stylesheet builds the depot's document from it here.
  Depot->SetNode(TransformWithHelper(params, GetPar2DepXsl()));
  Depot->SetActive(true);
  // Comes after EnsureBroker, so that the broker_ruid copied from params already names the default
  // agent where one was put in.
  LoadBroker(params);
  // A loaded text is read from its start: a long name in a narrow list would show only its tail.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setCursorPosition(0);
  // Comes last because filling the controls above may itself have raised the mark. A freshly
  // loaded advert must not count as changed.
  SetChanged(false);
}

bool TBaseEditFrame::SaveSequence() {
  // Runs before the record is opened for editing, so a refused check leaves nothing to cancel.
  if (!SaveChecks()) return false;
  IDataLayer* layer = GetDataLayer();
  try {
    VYM_ASSERT(layer);
    // Passes the version seen at the last load. A failure carrying hcRecordChanged is told apart
    // below and reported as a change by another program.
    layer->EditRecAsRead(RecId, LoadedVersion);
    SaveConvert(layer);
    TXmlDocument params = DepotParams();
    // The photo ids live in the photo frame, not in the depot, so they join the document just
    // before it is written to the record.
    params.DocumentElement().AppendElement(QStringLiteral("photos"), PhotoSelectionFrame->GetPhotoIds());
    DOMNode2Record(layer, params.DocumentElement());
    // A memo nobody wrote stays without one.
    const int memo = layer->FieldIdByName(QStringLiteral("user_memo"));
    const QString memoText = memoUserMemo->toPlainText();
    // A stored memo is written only when it differs. An empty field and an empty control both read
    // as an empty string, so the field is left untouched.
    if (RecId < 0 || layer->GetFieldValue(RecId, memo).value_or(QVariant()).toString() != memoText)
      layer->SetFieldValue(memo, memoText);
    // Follows the depot's values, so for a field that both write, the value set here is the later
    // one.
    SaveFixedFields(layer);
    ApplyEditBroker();
    // Has to run before PostChanges, while the record in edit can still be asked for the agency
    // just written.
    if (LoadsAgency()) SaveAgency();
    // A new advert receives its record id here; saving again then edits that same record instead
    // of adding another.
    RecId = layer->PostChanges();
    // Takes the version made by this very save. With the old one kept, the next save would be
    // compared against a state that is no longer stored.
    LoadedVersion = layer->RereadRecord(RecId);
  } catch (const std::exception& e) {
    // The layer can be null here, because the assertion on it sits inside the try block.
    if (layer) layer->CancelChanges();
    // Nothing was kept: the advert is as changed as it was, so closing still asks.
    SetChanged(true);
    if (ExceptionHelpContext(e) == hcRecordChanged) {
      UserDialogs().Inform(window(), TMessageKind::Warning, QStringLiteral("Объявление изменено"),
                           AdvertChangedText());
      return false;
    }
    // NormalizePhones also selects how other failures are reported. When it is set, the caller
    // gets an exception with the same help context; otherwise the person gets a message and the
    // caller gets false.
    if (NormalizePhones)
      throw EVymError(VYM_EDIT_CONTEXT("ApplyEdit") + QStringLiteral(": ") + ExceptionText(e),
                      ExceptionHelpContext(e));
    UserDialogs().Inform(window(), TMessageKind::Warning, QStringLiteral("Неверные данные"),
                         ExceptionText(e));
    return false;
  }
  SetChanged(false);
  // Files go only after the post has succeeded. Deleted earlier, they would be gone even if the
  // save was then cancelled and the record still named them.
  PhotoSelectionFrame->DeleteQueuedPhotoFiles();
  // OnApplied runs with RecId already final and the changed mark cleared, so a listener sees the
  // finished state.
  DoApplied();
  return true;
}

QString TBaseEditFrame::AdvertChangedText() {
  return QStringLiteral(
      "Объявление изменено другой программой, пока оно было открыто здесь. Ваши изменения не "
      "сохранены, чтобы не затереть чужие, и остались в окне. Закройте окно без сохранения и "
      "откройте объявление снова: в нём будет то, что записано сейчас.");
}

TXmlDocument TBaseEditFrame::DepotParams() {
  TXmlDocument result = TransformWithHelper(Depot->Node(), GetDep2ParXsl());
  const TXmlNode params = NodeOrDie(result.AsNode(), QStringLiteral("//params"));
  // The stylesheet may place params below another element. It is made the root because
  // SaveSequence adds the photos to the root and SaveAgency reads the agency from it.
  if (params != result.DocumentElement()) result.SetDocumentElement(params);
  return result;
}

bool TBaseEditFrame::RecordAptpArea(int& aptp, int& area) const {
  IDataLayer* layer = GetDataLayer();
  if (!layer || RecId < 0) return false;
  const auto intOf = [&](const char* name) -> std::optional<int> {
    const auto id = layer->GetFieldIdByName(QString::fromLatin1(name));
    if (!id) return std::nullopt;
    const auto v = layer->GetFieldValue(RecId, *id, vkInteger);
    return v ? std::optional<int>(v->toInt()) : std::nullopt;
  };
  const auto a = intOf("aptp_id");
  const auto r = intOf("area_id");
  // aptp must be 1 or 2, but any positive area passes: (2, 5) is accepted and (3, 1) is not. The
  // output arguments are written only when the answer is true.
  if (!a || !r || (*a != 1 && *a != 2) || *r <= 0) return false;
  aptp = *a;
  area = *r;
  return true;
}

// --- Agency and agent

void TBaseEditFrame::LoadAgency(const TXmlNode& params) {
  TXmlNode agency = params.SelectSingleNode(QStringLiteral("//agency"));
  // Fills only an agency element that exists and is empty. GetAdvSetup is called without a
  // definition, so somebody must have supplied one before.
  if (agency && agency.Text().isEmpty()) agency.SetText(GetAdvSetup().AgencyName());
}

void TBaseEditFrame::SaveAgency() {
  IDataLayer* layer = GetDataLayer();
  const auto id = layer->GetFieldIdByName(QStringLiteral("agency"));
  if (!id) return;
  // For a new advert this can be negative. No field is read then, and the value comes from the
  // depot below.
  const int rec = layer->Editing() ? layer->EditingRecId() : RecId;
  // The record in edit holds the value just written; a new record is read through the depot.
  QString value;
  if (rec >= 0) value = layer->GetFieldValue(rec, *id).value_or(QVariant()).toString();
  if (value.isEmpty())
    value = NodeAsStr(DepotParams().DocumentElement(), QStringLiteral("agency"), QString());
  // An advert without an agency leaves the remembered name as it was.
  if (!value.isEmpty()) GetAdvSetup().SetAgencyName(value);
}

void TBaseEditFrame::LoadBroker(const TXmlNode& params) {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadBroker"), [&] {
    // The agent list comes from the agents layer: the stylesheet finds it beside the advert.
    TXmlDocument input = TXmlDocument::WithRoot(QStringLiteral("params"));
    // The input is a small params document of its own: the advert's broker_ruid and phones, and a
    // brokers element with one broker per live agent, holding its ruid and name as attributes.
    TXmlNode root = input.DocumentElement();
    for (const char* name : {"broker_ruid", "phones"})
      root.AppendElement(QString::fromLatin1(name), NodeAsStr(params, QString::fromLatin1(name), QString()));
    TXmlNode brokers = root.AppendElement(QStringLiteral("brokers"));
    if (AgentsLayer) {
      const int nameId = AgentsLayer->FieldIdByName(QStringLiteral("name"));
      const int ruidId = AgentsLayer->FieldIdByName(QStringLiteral("ruid"));
      const auto deadId = AgentsLayer->GetFieldIdByName(QStringLiteral("dead"));
      for (int i = 0; i < AgentsLayer->RecordCount(); ++i) {
        const auto rec = AgentsLayer->RecIdByIdx(i);
        if (!rec) continue;
        // An empty "dead" counts as 0, so the agent is listed; any other number leaves it out.
        if (deadId && AgentsLayer->GetFieldValue(*rec, *deadId, vkInteger).value_or(0).toInt() != 0) continue;
        TXmlNode b = brokers.AppendElement(QStringLiteral("broker"));
        b.SetAttr(QStringLiteral("ruid"),
                  AgentsLayer->GetFieldValue(*rec, ruidId).value_or(QVariant()).toString());
        b.SetAttr(QStringLiteral("name"),
                  AgentsLayer->GetFieldValue(*rec, nameId).value_or(QVariant()).toString());
      }
    }
    BrokersDepot->SetActive(false);
    BrokersDepot->SetNode(TransformWithHelper(root, kBrokersPar2Dep));
    BrokersDepot->SetActive(true);
  });
}

void TBaseEditFrame::ApplyEditBroker() {
  WithErrorContext(VYM_EDIT_CONTEXT("ApplyEditBroker"), [&] {
    const TXmlDocument result = TransformWithHelper(BrokersDepot->Node(), kBrokersDep2Par);
    TXmlNode params = NodeOrDie(result.AsNode(), QStringLiteral("//params"));
    // When the agent is still the one merely shown for an advert without any, its element is
    // dropped and broker_ruid is not written. For a new advert ShownDefaultBroker is empty, so the
    // default agent is stored.
    if (!ShownDefaultBroker.isEmpty())
      if (TXmlNode agent = params.FirstChildElement(QStringLiteral("broker_ruid"));
          agent && agent.Text() == ShownDefaultBroker)
        params.RemoveChild(agent);
    // Writes into the record in edit, so it belongs between EditRecAsRead and PostChanges.
    // SaveSequence calls it there.
    DOMNode2Record(GetDataLayer(), params);
  });
}

void TBaseEditFrame::WMBrokerChangeData() {
  WithErrorContext(VYM_EDIT_CONTEXT("WMBrokerChangeData"), [&] {
    // The current choice and phones are taken out of the depot first, so LoadBroker can put them
    // back around the refreshed agent list.
    const TXmlDocument params = TransformWithHelper(BrokersDepot->Node(), kBrokersDep2Par);
    BrokersDepot->SetActive(false);
    // The agents were changed through another layer over the same table.
    if (AgentsLayer) AgentsLayer->Refresh();
    LoadBroker(NodeOrDie(params.AsNode(), QStringLiteral("//params")));
  });
}

void TBaseEditFrame::SelectBroker(bool withPhones) {
  WithErrorContext(VYM_EDIT_CONTEXT("SelectBroker"), [&] {
    const TXmlDocument doc = BrokersDepot->Document();
    // The choice goes both ways: the dialog starts from the current agent and AddPhones, and the
    // code below reads its answers from the same object.
    TBrokerChoice choice;
    choice.Ruid = NodeOf(doc, kBrokerIdPath).Text();
    choice.AddPhones = withPhones;
    // Cancelling returns before the depot is touched, so agent and phones stay as they were.
    if (ShowBrokerSelect(window(), choice) != QDialog::Accepted) return;
    // The chosen agent may be new: the list is rebuilt from the agents layer around the choice.
    BrokersDepot->SetActive(false);
    TXmlDocument params = TransformWithHelper(BrokersDepot->Node(), kBrokersDep2Par);
    TXmlNode root = NodeOrDie(params.AsNode(), QStringLiteral("//params"));
    // Replaces the text of an existing element, or adds the element when the stylesheet gave none.
    const auto set = [&](const char* name, const QString& value) {
      TXmlNode n = root.FirstChildElement(QString::fromLatin1(name));
      if (!n) n = root.AppendElement(QString::fromLatin1(name));
      n.SetText(value);
    };
    set("broker_ruid", choice.Ruid);
    if (withPhones) {
      // With "A" in the field and "B" chosen, adding gives "A, B", and choosing "B" again changes
      // nothing as it is already contained. Without adding, "B" replaces "A".
      const QString phones = NodeAsStr(root, QStringLiteral("phones"), QString());
      if (!choice.AddPhones)
        set("phones", choice.Phones);
      else if (!phones.contains(choice.Phones))
        set("phones", phones.isEmpty() ? choice.Phones : phones + QStringLiteral(", ") + choice.Phones);
    }
    LoadBroker(root);
    SetChanged(true);
  });
}

// --- Checks

QString TBaseEditFrame::ControlText(QWidget* control) const {
  // Only line edits and combo boxes have a text here. Any other widget reads as empty, so
  // CheckNotEmpty refuses it and an optional number check lets it pass.
  return WithErrorContext(VYM_EDIT_CONTEXT("ControlText"), [&] {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    return QString();
  });
}

void TBaseEditFrame::ShowFieldError(const QString& text, QWidget* control) {
  UserDialogs().Inform(window(), TMessageKind::Warning, QStringLiteral("Внимание!"), text);
  // A null control gets the message alone. A tab page sits in the stacked widget inside its
  // QTabWidget, hence the test on the grandparent; climbing on to the frame opens every level of
  // nested tabs.
  if (control) {
    // A control on a hidden tab would not take the focus.
    for (QWidget* w = control->parentWidget(); w && w != this; w = w->parentWidget())
      if (auto* tabs =
              qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(w);
    control->setFocus(Qt::OtherFocusReason);
  }
}

void TBaseEditFrame::ShowRequiredWarning(const QString& caption, QWidget* control) {
  ShowFieldError(
      QStringLiteral("Значение поля \"") + caption + QStringLiteral("\" обязательно должно быть указано."),
      control);
}

// The checks run in the order total, living, kitchen and stop at the first failure. The caller
// supplies the living check, and for a room the total may be left empty.
bool TBaseEditFrame::CheckFlatAreas(QLineEdit* total, QLineEdit* living, QLineEdit* kitchen, bool room,
                                    const std::function<bool()>& checkLiving) {
  if (!CheckFloatValue(total, QStringLiteral("Общая"), !room)) return false;
  if (!CheckBoundsFloatValue(total, QStringLiteral("Общая"), 11, 1000)) return false;
  if (!checkLiving()) return false;
  if (!CheckFloatValue(kitchen, QStringLiteral("Кухня"), false)) return false;
  if (!CheckBoundsFloatValue(kitchen, QStringLiteral("Кухня"), 1, 800)) return false;
  // Without both figures there is nothing to compare. An empty kitchen does not end the check but
  // counts as 0 below.
  if (total->text().isEmpty() || living->text().isEmpty()) return true;
  const double totalArea = GetFloatValue(total->text()).value_or(0);
  const double livingArea = GetFloatValue(living->text()).value_or(0);
  const double kitchenArea = GetFloatValue(kitchen->text()).value_or(0);
  // With a total of 50 and a living area of 35, a kitchen of 10 passes at 45, while one of 16
  // gives 51 and is refused.
  if (livingArea > totalArea || kitchenArea > totalArea || livingArea + kitchenArea > totalArea) {
    ShowFieldError(QStringLiteral("Жилая площадь и площадь кухни не могут быть больше общей площади"),
                   nullptr);
    return false;
  }
  return true;
}

bool TBaseEditFrame::CheckNewBuildingNote(const QLineEdit* note, QComboBox* status) {
  const QString nova = QStringLiteral("НОВОСТРОЙКА");
  // An editor that does not show the status cannot ask about it: the person could never answer.
  if (!status->isVisibleTo(this)) return true;
  // The note is searched without regard to case, but the status must equal the word exactly as
  // written here.
  if (!note->text().toUpper().contains(nova) || status->currentText() == nova) return true;
  const TDialogAnswer answer = UserDialogs().Ask(
      window(), QStringLiteral("Предупреждение"),
      QStringLiteral(
          "Не заполнено поле Статус=\"новостройка\"\r\n  Если объект является новостройкой, но не указан "
          "статус \"новостройка\",\r\n  то такой объект не будет участвовать в поиске.\r\nСохранить как "
          "есть?\r\n"),
      false, TDialogAnswer::No);
  if (answer == TDialogAnswer::Yes) return true;
  // The status is chosen for the person, and the advert is changed by it: closing still asks.
  const int index = status->findText(nova);
  if (index >= 0) status->setCurrentIndex(index);
  SetChanged(true);
  status->setFocus(Qt::OtherFocusReason);
  // The save is refused even though the status has just been set, so the person can look at it.
  // The next attempt finds the status equal and passes without asking.
  return false;
}

void TBaseEditFrame::ShowBadValueWarning(const QString& caption, QWidget* control) {
  ShowFieldError(QStringLiteral("Непонятное значение поля \"") + caption +
                     QStringLiteral("\". Введите значение заново."),
                 control);
}

bool TBaseEditFrame::CheckNotEmpty(QWidget* control, const QString& caption) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckNotEmpty"), [&] {
    // A field holding only blanks counts as empty.
    if (!ControlText(control).trimmed().isEmpty()) return true;
    ShowRequiredWarning(caption, control);
    return false;
  });
}

bool TBaseEditFrame::CheckListItem(QComboBox* combo, const QString& caption) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckListItem"), [&] {
    const QString text = combo->currentText().trimmed();
    // A whole match, regardless of case, wins over any beginning. With items "Дом" and "Домик",
    // "дом" picks the first, "доми" the second, and "до" fits both and so picks neither.
    int found = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    if (found < 0 && !text.isEmpty())
      for (int i = 0; i < combo->count(); ++i) {
        if (!combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) continue;
        // Two items begin so: the text names neither.
        if (found >= 0) {
          found = -1;
          break;
        }
        found = i;
      }
    if (found < 0) {
      ShowRequiredWarning(caption, combo);
      return false;
    }
    // The binder takes the item's id by its exact text.
    combo->setCurrentIndex(found);
    if (combo->isEditable()) combo->setEditText(combo->itemText(found));
    return true;
  });
}

bool TBaseEditFrame::CheckNotEmpty2(QWidget* control1, QWidget* control2, const QString& caption1,
                                    const QString& caption2) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckNotEmpty2"), [&] {
    // One filled field is enough. When both are empty, the focus goes to the first.
    if (!ControlText(control1).trimmed().isEmpty() || !ControlText(control2).trimmed().isEmpty()) return true;
    ShowFieldError(QStringLiteral("Значение одного из полей \"") + caption1 + QStringLiteral("\" или \"") +
                       caption2 + QStringLiteral("\" обязательно должно быть указано."),
                   control1);
    return false;
  });
}

bool TBaseEditFrame::CheckIntValue(QWidget* edit, const QString& caption, bool required) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckIntValue"), [&] {
    if (required && !CheckNotEmpty(edit, caption)) return false;
    const QString text = ControlText(edit);
    // Numbers beyond the int range are refused like unreadable text, because ReadInt gives nothing
    // for them.
    if (text.isEmpty() || ReadInt(text)) return true;
    ShowBadValueWarning(caption, edit);
    return false;
  });
}

bool TBaseEditFrame::CheckFloatValue(QWidget* edit, const QString& caption, bool required) {
  if (required && !CheckNotEmpty(edit, caption)) return false;
  const QString text = ControlText(edit);
  if (text.isEmpty() || GetFloatValue(text)) return true;
  ShowBadValueWarning(caption, edit);
  return false;
}

bool TBaseEditFrame::CheckBoundsIntValue(QWidget* edit, const QString& caption, int min, int max,
                                         const QString& message) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckBoundsIntValue"), [&] {
    const QString text = ControlText(edit);
    // An empty field passes. Whether a value is required is decided by CheckIntValue or
    // CheckNotEmpty, which callers have to run as well.
    if (text.isEmpty()) return true;
    const auto v = ReadInt(text);
    if (v && *v >= min && *v <= max) return true;
    ShowFieldError(message.isEmpty()
                       ? QStringLiteral("Значение поля \"%1\" должно быть в пределах от %2 до %3")
                             .arg(caption)
                             .arg(min)
                             .arg(max)
                       : message,
                   edit);
    return false;
  });
}

bool TBaseEditFrame::CheckBoundsFloatValue(QWidget* edit, const QString& caption, double min, double max,
                                           const QString& message) {
  return WithErrorContext(VYM_EDIT_CONTEXT("CheckBoundsFloatValue"), [&] {
    const QString text = ControlText(edit);
    if (text.isEmpty()) return true;
    const auto number = GetFloatValue(text);
    if (!number) {
      ShowBadValueWarning(caption, edit);
      return false;
    }
    // Compared in ten-thousandths, so that 10.99 stays below 11 whatever the binary fraction.
    const double v = std::round(*number * 10000.0);
    // Both ends are included. A value within half a ten-thousandth of a bound counts as the bound:
    // 10.99996 rounds to 110000 and passes for a minimum of 11.
    if (v >= std::round(min * 10000.0) && v <= std::round(max * 10000.0)) return true;
    ShowFieldError(message.isEmpty()
                       ? QStringLiteral("Значение поля \"%1\" должно быть в пределах от %2 до %3")
                             .arg(caption)
                             .arg(min, 0, 'f', 0)
                             .arg(max, 0, 'f', 0)
                       : message,
                   edit);
    return false;
  });
}

namespace {

// Step 1 and 2 of the two phone checks; an exception inside fails the check.
bool CheckPhoneText(TBaseEditFrame* frame, QLineEdit* edit, const QString& caption, bool required,
                    bool withCode, const QString& message) {
  try {
    if (required && !frame->CheckNotEmpty(edit, caption)) return false;
    const TPhoneLists lists = SplitPhoneList(edit->text(), u',');
    // Anything left in Rest fails both checks. CheckPhoneList passes withCode and so also refuses
    // numbers found in Local, which CheckPhones accepts.
    if (!lists.Rest.trimmed().isEmpty() || (withCode && !lists.Local.isEmpty())) {
      frame->ShowFieldError(message, edit);
      return false;
    }
    // The edit is rewritten with the Local numbers first, so their order relative to the WithCode
    // ones may differ from what was typed.
    if (frame->NormalizePhones) {
      QStringList parts;
      if (!lists.Local.isEmpty()) parts << lists.Local;
      if (!lists.WithCode.isEmpty()) parts << lists.WithCode;
      edit->setText(parts.join(QStringLiteral(", ")));
    }
    return true;
  } catch (...) {
    // A check that could not finish has not passed: the advert must not be saved unchecked, and the
    // person learns which field stopped it.
    GuardedCall([&] { frame->ShowFieldError(message, edit); });
    return false;
  }
}

}  // namespace

bool TBaseEditFrame::CheckPhones(QLineEdit* edit, const QString& caption, bool required) {
  return CheckPhoneText(this, edit, caption, required, false,
                        QStringLiteral("Непонятное значение поля \"") + caption +
                            QStringLiteral("\". Введите значение заново."));
}

bool TBaseEditFrame::CheckPhoneList(QLineEdit* edit, const QString& caption, bool required) {
  return CheckPhoneText(
      this, edit, caption, required, true,
      QStringLiteral("Непонятное значение поля \"") + caption +
          QStringLiteral("\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, +7-812-ХХХ-ХХХХ"));
}

bool TBaseEditFrame::CheckStreetWords(QWidget* control) {
  static const QRegularExpression blanks(QStringLiteral("( )+"));
  // A run of blanks separates words once. Six words pass and seven do not; an empty text splits
  // into one empty piece and passes.
  if (ControlText(control).trimmed().split(blanks).size() <= 6) return true;
  ShowFieldError(QStringLiteral("Улица не может состоять более чем из 6 слов"), control);
  return false;
}

bool TBaseEditFrame::CheckFloorAndFloors(QWidget* floorEdit, QWidget* floorsEdit) {
  if (!CheckIntValue(floorEdit, QStringLiteral("Этаж"), true)) return false;
  if (!CheckIntValue(floorsEdit, QStringLiteral("Этажность"), true)) return false;
  // The number of floors is held to 1..100 before it serves as the upper bound for the floor, so
  // the conversion to int below cannot overflow.
  if (!CheckBoundsIntValue(floorsEdit, QStringLiteral("Этажность"), 1, 100)) return false;
  const QString floors = ControlText(floorsEdit);
  // With 9 floors, floor 9 is accepted and floor 10 is refused.
  return CheckBoundsIntValue(
      floorEdit, QStringLiteral("Этаж"), 1, int(ReadInt(floors).value_or(0)),
      QStringLiteral("Этаж дома должен быть не меньше 1 и не больше этажности %1").arg(floors));
}

// --- Filters

void TBaseEditFrame::BindIntEdit(QLineEdit* edit) {
  edit->setProperty(kNumericKind, QStringLiteral("int"));
  // AddEdit may have installed this filter already. Qt then moves the existing entry rather than
  // adding a second, so each key is still filtered once.
  edit->installEventFilter(this);
  // The key filter sees only typing. Pasted text and text set by code are caught here.
  connect(edit, &QLineEdit::textChanged, this, Guarded([this, edit] { CheackEditChangeForIntValue(edit); }));
}

void TBaseEditFrame::BindFloatEdit(QLineEdit* edit) {
  edit->setProperty(kNumericKind, QStringLiteral("float"));
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this,
          Guarded([this, edit] { CheackEditChangeForFloatValue(edit); }));
}

namespace {

bool PassesAlways(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return true;
  if (event->modifiers() & Qt::ControlModifier)
    return event->key() == Qt::Key_C || event->key() == Qt::Key_V || event->key() == Qt::Key_X ||
           event->key() == Qt::Key_Z;
  // Moving keys carry no text: they are no typing.
  return event->text().isEmpty();
}

}  // namespace

bool TBaseEditFrame::CheackEditKeyPressForIntValue(QLineEdit* edit, QKeyEvent* event) {
  (void)edit;
  if (PassesAlways(event)) return false;
  const QString t = event->text();
  // True means the key is swallowed. A typed minus is refused, although a pasted "-5" is left
  // standing because ReadInt accepts it.
  return !(t.size() == 1 && t[0].isDigit());
}

bool TBaseEditFrame::CheackEditKeyPressForFloatValue(QLineEdit* edit, QKeyEvent* event) {
  if (PassesAlways(event)) return false;
  const QString t = event->text();
  if (t == u"," || t == u".") {
    // A typed comma turns into a point, so "3,5" appears as "3.5". Once the text has a point,
    // another separator is swallowed without effect.
    if (!edit->text().contains(u'.')) edit->insert(QStringLiteral("."));
    return true;
  }
  return !(t.size() == 1 && t[0].isDigit());
}

void TBaseEditFrame::CheackEditChangeForIntValue(QLineEdit* edit) {
  WithErrorContext(VYM_EDIT_CONTEXT("CheackEditChangeForIntValue"), [&] {
    // The whole text goes, not just the bad character: pasting "12a" leaves the edit empty.
    // Clearing fires textChanged again, and the test for empty text ends that second call.
    if (!edit->text().isEmpty() && !ReadInt(edit->text())) edit->clear();
  });
}

void TBaseEditFrame::CheackEditChangeForFloatValue(QLineEdit* edit) {
  WithErrorContext(VYM_EDIT_CONTEXT("CheackEditChangeForFloatValue"), [&] {
    if (!edit->text().isEmpty() && !GetFloatValue(edit->text())) edit->clear();
  });
}

void TBaseEditFrame::ComboBoxEditDblClick(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->clear();
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // The index and the typed text are both cleared, since an editable box can show text that
    // belongs to no item.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
  }
}

void TBaseEditFrame::ePhonesKeyPress() {
  // Despite its name this is no handler for single keys: CreateForm calls it once while the
  // controls are built.
  PhoneEditKeyPress(ePhones);
}

bool TBaseEditFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::KeyPress) {
    const QString kind = edit->property(kNumericKind).toString();
    auto* key = static_cast<QKeyEvent*>(event);
    if (kind == u"int") return CheackEditKeyPressForIntValue(edit, key);
    if (kind == u"float") return CheackEditKeyPressForFloatValue(edit, key);
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // The line edit of an editable combo box stands for the box.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) w = combo;
    if (w->property("vymDblClickClears").toBool()) {
      ComboBoxEditDblClick(w);
      // Swallowing the event keeps the control's own double-click action from following the
      // clearing.
      return true;
    }
  }
  return TVantrelFrame::eventFilter(watched, event);
}

void TBaseEditFrame::MakeContextSearch(QComboBox* combo, bool clearUnmatched, int caretBefore) {
  // Setting the index and text below emits signals that may lead back here; the flag makes such
  // nested calls return at once.
  if (InContextSearch) return;
  WithErrorContext(VYM_EDIT_CONTEXT("MakeContextSearch"), [&] {
    InContextSearch = true;
    try {
      QLineEdit* line = combo->lineEdit();
      const QString typed = line->text();
      if (!typed.isEmpty()) {
        const QString upper = typed.toUpper();
        for (int i = 0; i < combo->count(); ++i) {
          const QString item = combo->itemText(i);
          if (item.toUpper().startsWith(upper)) {
            combo->setCurrentIndex(i);
            // With "не" typed, caretBefore 2 and the item "Невский", the selection starts at 7
            // with length -5. That marks the last five letters and leaves the caret after the
            // second, ready for more typing.
            line->setText(item);
            // The completed tail stays selected, so that typing on replaces it.
            line->setSelection(item.size(), caretBefore - int(item.size()));
            break;
          }
        }
      }
      // Compares the text as it now stands, completed or not. Only an exact match, case included,
      // sets the index here.
      const int exact = combo->findText(line->text(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
      if (exact >= 0) {
        combo->setCurrentIndex(exact);
      } else if (clearUnmatched && !typed.isEmpty()) {
        // Reached when no item fits the typed text and the caller asked for clearing; without
        // clearUnmatched the text stays for the person to finish.
        combo->setCurrentIndex(-1);
        line->clear();
      }
    } catch (...) {
      // The flag is reset on failure too; left set, it would make every later search return at the
      // first line.
      InContextSearch = false;
      throw;
    }
    InContextSearch = false;
  });
}
