#pragma once
// A local HTML report, maximised, with print, print preview and a look at its folder.

#include "ui/UBaseModalForm.h"

class QPrinter;
class TAction;
class TActionList;
class TWebBrowser;

class THtmlPrintForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit THtmlPrintForm(QWidget* owner = nullptr);
  ~THtmlPrintForm() override;

  // Shows FileName until the person closes it; true when closed through "Закрыть".
  static bool ShowHtmlFile(const QString& fileName, const QString& caption);

  const QString& FileName() const { return File; }
  void SetFileName(const QString& file);
  // Prints the report to Printer and waits until it is done; false when printing failed.
  bool PrintTo(QPrinter& printer);

  TActionList* ActionList;
  TAction* ActionPrint;
  TAction* ActionPreview;
  TAction* ActionOpenFolder;
  TAction* ActionClose;
  TWebBrowser* WB;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void WndProc(TMessage& message) override;
  virtual bool BrowserWndProc(int key, Qt::KeyboardModifiers modifiers);

 private:
  void WMMaximizeReport();
  void ActionPrintExecute();
  void ActionPreviewExecute();
  void ActionOpenFolderExecute();
  void ActionCloseExecute();

  QString File;
};

// Printers the system offers.
int PrinterCount();
