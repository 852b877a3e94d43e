/*
 * These helpers answer questions about a page: what its current record says, and under which names
 * its data is kept. Record queries go through the page's context to a control object and from
 * there to the record, while names are derived from the description's own strings. The last helper
 * finds the application's main form by interface.
 */
#include "UVymGlobals.h"

#include "com/UDomObject.h"
#include "ui/UApplication.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>

namespace {
TComPtr<IPageFrameControl> ControlOf(TPageDesc* pageDesc) {
  VYM_ASSERT_HOST(
      pageDesc && pageDesc->Context,
      "TPageDesc::Context is not set: the host puts its object for the page (IPageContext) there");
  TComPtr<IPageFrameControl> control;
  // The context may leave the control null; callers test for that.
  pageDesc->Context->GetPageControl(reinterpret_cast<IPageFrameControl**>(control.PutVoid()));
  return control;
}
}  // namespace

QString GetObjectText(TPageDesc* pageDesc, bool withSection, bool withId, const QString& separator) {
  TComPtr<IPageFrameControl> control = ControlOf(pageDesc);
  QString text;
  if (control) control->GetRecordText(withSection, withId, separator, text);
  return text;
}

bool GetObjectNote(TPageDesc* pageDesc, TXmlNode& node) {
  TComPtr<IPageFrameControl> control = ControlOf(pageDesc);
  if (!control) return false;
  TComPtr<IUnknown> object;
  const bool found = control->GetRecordNote(reinterpret_cast<IUnknown**>(object.PutVoid()));
  // The node is overwritten even when no note was found; only the exit without a control leaves it
  // untouched.
  node = DomNodeOf(object.Get());
  return found;
}

QString MakeTimestampedName(TPageDesc* pageDesc) {
  VYM_ASSERT(pageDesc);
  QString name = pageDesc->Section.isEmpty() ? pageDesc->Title : pageDesc->Section;
  name.replace(u'/', u'_').replace(u'\\', u'_');
  return name + QDateTime::currentDateTime().toString(QStringLiteral(" dd-MM-yy_hh-mm-ss"));
}

QString MakeFrameKey(const QObject* frame, TPageDesc* pageDesc, bool isIWant) {
  VYM_ASSERT(frame);
  VYM_ASSERT(pageDesc);
  QString key;
  if (isIWant) {
    key = pageDesc->Url;
    key.remove(QStringLiteral("tolvar://vym5/iwant/"), Qt::CaseInsensitive);
  } else {
    key = QString::fromLatin1(frame->metaObject()->className()) + u'_' + pageDesc->Url;
  }
  key.replace(u'/', u'_').replace(u':', u'_').replace(u'-', u'_');
  if (isIWant && key.endsWith(u'_')) key.chop(1);
  return key;
}

TComPtr<IVymMainForm> GetVymMainForm() {
  return VCLSupports<IVymMainForm>(ApplicationMainForm());
}
