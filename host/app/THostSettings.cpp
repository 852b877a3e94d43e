/*
 * Reads and writes the host's own state in one ini file and answers from the definition's common
 * setup. Readers open the file with QSettings directly, while writers go through EditIniFile. A
 * page's view and sort travel between its tab's control and a group named after the page's URL.
 * The account store takes its login from the same file when first used and gets a password only
 * through SetAccount, which EditAccount calls when its dialog is accepted.
 */
#include "THostSettings.h"

#include "THostPageTab.h"

#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

QString HostSettingsFile() {
  return ExePath() + QStringLiteral("VymHost.ini");
}

TXmlNode PageDefinition(const THostPage& page) {
  // The path "." makes the page's own element the one whose mount is followed; a page without a
  // "mount" child is its own definition.
  return XPathExists(page.Node, QStringLiteral("mount")) ? MountableNodeOrDie(page.Node, QStringLiteral("."))
                                                         : page.Node;
}

TXmlNode HostCommonSetup() {
  // Without a definition root or a "common-setup" element the answer is a null node, so callers
  // must pass a default for whatever they read from it.
  const TXmlNode root = XMLDefRootNode();
  return root.IsNull() || !XPathExists(root, QStringLiteral("common-setup"))
             ? TXmlNode()
             : MountableNodeOrDie(root, QStringLiteral("common-setup"));
}

bool ConfirmOnExit() {
  return NodeAsBoolean(HostCommonSetup(), QStringLiteral("confirm-on-exit"), true);
}

bool OfferLastTabs() {
  // The setting is stored the other way round: hide-load-tabs true means no offer, and its default
  // of false means the tabs are offered.
  return !NodeAsBoolean(HostCommonSetup(), QStringLiteral("hide-load-tabs"), false);
}

QStringList LastTabs() {
  // A missing key reads as an empty list, the same as no tabs open.
  return QSettings(HostSettingsFile(), QSettings::IniFormat)
      .value(QStringLiteral("tabs/last"))
      .toStringList();
}

void SaveLastTabs(const QStringList& urls) {
  EditIniFile(HostSettingsFile(), [&](QSettings& settings) {
    // With no tabs the key is removed, so a list from an earlier run cannot be offered again.
    if (urls.isEmpty())
      settings.remove(QStringLiteral("tabs/last"));
    else
      settings.setValue(QStringLiteral("tabs/last"), urls);
  });
}

namespace {
QString PageKey(const THostPageTab& tab) {
  QString key = tab.Page().Url;
  key.replace(u'/', u'_').replace(u':', u'_');
  return QStringLiteral("pages/") + key;
}
}  // namespace

void SavePageState(THostPageTab& tab) {
  TComPtr<IPageFrameControl> control = tab.Control();
  if (!control) return;
  QString sort;
  control->GetSortXml(sort);
  const int view = control->GetViewIndex();
  EditIniFile(HostSettingsFile(), [&](QSettings& settings) {
    settings.setValue(PageKey(tab) + QStringLiteral("/view"), view);
    settings.setValue(PageKey(tab) + QStringLiteral("/sort"), sort);
  });
}

void RestorePageState(THostPageTab& tab) {
  TComPtr<IPageFrameControl> control = tab.Control();
  if (!control) return;
  QSettings settings(HostSettingsFile(), QSettings::IniFormat);
  // The default -1 marks a view that was never saved; it and an empty sort leave the page as its
  // definition set it up.
  const int view = settings.value(PageKey(tab) + QStringLiteral("/view"), -1).toInt();
  const QString sort = settings.value(PageKey(tab) + QStringLiteral("/sort")).toString();
  if (view >= 0) control->SetViewIndex(view);
  if (!sort.isEmpty()) control->SetSortXml(sort);
}

TAccountStore& TAccountStore::Instance() {
  // Created on first use and kept through a pointer, so no destructor runs at exit. The extra
  // reference keeps balanced AddRef and Release calls by users from bringing the count to zero.
  static TAccountStore* store = [] {
    auto* s = new TAccountStore;
    s->AddRef();  // held by the process
    return s;
  }();
  return *store;
}

TAccountStore::TAccountStore() {
  QSettings settings(HostSettingsFile(), QSettings::IniFormat);
  Login = settings.value(QStringLiteral("account/login")).toString();
}

bool TAccountStore::HasCurrentAccount() {
  // After a restart the login comes back from the file but the password is empty, so this stays
  // false until SetAccount is given both.
  return !Login.isEmpty() && !Password.isEmpty();
}
QString TAccountStore::CurrentLogin() {
  return Login;
}
QString TAccountStore::CurrentPassword() {
  return Password;
}

void TAccountStore::SetAccount(const QString& login, const QString& password) {
  Login = login;
  Password = password;
  // Kept for this run even when the file cannot take it: the person is told and may try again.
  EditIniFile(HostSettingsFile(),
              [&](QSettings& settings) { settings.setValue(QStringLiteral("account/login"), login); });
}

bool EditAccount(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("AccountDialog"));
  dialog.setWindowTitle(QStringLiteral("Учётная запись"));
  auto* form = new QFormLayout(&dialog);
  // The fields have no parent yet; adding them to the form's rows hands them to the dialog. The
  // password field starts blank instead of showing that one is held, so accepting it blank stores
  // an empty password.
  auto* login = new QLineEdit(TAccountStore::Instance().CurrentLogin());
  login->setObjectName(QStringLiteral("eLogin"));
  auto* password = new QLineEdit;
  password->setObjectName(QStringLiteral("ePassword"));
  password->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("&Логин:"), login);
  form->addRow(QStringLiteral("&Пароль:"), password);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Only the login is trimmed, since spaces may be part of a password.
  TAccountStore::Instance().SetAccount(login->text().trimmed(), password->text());
  return true;
}
