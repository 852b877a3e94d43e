#pragma once
// The photos of an advert in the photo web viewer, optionally with the record's note underneath.
// All photos can be saved into a folder (each converted by the console image converter) or printed
// together with the advert's text.

#include "UHTMLPreviewForm.h"

#include "VymFrameLib/TPageDesc.h"

#include "xml/UXmlDom.h"

#include <QStringList>

#include <memory>
#include <optional>

class QProgressBar;
class QSplitter;
class QTemporaryDir;
class TAction;
class TActionList;

class TPhotoPreviewForm : public THTMLPreviewForm {
  Q_OBJECT
 public:
  TPhotoPreviewForm(QWidget* owner, TPageDesc* pageDesc);
  ~TPhotoPreviewForm() override;

  // Shows the viewer for the references, Link being the photo the person chose, and waits until it
  // is closed.
  static void ShowPhotos(TPageDesc* pageDesc, const QStringList& photos, const QString& link);
  // The address the viewer opens for the references.
  static QString PhotosUrl(const QStringList& photos, const QString& link);
  // The first entry that is not a photo of the photo server; nothing when all are.
  static std::optional<QString> FindInvalidPhotoUrl(const QStringList& list);

  // Saves every photo of the shown page into Folder; the files saved, in order.
  void SavePhotos(const QString& folder);
  const QStringList& SavedPhotos() const { return Photos; }
  QString NoteFileName() const { return NoteFile; }

  TActionList* ActionList;
  TAction* ActionSave;
  TAction* ActionPrint;
  QPushButton* SaveButton;
  QPushButton* PrintButton;
  QProgressBar* ProgressBar;
  QWidget* PanelWBNote;
  TWebBrowser* WBNote;
  QSplitter* SplitterNote;

 protected:
  void Navigate(const QString& url) override;
  void DocumentLoaded() override;
  void WBProgressChange(int progress, int progressMax) override;
  void LayoutButtons() override;
  void showEvent(QShowEvent* event) override;

 private:
  bool KeyHandler(int key, Qt::KeyboardModifiers modifiers);
  void ActionSaveExecute();
  void ActionPrintExecute();
  // A folder of this form's own that only the user can read: notes and print pages go there.
  QString PrivateFolder();
  QString HabitTextHtml() const;
  QStringList PhotoReferences();
  QString FetchPhoto(const QString& reference, const QString& target);
  QString ConvertPhoto(const QString& target);

  TPageDesc* PageDesc;
  QStringList Photos;
  QString NoteFile;
  TXmlNode NoteNode;
  std::unique_ptr<QTemporaryDir> Private;
  bool Centred = false;
};
