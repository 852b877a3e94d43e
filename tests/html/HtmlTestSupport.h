#pragma once
// What the routing, frame and balloon tests share: a recording URL action, a main form that records
// what pages ask of it, a widget that records broadcasts, and waiting for the browser.

#include "VymFrameLib/VymComponents.h"
#include "VymFrameLib/VymInterfaces.h"
#include "VymFrameLib/VymMessages.h"

#include "TestSupport.h"

#include "com/UComObject.h"
#include "ui/UApplication.h"
#include "ui/UMessages.h"
#include "xml/UXmlDom.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <vector>

struct TActionCall {
  QString Url;
  QString Params;
  IVymMainForm* Host;
};

// "Test.RecordingAction": every call is kept.
class TRecordingAction : public TComObject<IUrlAction> {
 public:
  static inline std::vector<TActionCall> Calls;
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override {
    Calls.push_back({url, params, host});
    return S_OK;
  }
};

// Registers the test's action classes: the recorder, one that fails and one that is no action.
void RegisterTestActions();
void UnregisterTestActions();

// Loads Xml as the definition root from a file in Folder, with "actions.xml" beside it, and forgets
// the cached "actions" section.
TXmlDocument InstallDefinition(const TTempFolder& folder, const QByteArray& rootXml,
                               const QByteArray& actionsXml);

// A main form: answers IVymMainForm and records titles and browser keys.
class TFakeMainForm : public QWidget, public IInterfaceProvider, public IVymMainForm {
 public:
  TFakeMainForm();
  ~TFakeMainForm() override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString& url, int, const QString&, const QString&, int, IUnknown**) override {
    Opened << url;
  }
  void SetPageTitle(const QString& fileName, const QString& title) override {
    Titles << fileName + u'|' + title;
  }
  bool HandleBrowserMessage(TMessage& message) override {
    Keys << int(message.WParam);
    return message.Msg == WM_KEYDOWN && SwallowKeys;
  }
  void PageStateChanged(TPageDesc*) override {}

  QStringList Opened, Titles;
  QList<int> Keys;
  bool SwallowKeys = false;
};

// Records the broadcasts that carry a URL.
class TBroadcastRecorder : public QWidget, public TMessageTarget {
 public:
  explicit TBroadcastRecorder(QWidget* parent) : QWidget(parent) {}
  void WndProc(TMessage& message) override;
  QStringList Received;  // "number url"

 protected:
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }
};
