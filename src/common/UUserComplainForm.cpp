/*
 * Asks the person for a complaint about an advert and builds the texts that carry it.
 * ShowUserComplainForm runs the modal form and hands back the description; ComplaintSubject and
 * ComplaintBody turn strings into the two texts, and LogSendDocument wraps such a pair in XML. The
 * form ends with code 1 for sending and 2 for cancelling, from the buttons and the keys alike, and
 * ShowUserComplainForm takes only 1 as consent.
 */
#include "UUserComplainForm.h"

#include "ui/UKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringEncoder>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

// Gives the widget its object name and returns it with its own type, so that creation, naming and
// assignment fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// One text as CDATA sections, with what they cannot carry as character references between them.
QString CDataText(const QString& text) {
  QStringEncoder encoder("windows-1251");
  QStringDecoder decoder("windows-1251");
  QString out = QStringLiteral("<![CDATA[");
  // Goes by code points, not UTF-16 units: an emoji is two units, and halves tested one by one
  // would give two invalid references instead of one.
  for (const char32_t point : text.toUcs4()) {
    const QString ch = QString::fromUcs4(&point, 1);
    // The converter substitutes what it cannot encode: a character that does not come back unchanged
    // has no place in the code page.
    if (QString(decoder.decode(encoder.encode(ch))) != ch) {
      // A reference is not expanded inside CDATA, so the section closes before it and a new one
      // opens after it. U+1F600 becomes the reference with hexadecimal 1f600.
      out += QStringLiteral("]]>&#x%1;<![CDATA[").arg(quint32(point), 0, 16);
      continue;
    }
    out += ch;
    // A section cannot hold its own end: it closes before ">" and the next one carries it.
    if (out.endsWith(QStringLiteral("]]>"))) out.insert(out.size() - 1, QStringLiteral("]]><![CDATA["));
  }
  return out + QStringLiteral("]]>");
}

}  // namespace

TUserComplainForm::TUserComplainForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("UserComplainForm"));
  setWindowTitle(QStringLiteral("Отправка жалобы"));
  resize(607, 440);
  SetPosition(TPosition::MainFormCenter);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(5, 5, 5, 5);

  Splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  PanelHabitText = Named(new QFrame(Splitter), "PanelHabitText");
  auto* left = new QVBoxLayout(PanelHabitText);
  left->setContentsMargins(0, 0, 0, 0);
  Label1 = Named(new QLabel(QStringLiteral("Текст объявления"), PanelHabitText), "Label1");
  MemoHabitText = Named(new QPlainTextEdit(PanelHabitText), "MemoHabitText");
  MemoHabitText->setReadOnly(true);
  left->addWidget(Label1);
  left->addWidget(MemoHabitText, 1);
  PanelComplainText = Named(new QFrame(Splitter), "PanelComplainText");
  auto* right = new QVBoxLayout(PanelComplainText);
  right->setContentsMargins(0, 0, 0, 0);
  Label2 =
      Named(new QLabel(QStringLiteral("Описание проблемы (описание ошибок или неточностей в объявлении)"),
                       PanelComplainText),
            "Label2");
  Label2->setWordWrap(true);
  MemoComplainText = Named(new QPlainTextEdit(PanelComplainText), "MemoComplainText");
  MemoComplainText->installEventFilter(this);
  right->addWidget(Label2);
  right->addWidget(MemoComplainText, 1);
  Splitter->addWidget(PanelHabitText);
  Splitter->addWidget(PanelComplainText);
  // The two widths add up to the form's initial 607, so the panes start at 209 and 398; with the
  // stretch factor below, extra width goes to the description.
  Splitter->setSizes({209, 607 - 209});
  Splitter->setStretchFactor(1, 1);
  root->addWidget(Splitter, 1);

  Panel1 = Named(new QFrame(this), "Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(0, 4, 0, 0);
  buttons->addStretch(1);
  ButtonOk = Named(new QPushButton(QStringLiteral("Отправить"), Panel1), "ButtonOk");
  ButtonOk->setToolTip(QStringLiteral("Ctrl+Enter"));
  ButtonOk->setDefault(true);
  ButtonCancel = Named(new QPushButton(QStringLiteral("Отмена"), Panel1), "ButtonCancel");
  ButtonCancel->setToolTip(QStringLiteral("Esc"));
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  root->addWidget(Panel1);
  // Code 1 is what ShowUserComplainForm checks for; a change here must also be made there and in
  // FormKeyDown.
  connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });

  // The section name has a "t" that the object name "UserComplainForm" lacks, so neither can be
  // derived from the other.
  FormStorage().SetSection(QStringLiteral("UserComplaintForm"));
  FormStorage().SetStoredProperties({QStringLiteral("PanelHabitText.Width")});
  MemoComplainText->setFocus();
}

bool TUserComplainForm::FormKeyDown(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return true;
  }
  // Key_Return is the main key and Key_Enter the one on the keypad. Without Ctrl the key is not
  // taken, which leaves plain Enter to the memo for a new line.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() & Qt::ControlModifier) {
    done(1);
    return true;
  }
  return false;
}

void TUserComplainForm::MemoComplainTextEnter() {
  SetRU();
}

void TUserComplainForm::keyPressEvent(QKeyEvent* event) {
  // Keys the form does not take go on to the base class, so its own handling stays in force.
  if (!FormKeyDown(event)) TBaseModalForm::keyPressEvent(event);
}

bool TUserComplainForm::eventFilter(QObject* watched, QEvent* event) {
  // The memo sees the keys first: the form's keys work there too.
  if (watched == MemoComplainText) {
    if (event->type() == QEvent::FocusIn) MemoComplainTextEnter();
    // Returning true stops the event here, so the memo does not get a key that has already closed
    // the form.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
  }
  return TBaseModalForm::eventFilter(watched, event);
}

bool ShowUserComplainForm(const QString& advertText, QString& complaintText) {
  TUserComplainForm form(QApplication::activeWindow());
  form.MemoHabitText->setPlainText(advertText);
  form.MemoComplainText->setFocus();
  // On any other result complaintText keeps what the caller had in it. A confirmed but blank
  // description still returns true, with an empty string.
  if (form.exec() != 1) return false;
  complaintText = form.MemoComplainText->toPlainText().trimmed();
  return true;
}

QString ComplaintSubject(const QString& title, const QString& description) {
  QString subject = title + QStringLiteral(": жалоба");
  if (description.isEmpty()) return subject;
  // Thirty characters as the person sees them: an emoji or a letter with its accent is never halved.
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, description);
  int count = 0;
  qsizetype end = 0;
  // A description of 31 plain letters stops at end 30 and gets "..."; one of exactly 30 ends at
  // its own size and gets none. A shorter one leaves the loop when end reaches the size.
  while (count < 30 && end < description.size()) {
    end = characters.toNextBoundary();
    if (end < 0) end = description.size();
    ++count;
  }
  subject += QStringLiteral(" (") + description.left(end) +
             (end < description.size() ? QStringLiteral("...") : QString()) + QStringLiteral(")");
  return subject;
}

QString ComplaintBody(const QString& advertText, const QString& description) {
  return QStringLiteral("Текст объявления: \r\n\r\n") + advertText + QStringLiteral("\r\n\r\n") +
         QStringLiteral("Описание проблемы: \r\n\r\n") + description;
}

QByteArray LogSendDocument(const QString& subject, const QString& body) {
  const QString text =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><log-send>  <subj-text>") +
      CDataText(subject) + QStringLiteral("</subj-text>  <body-text>") + CDataText(body) +
      QStringLiteral("</body-text></log-send>");
  // CDataText has already replaced characters outside the code page with ASCII references, so this
  // encoding matches the declaration in the header and substitutes nothing in the texts.
  QStringEncoder encoder("windows-1251");
  return encoder.encode(text);
}
