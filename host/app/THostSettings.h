#pragma once
// What the host keeps for itself: the state of each page (view and sort) and the web account.

#include "THostDefinition.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComObject.h"

class QWidget;
class THostPageTab;

// "VymHost.ini" in the program folder.
QString HostSettingsFile();

// The definition node that a page's "page" element mounts, or the element itself.
TXmlNode PageDefinition(const THostPage& page);

// The settings every page shares, as the settings dialog last wrote them.
TXmlNode HostCommonSetup();
// Whether the settings ask before the program ends, and offer the last tabs at start.
bool ConfirmOnExit();
bool OfferLastTabs();
// The pages open when the window last closed, in tab order.
QStringList LastTabs();
void SaveLastTabs(const QStringList& urls);

void SavePageState(THostPageTab& tab);
void RestorePageState(THostPageTab& tab);

// The current web account. The login is kept in the host's settings; the password only in memory,
// so it is never written anywhere.
class TAccountStore : public TComObject<IAccountStore> {
 public:
  static TAccountStore& Instance();
  bool HasCurrentAccount() override;
  QString CurrentLogin() override;
  QString CurrentPassword() override;
  void SetAccount(const QString& login, const QString& password);

 private:
  TAccountStore();
  QString Login;
  QString Password;
};

// The dialog "Учётная запись"; true when the user confirmed.
bool EditAccount(QWidget* parent);
