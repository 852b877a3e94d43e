#pragma once
// The print-form component that definitions name by class: it prints the report that a list page
// hands over (through the printer dialog, which can also print to PDF), or writes the export file
// the document asks for. While it works it shows its progress with "Отмена"; WM_CANCELPRINT stops it
// too. An export goes into a temporary file beside the target, renamed into place only when whole.

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"
#include "ui/UBaseModalForm.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
struct TReport;

// The class object the factory creates from "//print-form"; it answers the form's class.
class TPrintFormClass : public TComObject<IVCLClass> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{5C0E2A61-7B3D-4F0E-9C58-2D7F1A9E4B36}");
  static constexpr const char* ProgId = kPrintFormProgId;
  HRESULT GetClass(const QMetaObject** result) override;
};

class TPrintForm : public TBaseModalForm, public IXMLDefinable, public IParamDepot {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TPrintForm(QWidget* owner = nullptr);

  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HRESULT Init(IUnknown* xmlDef) override;
  // Prints or exports the print document given as XML text.
  HRESULT SetParams(const QString& xml) override;
  HRESULT GetParams(IUnknown** params) override;
  void WndProc(TMessage& message) override;

  // The work itself, for the printer the person chose.
  bool PrintReport(const TReport& report, QPrinter& printer);
  // False when cancelled; the file then stays as it was.
  bool ExportReport(const TReport& report, const QString& fileName);
  bool IsCancelled() const { return Cancelled; }

  QLabel* ProgressLabel;
  QProgressBar* ProgressBar;
  QPushButton* CancelButton;

 private:
  bool Progress(int done, int total);
  QString DefaultFileName(const QString& extension) const;

  TXmlNode Node;
  bool Cancelled = false;
};
