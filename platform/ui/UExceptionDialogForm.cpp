/*
 * Builds the error dialog in code: icon and message on top, the details below them, the button at
 * the bottom right. Run makes the dialog on the stack and blocks in exec until it is closed, so
 * its caller needs no cleanup.
 */
#include "UExceptionDialogForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TExceptionDialogForm::TExceptionDialogForm(QWidget* parent, const QString& text, const QString& details)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ExceptionDialogForm"));
  setWindowTitle(QStringLiteral("Ошибка"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);

  MessageLabel = new QLabel(this);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  // Failure texts quote file names and data: never read them as markup.
  MessageLabel->setTextFormat(Qt::PlainText);
  MessageLabel->setWordWrap(true);
  // Lets the person select the message with the mouse and copy it.
  MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  MessageLabel->setText(text);
  MessageLabel->setMinimumWidth(320);

  DetailsMemo = new QPlainTextEdit(this);
  DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
  DetailsMemo->setReadOnly(true);
  DetailsMemo->setPlainText(details);
  // A hidden memo takes no room in the layout, so a failure without details gives a small dialog.
  DetailsMemo->setVisible(!details.isEmpty());

  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(MessageLabel, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The memo is the only row with a stretch factor, so extra height goes to it while it is shown.
  layout->addWidget(DetailsMemo, 1);
  layout->addLayout(buttons);
}

void TExceptionDialogForm::Run(QWidget* parent, const QString& text, const QString& details) {
  TExceptionDialogForm dialog(parent, text, details);
  dialog.exec();
}
