// The import of advert files of the "МАКЛЕР" format, on every page that shows its command.
#include "UBasePageEdFrame.h"

#include "AdvEd/MskHabitEd/UMakImport.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UUserDialogs.h"

void TBasePageEdFrame::ActionImportMakExecute() {
  TFileDialogOptions options;
  // The dialog is titled with the command that opened it.
  options.Caption = ActionImportMak->Caption();
  options.Dir = GetImportLastPath();
  options.Filter = MakFileFilter();
  const std::optional<QString> file = GetOpenFileName(options, this);
  if (!file) return;
  TMakImportTarget target;
  target.MainLayer = MainLayer()->DataLayer();
  target.Definition = Definition();
  target.MarkBaseModified = [this] { MarkBaseModified(); };
  target.NotifyBaseChanged = [this] { NotifyBaseChanged(); };
  target.RefreshMainLayer = [this] { MainLayer()->Refresh(); };
  target.Parent = this;
  RunMakImport(target, *file);
  SetImportLastPath(*file);
  SetFocusOnGrid();
}
