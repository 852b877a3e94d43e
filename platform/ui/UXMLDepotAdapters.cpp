/*
 * Carries values between bound widgets and the attributes of their adapter elements.
 * MakeDepotAdapter picks the adapter by the widget's class; TXMLDepot then calls Load on its
 * adapters, after that Connect, and later Store whenever a connected signal arrives. Load has to
 * come before Store, because the check list remembers there which nodes its rows belong to. Values
 * travel as text, and flags are written as "true" or "false".
 */
#include "UXMLDepotAdapters.h"

#include "UCheckListBox.h"
#include "ULinkLabel.h"
#include "utils/UVymError.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

TDepotAdapter::~TDepotAdapter() {
  // The slots hold a raw pointer to the adapter while their context is the depot, which lives on
  // when it rebinds. Without this a later signal would reach a destroyed adapter.
  for (const QMetaObject::Connection& c : Connections) QObject::disconnect(c);
}

// " Yes " and "1" are true; whatever else, empty text and "on" included, is false.
bool DepotBool(const QString& text) {
  const QString t = text.trimmed().toLower();
  return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes");
}

// Only these two spellings are written, so a "1" or "yes" becomes "true" once its control is
// stored.
QString DepotBoolText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

namespace {

const QString kText = QStringLiteral("text");
const QString kId = QStringLiteral("id");
const QString kCaption = QStringLiteral("caption");
const QString kChecked = QStringLiteral("checked");
const QString kDate = QStringLiteral("date");
const QString kItem = QStringLiteral("item");

// Gives an adapter its control under the real type. The static_cast in C() holds because the
// factory passes a pointer that qobject_cast has already proved. C() is null once the widget is
// destroyed, so the depot checks Widget() before it calls Store.
template <class W>
class TTypedAdapter : public TDepotAdapter {
 public:
  TTypedAdapter(W* control, const TXmlNode& node) : TDepotAdapter(control, node) {}

 protected:
  W* C() const { return static_cast<W*>(Control.data()); }
  template <class Signal>
  void Follow(QObject* context, Signal signal, const std::function<void()>& changed) {
    // The lambda drops the signal's arguments, so one callback fits signals of any signature. It
    // keeps its own copy of the function, since the caller's may be gone when the signal fires.
    Connections << QObject::connect(C(), signal, context, [changed] { changed(); });
  }
};

// Follows textChanged, not textEdited, so that text set by code is written back too.
class TLineEditAdapter : public TTypedAdapter<QLineEdit> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override { C()->setText(Node.Attr(kText)); }
  void Store() override { Node.SetAttr(kText, C()->text()); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QLineEdit::textChanged, changed);
  }
};

class TPlainMemoAdapter : public TTypedAdapter<QPlainTextEdit> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override { C()->setPlainText(Node.Attr(kText)); }
  void Store() override { Node.SetAttr(kText, C()->toPlainText()); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QPlainTextEdit::textChanged, changed);
  }
};

// Plain text both ways: markup in the document is shown literally, and formatting in the editor is
// not stored.
class TRichMemoAdapter : public TTypedAdapter<QTextEdit> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override { C()->setPlainText(Node.Attr(kText)); }
  void Store() override { Node.SetAttr(kText, C()->toPlainText()); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QTextEdit::textChanged, changed);
  }
};

class TCheckAdapter : public TTypedAdapter<QAbstractButton> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override { C()->setChecked(DepotBool(Node.Attr(kChecked))); }
  void Store() override { Node.SetAttr(kChecked, DepotBoolText(C()->isChecked())); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    // The toggled signal also reports the button that an exclusive group switches off, so both
    // elements are brought up to date.
    Follow(context, &QAbstractButton::toggled, changed);
  }
};

// The number as text; a text that is no number leaves the box's own value.
class TSpinAdapter : public TTypedAdapter<QSpinBox> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override {
    bool ok = false;
    const int value = Node.Attr(kText).trimmed().toInt(&ok);
    // The box clamps to its range, and loading writes nothing back: with a maximum of 99, a text
    // of "150" shows 99 while the attribute stays "150" until the next change.
    if (ok) C()->setValue(value);
  }
  void Store() override { Node.SetAttr(kText, QString::number(C()->value())); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QSpinBox::valueChanged, changed);
  }
};

class TDateAdapter : public TTypedAdapter<QDateTimeEdit> {
 public:
  using TTypedAdapter::TTypedAdapter;
  // A missing or unreadable date leaves the control's own.
  void Load() override {
    const QDate date = QDate::fromString(Node.Attr(kDate), Qt::ISODate);
    if (date.isValid()) C()->setDate(date);
  }
  // Only the date travels. A change of the time of day alone raises no dateChanged and is not
  // stored.
  void Store() override { Node.SetAttr(kDate, C()->date().toString(Qt::ISODate)); }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QDateTimeEdit::dateChanged, changed);
  }
};

// Display only: what the document says is shown, nothing goes back.
class TLinkLabelAdapter : public TTypedAdapter<TLinkLabel> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override { C()->SetCaption(Node.Attr(kText)); }
  void Store() override {}
  void Connect(QObject*, const std::function<void()>&) override {}
};

class TLabelAdapter : public TTypedAdapter<QLabel> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override {
    // Otherwise the label would guess the format and could render document text that looks like
    // markup.
    C()->setTextFormat(Qt::PlainText);
    C()->setText(Node.Attr(kText));
  }
  void Store() override {}
  void Connect(QObject*, const std::function<void()>&) override {}
};

// Rows and item elements are paired by position: row i writes to Items[i]. Code that changes the
// list while it is bound must keep the document's order.
class TCheckListAdapter : public TTypedAdapter<TCheckListBox> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override {
    Items = Node.ChildElements(kItem);
    // Rows left from an earlier load would shift the new ones away from their nodes.
    C()->clear();
    for (const TXmlNode& item : Items)
      C()->AddItem(item.Attr(kCaption), item.Attr(kId), DepotBool(item.Attr(kChecked)));
  }
  void Store() override {
    // Bounded by both counts: a row added by code after Load has no element and is not stored.
    for (int i = 0; i < C()->Count() && i < int(Items.size()); ++i)
      Items[size_t(i)].SetAttr(kChecked, DepotBoolText(C()->Checked(i)));
  }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &TCheckListBox::CheckChanged, changed);
  }

 private:
  TXmlNodeList Items;
};

// Items come with the document as <item id caption/>; without them the combo box keeps its own,
// whose ids are their data, or their index when they have none.
class TComboAdapter : public TTypedAdapter<QComboBox> {
 public:
  using TTypedAdapter::TTypedAdapter;
  void Load() override {
    const TXmlNodeList items = Node.ChildElements(kItem);
    if (!items.empty()) {
      C()->clear();
      for (const TXmlNode& item : items) C()->addItem(item.Attr(kCaption), item.Attr(kId));
    }
    // An empty or unknown id gives -1, which clears the selection. The edit text must be set after
    // this, since changing the index replaces it: with no id and the text "Pear", the box ends up
    // showing "Pear" with nothing selected.
    C()->setCurrentIndex(IndexOfId(Node.Attr(kId)));
    if (C()->isEditable() && Node.HasAttr(kText)) C()->setEditText(Node.Attr(kText));
  }
  void Store() override {
    if (C()->isEditable()) {
      const QString text = C()->currentText();
      Node.SetAttr(kText, text);
      // Typing leaves currentIndex at the earlier choice, so the id is looked up by the text
      // itself. A text that matches no item is kept with an empty id.
      const int index = C()->findText(text, Qt::MatchExactly);
      Node.SetAttr(kId, index >= 0 ? IdAt(index) : QString());
    } else {
      const int index = C()->currentIndex();
      Node.SetAttr(kId, index >= 0 ? IdAt(index) : QString());
    }
  }
  void Connect(QObject* context, const std::function<void()>& changed) override {
    Follow(context, &QComboBox::currentIndexChanged, changed);
    // Typed text does not move the index and needs its own signal. A choice may raise both; the
    // depot drops the second because the element no longer changes.
    if (C()->isEditable()) Follow(context, &QComboBox::editTextChanged, changed);
  }

 private:
  // The third of the box's own items, having no data, gets the id "2". An item from the document
  // with an empty id still has valid data, so its id stays empty and does not become its index.
  QString IdAt(int index) const {
    const QVariant data = C()->itemData(index);
    return data.isValid() ? data.toString() : QString::number(index);
  }
  // The first item with the id wins. Empty is turned away before the search, so items with an
  // empty id are not selected by it.
  int IndexOfId(const QString& id) const {
    if (id.isEmpty()) return -1;
    for (int i = 0; i < C()->count(); ++i)
      if (IdAt(i) == id) return i;
    return -1;
  }
};

template <class A, class W>
std::unique_ptr<TDepotAdapter> Make(W* control, const TXmlNode& node) {
  return std::make_unique<A>(control, node);
}

}  // namespace

// The control must not be null: every cast would fail, and the error text reads its name. The
// adapter does not own the control.
std::unique_ptr<TDepotAdapter> MakeDepotAdapter(QWidget* control, const TXmlNode& node) {
  // Most derived kinds first: a link label is a label, a combo edit a line edit.
  if (auto* w = qobject_cast<TCheckListBox*>(control)) return Make<TCheckListAdapter>(w, node);
  if (auto* w = qobject_cast<QComboBox*>(control)) return Make<TComboAdapter>(w, node);
  if (auto* w = qobject_cast<QDateTimeEdit*>(control)) return Make<TDateAdapter>(w, node);
  // QDoubleSpinBox is not a QSpinBox, so it matches nothing here and ends at the exception.
  if (auto* w = qobject_cast<QSpinBox*>(control)) return Make<TSpinAdapter>(w, node);
  if (auto* w = qobject_cast<QLineEdit*>(control)) return Make<TLineEditAdapter>(w, node);
  if (auto* w = qobject_cast<QPlainTextEdit*>(control)) return Make<TPlainMemoAdapter>(w, node);
  if (auto* w = qobject_cast<QTextEdit*>(control)) return Make<TRichMemoAdapter>(w, node);
  if (auto* w = qobject_cast<TLinkLabel*>(control)) return Make<TLinkLabelAdapter>(w, node);
  if (auto* w = qobject_cast<QLabel*>(control)) return Make<TLabelAdapter>(w, node);
  // Check boxes and radio buttons pass, as does a push button made checkable; an ordinary push
  // button has no state to bind and is refused.
  if (auto* w = qobject_cast<QAbstractButton*>(control); w && w->isCheckable())
    return Make<TCheckAdapter>(w, node);
  // The depot makes all its adapters before it loads any, so this leaves the controls as they
  // were.
  throw EVymError(QStringLiteral("Элемент \"%1\" (%2) не может быть привязан к документу")
                      .arg(control->objectName(), QLatin1String(control->metaObject()->className())));
}
