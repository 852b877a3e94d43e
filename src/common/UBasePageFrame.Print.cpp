// Printing and export of the grid's records: the print command, the print menu and its default
// item, and the dialog the page hands its records to.
#include "UBasePageFrame.h"
#include "UPrePrintForm.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QGuiApplication>
#include <QMenu>

// The constructor calls this after BuildActions and BuildMenus, because it needs ActionPrint and
// walks the items pmPrint holds at that moment. An item added to the menu later gets no handler
// here. The modifier keys are read when the item is triggered, not when it is wired.
void TBasePageFrame::WirePrintCommands() {
  ActionPrint->OnExecute = [this] { ActionPrintExecute(); };
  for (QAction* item : pmPrint->actions())
    connect(item, &QAction::triggered, this,
            Guarded([this, item] { miExportToFileClick(item, QGuiApplication::keyboardModifiers()); }));
}

// Uses the method that ReadSetup loaded or that a Shift-click chose last.
void TBasePageFrame::ActionPrintExecute() {
  WithErrorContext(ClassName() + QStringLiteral(".ActionPrintExecute"), [&] {
    Print(PrintMethod);
    ShowNextBottomBanner();
  });
}

void TBasePageFrame::miExportToFileClick(QAction* item, Qt::KeyboardModifiers modifiers) {
  WithErrorContext(ClassName() + QStringLiteral(".miExportToFileClick"), [&] {
    const int tag = item->data().toInt();
    // With Shift held, the item also becomes the default: its tag goes to PrintMethod, it alone
    // turns bold, and the settings are saved before printing starts.
    if (modifiers & Qt::ShiftModifier) {
      PrintMethod = tag;
      for (QAction* other : pmPrint->actions()) {
        QFont font = other->font();
        font.setBold(other == item);
        other->setFont(font);
      }
      pmPrint->setDefaultAction(item);
      SaveSetup();
    }
    Print(tag);
    ShowNextBottomBanner();
  });
}

void TBasePageFrame::Print(int kind) {
  TDataLayerWrap* content = Grid->GetContent();
  // The print menu is open before the first search too: no list is an empty one.
  if (!content || !content->GetActive() || content->RecordCount() == 0) {
    ShowWarning(QStringLiteral("Нет данных для печати"), ActionPrint->text(), this);
    Grid->setFocus();
    return;
  }
  // Only kind 5 asks for view type "2"; kinds such as 0 get "1".
  const QString viewTypes = kind == 5 ? QStringLiteral("2") : QStringLiteral("1");
  // While only marked records are shown, the form is given UnfilteredCount instead of the record
  // count of the grid's content.
  const int count = Grid->GetShowOnlyMarked() ? UnfilteredCount : content->RecordCount();
  TPrePrintForm form(this);
  form.SetHistoryAllowed(CanPrintWithHistory());
  // The section names the export file, and the title steps in when the section is empty. The name
  // is written into XmlDef before Execute because the form receives it through that definition.
  QString name = PageDesc ? PageDesc->Section : QString();
  if (name.isEmpty() && PageDesc) name = PageDesc->Title;
  SetNodeValue(XmlDef, QStringLiteral("//export/default-file-name"), name);
  form.Execute(XmlDef, ViewsNode, viewTypes, kind, count, Grid, GetPrcUnit());
  if (kind == 0) Grid->setFocus();
}
