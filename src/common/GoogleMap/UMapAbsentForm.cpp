/*
 * Builds a modal warning in code: a message beside an icon, a tinted panel with a download link,
 * and one closing button. Execute fills in the message and blocks until the dialog is closed. A
 * click in the panel goes through JvLinkLabelLinkClick to OpenLink, which hands the address to
 * RunURL. The support line is read from the map settings while the dialog is built, the download
 * address only on a click.
 */
#include "UMapAbsentForm.h"

#include "UMapSetup.h"

#include "ui/UApplication.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Creates both icons visible; Execute hides the critical one. The widgets belong to the dialog
// through their Qt parents, so nothing here is deleted by hand.
TMapAbsentForm::TMapAbsentForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MapAbsentForm"));
  setWindowTitle(QStringLiteral("Ошибка"));
  resize(447, 191);
  const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  WarnImage = new QLabel(this);
  WarnImage->setObjectName(QStringLiteral("WarnImage"));
  WarnImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon));
  ErrImage = new QLabel(this);
  ErrImage->setObjectName(QStringLiteral("ErrImage"));
  ErrImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(icon));
  MsgLabel = new QLabel(this);
  MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
  MsgLabel->setWordWrap(true);
  // The message carries file paths and system error text, so plain text keeps any "<" or "&" in it
  // from being read as markup.
  MsgLabel->setTextFormat(Qt::PlainText);

  auto* info = new QFrame(this);
  info->setObjectName(QStringLiteral("InfoPanel"));
  info->setAutoFillBackground(true);
  QPalette palette = info->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  info->setPalette(palette);
  JvLinkLabel = new QLabel(info);
  JvLinkLabel->setObjectName(QStringLiteral("JvLinkLabel"));
  JvLinkLabel->setWordWrap(true);
  JvLinkLabel->setTextFormat(Qt::RichText);
  // The text is our own markup; only the telephone line comes from the settings.
  JvLinkLabel->setText(
      QStringLiteral("Во избежание подобных неприятностей рекомендуется использовать <br><b>бесплатную карту "
                     "Москвы и Подмосковья</b>.<br>Установить программу можно <a href=\"download\" "
                     "style=\"font-weight:bold; text-decoration:underline\">отсюда</a>.<br><br>") +
      MapSetting(QStringLiteral("support-phone")).toHtmlEscaped());
  // The href "download" is only a marker: the handler ignores the activated link and looks up the
  // real address itself.
  connect(JvLinkLabel, &QLabel::linkActivated, this, Guarded([this] { JvLinkLabelLinkClick(); }));
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->addWidget(JvLinkLabel);

  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  auto* images = new QVBoxLayout;
  images->addWidget(WarnImage);
  images->addWidget(ErrImage);
  images->addStretch();
  top->addLayout(images);
  top->addWidget(MsgLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(info);
  layout->addWidget(close, 0, Qt::AlignHCenter);
}

void TMapAbsentForm::Execute(const QString& text) {
  TMapAbsentForm form(ApplicationMainForm());
  form.setWindowTitle(QStringLiteral("  Внимание"));
  form.MsgLabel->setText(text);
  form.ErrImage->hide();
  form.exec();
}

// The prefix is added only when missing: "a@b" becomes "mailto:a@b", while "mailto:a@b" passes
// unchanged.
void TMapAbsentForm::OpenLink(const QString& link) {
  RunURL(link.contains(u'@') && !link.startsWith(QStringLiteral("mailto:")) ? QStringLiteral("mailto:") + link
                                                                            : link);
}

void TMapAbsentForm::JvLinkLabelLinkClick() {
  OpenLink(MapSetting(QStringLiteral("map-download-url")));
}
