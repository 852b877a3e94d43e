#pragma once
// The photo upload dialog: a local page in which the person picks a picture; the picture is
// converted by the console image converter, previewed, and posted to the photo server, whose answer
// page names the new photo's id.

#include "ui/UBaseModalForm.h"
#include "ui/UUserDialogs.h"

#include <QStringList>

#include <optional>

class TAction;
class TActionList;
class TWebBrowser;

class TPictureUploadForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit TPictureUploadForm(QWidget* owner = nullptr);
  ~TPictureUploadForm() override;

  TWebBrowser* WB;
  TActionList* Actions;
  TAction* CloseAction;
  TFileDialogOptions OpenPictureDialog;

  int MaxWidth = 320;
  int MaxHeight = 240;
  QString ConvertedFile;  // waiting to be sent; empty when none
  int PictureId = 0;      // the id the server gave

  // The upload page's commands: choose, convert and preview a picture; send it.
  void FileOpen();
  void SendPicture(const QString& fileName);
  // Every completed page: the size limits, and the id when the server answered with one. A post that
  // reached no photo service brings the upload page back with that said in its own words.
  void DocumentComplete(const QUrl& url = QUrl(), bool ok = true);
  static QString ServiceUnreachableText();
  // Internal links of the pages; true for every "tolvar://" link, which the browser must not follow.
  bool BeforeNavigate(const QUrl& url);

 private:
  void ReadLimits();
  void ShowPreview();
  // The store's file of Id when it holds one with bytes other than Bytes.
  static std::optional<QString> OtherStoredPhoto(int id, const QByteArray& bytes);
  QString PendingError;  // shown once the upload page is back
};

// The id of the uploaded photo; nothing when the dialog was closed without one. The photo store
// must be writable.
std::optional<int> ShowPictureUploadDialog();

// The multipart body of an upload of FileName's bytes in the field "userfile", and its content type.
inline constexpr char kUploadBoundary[] = "7d015813802c47d015813802c4";
QByteArray PictureUploadBody(const QString& fileName, const QByteArray& bytes);

struct TConversion {
  bool Ok = false;
  QString OutFile;
  QString ErrorText;
};
// InFile fitted into MaxW by MaxH as "temp.png" (gif, png, bmp) or "temp.jpeg" in the photo store.
TConversion ConvertImageForUpload(const QString& inFile, int maxW, int maxH);

struct TConverterRun {
  bool Done = false;  // it ran and ended with a code of 0 or below
  int ExitCode = 0;
  QString ErrorText;
};
// The converter of the photo settings with these arguments. One that cannot start, or that crashes,
// has not done its work.
TConverterRun RunImageConverter(const QStringList& args);

struct TProcessResult {
  bool Started = false;
  bool Crashed = false;
  int ExitCode = 0;  // as the program returned it, -2 and all
  QString ErrorText;
};
// Runs the program in the host program's folder and waits, without a time limit, for it to end.
TProcessResult RunProcessAndWait(const QString& program, const QStringList& args);
// The converter's answer for a file that is no picture.
inline bool IsNotImageExitCode(int code) {
  return code == -2;
}
