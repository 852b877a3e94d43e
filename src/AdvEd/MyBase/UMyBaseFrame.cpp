/*
 * Turns the page script's commands and the application's messages into work on the user's base. A
 * tolvar command enters through NavigateTolvarURLImpl, which recounts, converts or publishes, then
 * sends the URL on; window messages enter through WndProc and end in a recount or a script call.
 * Both work on the counts result file, whose address the script is given when the document
 * completes. The file is therefore rewritten before Refresh runs, and the ticks are stored in it
 * before publication starts.
 */
#include "UMyBaseFrame.h"

#include "UMyBase.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UBrowserPage.h"
#include "main/UComServer.h"
#include "main/UTolvarUrl.h"
#include "ui/UGuard.h"
#include "ui/USplashForm.h"
#include "ui/UWaitCursor.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"

#include <QCoreApplication>

VYM_COCLASS(TMyBaseFrameClass, "MyBaseFrameClass", TMyBaseFrame)

namespace {
// The words of Text between separators, without empty ones.
QStringList FillWordsList(const QString& text, QChar separator) {
  QStringList words;
  // SkipEmptyParts drops only parts of zero length, so blanks need the trimmed test: "a; ;; b "
  // gives "a" and "b". A path that itself contains the separator would be cut in two.
  for (const QString& word : text.split(separator, Qt::SkipEmptyParts))
    if (!word.trimmed().isEmpty()) words << word.trimmed();
  return words;
}
}  // namespace

TMyBaseFrame::TMyBaseFrame(QWidget* owner) : TMyBaseScriptFrame(owner) {}

void TMyBaseFrame::Recount() {
  TWaitCursor wait;
  RecountToFile(CountsFile);
}

void TMyBaseFrame::InitBase() {
  TWaitCursor wait;
  TSplashForm::LogStr(QString(), -1, 100);
  // The destructor clears the splash text on every way out, also when the definition node is
  // missing or making the base throws.
  struct TClear {
    ~TClear() { TSplashForm::Clear(); }
  } clear;
  InitMyBase(MountableNodeOrDie(XmlDef, QStringLiteral("my-base-count")));
  Recount();
}

// Works on a copy in memory and writes it back last: a path that selects nothing, several nodes or
// something other than a category throws before the file is touched, and no part of the list is
// stored.
void TMyBaseFrame::SaveListForPublication(const QString& list) {
  WithErrorContext(QStringLiteral("TMyBaseFrame.SaveListForPublication"), [&] {
    TXmlDocument counts = TXmlDocument::Load(CountsFile);
    const TXmlNode root = counts.DocumentElement();
    // Ticks left by a publication that failed are not published with this list.
    for (TXmlNode ticked : root.SelectNodes(QStringLiteral("//*[@checked-for-publication]")))
      ticked.RemoveAttr(QStringLiteral("checked-for-publication"));
    for (const QString& path : FillWordsList(list, u';')) {
      // For a root "r", the path "/r/a/b/c" is accepted, since three Parent steps from "c" reach
      // "r"; "/r/a/b" is refused as too shallow.
      const TXmlNodeList found = root.SelectNodes(path);
      // A category is an element three levels below the root.
      if (found.size() != 1 || !found[0].IsElement() || !(found[0].Parent().Parent().Parent() == root))
        throw EVymError(QStringLiteral("Путь \"%1\" не выбирает категорию").arg(path));
      TXmlNode(found[0]).SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
    }
    BytesToFile(counts.Bytes(), CountsFile);
  });
}

bool TMyBaseFrame::NavigateTolvarURLImpl(const QString& url) {
  if (!Active || !IsCommandUrl(url)) return false;
  // Answered here completely: the recount URL is not routed further.
  if (url.contains(QLatin1String("refresh-mybase-count"))) {
    Recount();
    return true;
  }
  bool handled = false;
  HidePages(url, handled);
  NeedUpdate(url, handled);
  if (url.contains(QLatin1String("execute-update-my-base"))) {
    // The conversion runs to its end before the update page is requested; if it throws, no
    // navigation follows.
    MyBaseConvert();
    NavigateTolvarURL(QStringLiteral("tolvar://nol5/update-my-base/"), nullptr, QStringLiteral("from=vym5"),
                      false);
    handled = true;
  }
  const QString list = UrlParamValue(ParseUrl(url).Params, QStringLiteral("list-for-publication"));
  if (!list.isEmpty()) {
    // MyBasePublish receives only the file name, so the ticks have to be on disk first. When
    // saving throws, nothing is published and no message is broadcast.
    SaveListForPublication(list);
    MyBasePublish(CountsFile);
    TopParentBroadcast(this, WM_CLEARMARKS);
    TopParentBroadcast(this, WM_BASECHANGED);
    NavigateTolvarURL(QStringLiteral("tolvar://nol5/update/"), nullptr, QStringLiteral("from=vym5"), false);
    handled = true;
  }
  RouteOwn(url, handled);
  // Comes after RouteOwn, so that a child page added by the routing is among those it shows.
  HtmlHeight(url, handled);
  // Runs the events queued meanwhile, so other handlers of this frame can be entered before this
  // call returns.
  QCoreApplication::processEvents();
  return handled;
}

// Before the first load there is nothing to refresh, as LoadBase will make the base then. Later
// the base is made anew from the definition, replacing the old one.
bool TMyBaseFrame::RefreshPage() {
  if (!Loaded) return true;
  InitBase();
  Recount();
  Refresh(false, QString());
  BroadcastMessageByControls(this, WM_LITEREFRESH);
  return true;
}

void TMyBaseFrame::NolSessionFinished(bool success) {
  // The host has sent the base and written its upload times: the published adverts get them now.
  if (success && GetMyBase()) {
    MyBaseApplyUploadedAll();
    Recount();
  }
  // Called last, so the counts file already holds the new figures when the script hears that the
  // session has ended.
  TMyBaseScriptFrame::NolSessionFinished(success);
}

void TMyBaseFrame::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_BASECHANGED:
      GuardedCall([&] {
        TWaitCursor wait;
        Recount();
        Refresh(false, QString());
      });
      return;
    case WM_SELECTPAGES: {
      if (!message.WParam) return;
      const QString url = reinterpret_cast<const TStringHolder*>(message.WParam)->Value;
      const TUrlParts parts = ParseUrl(url);
      // Only a URL whose pages-file names this page's tree is taken and answered with 1; for
      // others Result stays as it was, and the sender can tell the difference.
      if (UrlParamValue(parts.Params, QStringLiteral("pages-file"))
              .compare(QLatin1String("MyBasePages.xml"), Qt::CaseInsensitive) == 0) {
        GuardedCall([&] {
          Script(QStringLiteral("OnTreePagesSelect"),
                 {parts.Scheme + QStringLiteral("://") + parts.Host + parts.Path});
        });
        message.Result = 1;
      }
      return;
    }
    case WM_PUBLICATIONPAGE:
      GuardedCall(
          [&] { ExecScript(QStringLiteral("ActivateTablePublication(%1)").arg(qint64(message.WParam))); });
      return;
    case WM_WEBCABINETLINK: {
      if (!message.WParam) return;
      const TUrlParts parts = ParseUrl(reinterpret_cast<const TStringHolder*>(message.WParam)->Value);
      QString params = parts.Params;
      if (params.startsWith(u'?')) params = params.mid(1);
      QStringList kept;
      // The marker of where the link came from is dropped and the rest keeps its order:
      // "?a=1&from=webcabinet&b=2" reaches the script as "a=1&b=2".
      for (const QString& pair : params.split(u'&', Qt::SkipEmptyParts))
        if (pair.compare(QLatin1String("from=webcabinet"), Qt::CaseInsensitive) != 0) kept << pair;
      GuardedCall([&] {
        ExecScript(QStringLiteral("ActivateEndLevel(%1, %2)")
                       .arg(JsString(parts.Scheme + QStringLiteral("://") + parts.Host + parts.Path),
                            JsString(kept.join(u'&'))));
      });
      return;
    }
    default:
      TMyBaseScriptFrame::WndProc(message);
  }
}
