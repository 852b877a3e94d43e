/*
 * Lets the user choose, order and rename the columns of one grid view in a modal dialog. Init and
 * SetViewXml must come before ShowModal, which builds the dialog from InitialColumns. Each edit
 * passes the whole column list to Apply, which keeps the edited view in the settings node and may
 * notify the owner; only OK calls Store, which writes to the views document. Both paths build
 * their result with EditedView from the untouched original, so edits do not pile up on each other.
 */
#include "TViewSetupForm.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "ui/UBaseModalForm.h"
#include "ui/UGuard.h"
#include "ui/UMessages.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keeps the column's name apart from the item's text, because the text is the caption and the user
// can change it.
constexpr int kNameRole = Qt::UserRole;

// The list widget itself is the working state: order, check marks and texts are read back by
// Columns() for each change, and no second copy is kept.
class TViewSetupDialog : public TBaseModalForm {
 public:
  TViewSetupDialog(QWidget* owner, TViewSetupForm* form) : TBaseModalForm(owner), Form(form) {
    setObjectName(QStringLiteral("ViewSetupForm"));
    setWindowTitle(QStringLiteral("Настройка вида"));
    setMinimumSize(360, 320);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("lbColumns"));
    Caption = new QLineEdit(this);
    Caption->setObjectName(QStringLiteral("eCaption"));
    auto* up = new QPushButton(QStringLiteral("Выше"), this);
    up->setObjectName(QStringLiteral("btnUp"));
    auto* down = new QPushButton(QStringLiteral("Ниже"), this);
    down->setObjectName(QStringLiteral("btnDown"));
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* moves = new QVBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(List, 1);
    middle->addLayout(moves);
    auto* captionRow = new QHBoxLayout;
    auto* captionLabel = new QLabel(QStringLiteral("Заголовок:"), this);
    captionLabel->setBuddy(Caption);
    captionRow->addWidget(captionLabel);
    captionRow->addWidget(Caption, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(middle, 1);
    root->addLayout(captionRow);
    root->addLayout(buttons);

    for (const TViewSetupForm::TColumn& c : Form->InitialColumns()) {
      auto* item = new QListWidgetItem(c.Caption, List);
      item->setData(kNameRole, c.Name);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(c.Shown ? Qt::Checked : Qt::Unchecked);
    }
    Caption->setEnabled(false);

    // Connected only after the list is filled; otherwise adding the initial rows would already
    // call Apply. The signal covers both check marks and texts.
    connect(List, &QListWidget::itemChanged, this, Guarded([this] { Changed(); }));
    // Loads the selected row's caption into the edit. With no row selected (-1) the edit is
    // emptied and disabled.
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
      const QSignalBlocker block(Caption);
      Caption->setEnabled(row >= 0);
      Caption->setText(row >= 0 ? List->item(row)->text() : QString());
    });
    // textEdited comes only from the user's typing, so loading a caption with setText does not
    // write back into the item.
    connect(Caption, &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
              if (QListWidgetItem* item = List->currentItem()) item->setText(text);  // itemChanged applies
            }));
    connect(up, &QPushButton::clicked, this, Guarded([this] { Move(-1); }));
    connect(down, &QPushButton::clicked, this, Guarded([this] { Move(1); }));
    // If Store throws, accept() is not reached and the dialog is not closed as accepted.
    connect(ok, &QPushButton::clicked, this, Guarded([this] {
              Form->Store(Columns());
              accept();
            }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 private:
  std::vector<TViewSetupForm::TColumn> Columns() const {
    std::vector<TViewSetupForm::TColumn> columns;
    for (int i = 0; i < List->count(); ++i) {
      const QListWidgetItem* item = List->item(i);
      columns.push_back({item->data(kNameRole).toString(), item->text(), item->checkState() == Qt::Checked});
    }
    return columns;
  }
  void Changed() { Form->Apply(Columns()); }
  // Shifts the current row by one place; at either end of the list, or with no selection, nothing
  // happens.
  void Move(int by) {
    const int row = List->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= List->count()) return;
    {
      // Taking the item out moves the current row for a moment; with signals blocked the caption
      // edit does not follow. The target index counts after the removal: in A, B, C, moving A down
      // takes it out and inserts it at 1, giving B, A, C.
      const QSignalBlocker block(List);
      List->insertItem(to, List->takeItem(row));
    }
    // Done after the blocker is gone, so the caption edit follows the moved row. Moving rows does
    // not emit itemChanged, hence the explicit Changed().
    List->setCurrentRow(to);
    Changed();
  }

  TViewSetupForm* Form;
  QListWidget* List;
  QLineEdit* Caption;
};
}  // namespace

HRESULT TViewSetupForm::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    Node = DomNodeOf(xmlDef);
    VYM_ASSERT(!Node.IsNull());
  });
}

HRESULT TViewSetupForm::SetOwner(QWidget* owner) {
  // Held as a QPointer, so it turns null if the owner is destroyed, and Apply then sends nothing.
  Owner = owner;
  return S_OK;
}

HRESULT TViewSetupForm::SetViewXml(const QString& xml) {
  return ComGuard([&] {
    View = TXmlDocument::Parse(xml);
    VYM_ASSERT(View.DocumentElement().Name() == QLatin1String("view"));
  });
}

HRESULT TViewSetupForm::ShowModal(bool* ok) {
  return ComGuard([&] {
    // Cancel is no failure: it only gives false through ok, which may be null when the caller does
    // not care.
    VYM_ASSERT(!Node.IsNull() && !View.IsNull());
    TViewSetupDialog dialog(Owner, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok) *ok = accepted;
  });
}

TXmlNode TViewSetupForm::ViewsNode() const {
  return MountableNodeOrDie(Node, QStringLiteral("//views"));
}

// The view is known by its name: the text handed over carries no position.
int TViewSetupForm::ViewIndex() const {
  const QString name = View.DocumentElement().Attr(QStringLiteral("name"));
  const TXmlNodeList views = ViewsNode().ChildElements(QStringLiteral("view"));
  // The first view with the name wins; -1 means that the document has none.
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i].Attr(QStringLiteral("name")) == name) return int(i);
  return -1;
}

std::vector<TViewSetupForm::TColumn> TViewSetupForm::InitialColumns() const {
  const TXmlNodeList fields =
      MountableNodeOrDie(Node, QStringLiteral("//views-def")).ChildElements(QStringLiteral("field"));
  // Falls back from "grid-caption" to "caption" and, when the result is empty, to the name, so
  // that a row in the list does not stand without text.
  const auto fieldCaption = [](const TXmlNode& n) {
    const QString caption = n.Attr(QStringLiteral("grid-caption"), n.Attr(QStringLiteral("caption")));
    return caption.isEmpty() ? n.Attr(QStringLiteral("name")) : caption;
  };
  std::vector<TColumn> result;
  // For fields a, b, c and a view with columns b, a, the result is b and a shown, then c hidden.
  // With no columns in the view, all three are shown in the order of the fields.
  const TXmlNodeList columns = View.DocumentElement().SelectNodes(QStringLiteral("columns/group/column"));
  for (const TXmlNode& column : columns) {
    const QString name = column.Attr(QStringLiteral("name"));
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const TXmlNode& f) {
      return f.Attr(QStringLiteral("name")) == name;
    });
    if (field == fields.end()) continue;  // the grid drops it too
    // A caption set on the view's column goes before the one in the field definition.
    const bool own =
        column.HasAttr(QStringLiteral("grid-caption")) || column.HasAttr(QStringLiteral("caption"));
    result.push_back({name, own ? fieldCaption(column) : fieldCaption(*field), true});
  }
  // A view without columns shows every field.
  for (const TXmlNode& field : fields) {
    const QString name = field.Attr(QStringLiteral("name"));
    // Tests the view's own column list, not the result: if its columns were all dropped as
    // unknown, the fields still come out hidden.
    if (std::none_of(result.begin(), result.end(), [&](const TColumn& c) { return c.Name == name; }))
      result.push_back({name, fieldCaption(field), columns.empty()});
  }
  return result;
}

TXmlNode TViewSetupForm::EditedView(const std::vector<TColumn>& columns) const {
  // Works on a clone, so View stays as it was handed over and can serve the next edit.
  TXmlDocument doc = View.Clone();
  TXmlNode view = doc.DocumentElement();
  view.RemoveAttr(QStringLiteral("base-path"));  // added for travel, not part of the stored view
  const TXmlNode fieldsNode = MountableNodeOrDie(Node, QStringLiteral("//views-def"));
  TXmlNode old = view.FirstChildElement(QStringLiteral("columns"));
  TXmlNode group = doc.CreateElement(QStringLiteral("group"));
  for (const TColumn& c : columns) {
    if (!c.Shown) continue;
    // A column that the view already had is cloned, which keeps its other attributes; a newly
    // shown one starts empty. All go into a single group, in the order of the list.
    TXmlNode column =
        old ? old.SelectSingleNode(QStringLiteral("group/column[@name=\"%1\"]").arg(c.Name)) : TXmlNode();
    column = column ? group.AppendChild(column.Clone()) : group.AppendElement(QStringLiteral("column"));
    column.SetAttr(QStringLiteral("name"), c.Name);
    const TXmlNode field = fieldsNode.SelectSingleNode(QStringLiteral("field[@name=\"%1\"]").arg(c.Name));
    const QString fieldCaption =
        field ? field.Attr(QStringLiteral("grid-caption"), field.Attr(QStringLiteral("caption"))) : QString();
    // A newly shown column left with its field's caption gets no caption of its own and goes on
    // following the definition. One that already has "caption" is rewritten even then, so the old
    // text does not survive.
    if (c.Caption != fieldCaption || column.HasAttr(QStringLiteral("caption"))) {
      column.SetAttr(QStringLiteral("caption"), c.Caption);
      column.SetAttr(QStringLiteral("grid-caption"), c.Caption);
    }
  }
  // Removed only after the loop, which still looks up the old columns in it.
  if (old) view.RemoveChild(old);
  view.AppendElement(QStringLiteral("columns")).AppendChild(group);
  return view;
}

void TViewSetupForm::Apply(const std::vector<TColumn>& columns) {
  // Built before the kept view is removed, so an exception here leaves the settings node as it
  // was. Replacing rather than adding keeps one edited view in the node.
  const TXmlNode edited = EditedView(columns);
  if (const TXmlNode kept = Node.FirstChildElement(QStringLiteral("view"))) Node.RemoveChild(kept);
  Node.AppendChild(edited);
  if (!NodeAsBoolean(Node, QStringLiteral("@immediate-apply"), false) || !Owner) return;
  // The settings node is already up to date when the owner hears of it. The pointer is sent as
  // IViewSetupForm, so the receiver must cast the number back to exactly that type; the index is
  // -1 for a view the document does not hold.
  SendMessage(Owner, WM_VIEWSETUPCHANGED, ViewIndex(),
              reinterpret_cast<std::intptr_t>(static_cast<IViewSetupForm*>(this)));
}

void TViewSetupForm::Store(const std::vector<TColumn>& columns) {
  const int index = ViewIndex();
  if (index < 0) return;  // a view that the document does not hold has nowhere to go
  const TXmlNode target = ViewsNode().ChildElements(QStringLiteral("view"))[size_t(index)];
  // Starts from the original view and the final list, so the result does not depend on earlier
  // Apply calls.
  MapNodeToStorage(target, EditedView(columns));
}
