/*
 * Builds the import error dialog in code and runs it modally. ShowImportError makes the form,
 * folds the details away, fills in the texts and reduces the outcome to retry or cancel. The
 * form's size follows its contents, so showing or hiding the details resizes it, after which it is
 * centred again.
 */
#include "UImportErrorForm.h"

#include "ui/USplashForm.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

namespace {
constexpr int kButtonsHeight = 48;
constexpr int kDetailsHeight = 215;

// Uses the widget's present size, so it must run after adjustSize. In a work area of 1920 by 1040
// at the origin, a dialog of 420 by 138 goes to (749, 450). With no screen at all the widget stays
// where it is.
void CentreOnScreen(QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}
}  // namespace

TImportErrorForm::TImportErrorForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ImportErrorForm"));
  setWindowTitle(QStringLiteral("Ошибка импорта"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  PanelMessage = new QFrame(this);
  PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
  ImageWarning = new QLabel(PanelMessage);
  ImageWarning->setObjectName(QStringLiteral("ImageWarning"));
  ImageWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  ImageWarning->setAlignment(Qt::AlignTop);
  LabelMessage = new QLabel(PanelMessage);
  LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
  LabelMessage->setWordWrap(true);
  // Plain text keeps a file name or message that contains tags from being rendered as rich text.
  LabelMessage->setTextFormat(Qt::PlainText);
  LabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* message = new QHBoxLayout(PanelMessage);
  message->addWidget(ImageWarning);
  message->addWidget(LabelMessage, 1);

  PanelButtons = new QFrame(this);
  PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
  PanelButtons->setFixedHeight(kButtonsHeight);
  ButtonDetails = new QPushButton(QStringLiteral("Подробности >>"), PanelButtons);
  ButtonDetails->setObjectName(QStringLiteral("ButtonDetails"));
  // Dialog buttons are auto-default unless told otherwise, and Enter would then press whichever
  // has the focus. Switched off here and on Cancel, it leaves Enter to Retry.
  ButtonDetails->setAutoDefault(false);
  ButtonRetry = new QPushButton(QStringLiteral("Повторить"), PanelButtons);
  ButtonRetry->setObjectName(QStringLiteral("ButtonRetry"));
  ButtonRetry->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Отменить"), PanelButtons);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  ButtonCancel->setAutoDefault(false);
  for (QPushButton* b : {ButtonRetry, ButtonCancel})
    b->setToolTip(QStringLiteral("корректность работы не гарантируется"));
  auto* buttons = new QHBoxLayout(PanelButtons);
  buttons->addWidget(ButtonDetails);
  buttons->addStretch(1);
  buttons->addWidget(ButtonRetry);
  buttons->addWidget(ButtonCancel);

  DetailsMemo = new QPlainTextEdit(this);
  DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
  DetailsMemo->setReadOnly(true);
  DetailsMemo->setFixedHeight(kDetailsHeight);
  DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelMessage, 1);
  layout->addWidget(PanelButtons);
  layout->addWidget(DetailsMemo);
  // Ties the dialog to its size hint: it cannot be resized by hand and follows the details as they
  // come and go.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  PanelMessage->setMinimumSize(420, 90);

  connect(ButtonDetails, &QPushButton::clicked, this, &TImportErrorForm::ButtonDetailsClick);
  // The number given to done is what exec returns in ShowImportError.
  connect(ButtonRetry, &QPushButton::clicked, this, [this] { done(kRetry); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}

void TImportErrorForm::ButtonDetailsClick() {
  // isHidden reads the memo's own flag. Before the dialog is shown isVisible would be false for
  // every child, and the first call from ShowImportError would show the details instead of folding
  // them.
  const bool show = DetailsMemo->isHidden();
  DetailsMemo->setVisible(show);
  ButtonDetails->setText(show ? QStringLiteral("Подробности <<") : QStringLiteral("Подробности >>"));
  adjustSize();
  CentreOnScreen(this);
}

int ShowImportError(const QString& message, const QString& details, QWidget* parent) {
  TSplashForm::Clear();
  TImportErrorForm form(parent);
  form.ButtonDetailsClick();  // the details start hidden
  form.LabelMessage->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")) + QStringLiteral(": ") +
                             message);
  form.DetailsMemo->setPlainText(details);
  // Sized again because the message and its wrapping were not known when the details were folded.
  form.adjustSize();
  CentreOnScreen(&form);
  // Closing by the title bar or Esc is cancelling.
  const int result = form.exec();
  // Esc makes exec return 0, which is neither answer, so everything but kRetry is turned into
  // kCancel.
  return result == TImportErrorForm::kRetry ? TImportErrorForm::kRetry : TImportErrorForm::kCancel;
}
