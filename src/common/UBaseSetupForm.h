#pragma once
// The program's settings dialog over a page's settings document. Two transforms of the host's
// definition move the settings into the controls ("SetupPar2Dep.xsl", bound by control name) and
// back ("SetupDep2Par.xsl"); on OK the changed values are written to their files at once.

#include "xml/UXmlDom.h"

#include <QDialog>
#include <QSpinBox>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QMetaObject;
class QPushButton;
class QTabWidget;
class TComboEdit;
class TXMLDepot;

// A number box that lets a pasted text through: what is not an integer becomes "0", a lone sign
// stays until more is typed.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);
  // The text a typed or pasted Text becomes; nothing when it stays as it is.
  static std::optional<QString> CorrectedText(const QString& text);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
};

class TBaseSetupForm : public QDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TBaseSetupForm(QWidget* owner);
  // Only digits and backspace reach a print-limit box.
  static bool PrintLimitKeyPasses(const QKeyEvent& event);

  QTabWidget* PageControl;
  QWidget* TabSheet1;
  TComboEdit* eSharedPath;
  TSpinEdit* sePrintFailLimit;
  TSpinEdit* sePrintWarnLimit;
  QComboBox* cbPrintDefaultMethod;
  QCheckBox* chkConfirmOnExit;
  QCheckBox* chkShowUserMemo;
  QCheckBox* chkShowStatusBar;
  QCheckBox* chkUseTolVARMap;
  QCheckBox* chkSingleton;
  QCheckBox* chkHideLoadTabs;
  QFrame* PanelShortcuts;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  TXMLDepot* Depot;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void eSharedPathBeforeDialog();
};

// Shows the dialog of FormClass (TBaseSetupForm or a descendant) over the settings document and
// answers its result (QDialog::Accepted on OK). Raises without a "//shortcuts-frame" that makes a frame,
// or when the back transform gives no "params".
int ShowSetup(const QMetaObject& formClass, const TXmlNode& settingsNode, int pageIndex);

// A widget made from the class a definition node names (through its IVCLClass) with Owner, and given
// the node; it must be one of our frames.
QWidget* CreateVantrelComponentFromXMLNode(const TXmlNode& node, QWidget* owner);
