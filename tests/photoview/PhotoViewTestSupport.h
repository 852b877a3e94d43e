#pragma once
// What the photo viewer tests share: photo settings over the loopback service and the shipped
// templates, a record of a page that the viewer asks for its text and note, and driving modal windows.

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "TestSupport.h"

#include "TLoopbackService.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

// Once a visible top-level window of type T is there, F runs on it from the event loop; a window
// that does not come fails the test. F runs from a timer, never from a posted call: events posted
// while a posted call runs wait until it returns, and F waits for the browser.
template <class T>
void WhenShown(std::function<void(T*)> f, int ms = 20000) {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [f = std::move(f), started, poll, ms] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<T*>(w); form && form->isVisible()) {
        f(form);
        *poll = nullptr;  // breaks the cycle
        return;
      }
    if (started->elapsed() > ms) {
      ADD_FAILURE() << "no window of " << T::staticMetaObject.className();
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(50, *poll);
  };
  QTimer::singleShot(10, *poll);
}

// A page's record: the text and the note the viewer asks for.
class TFakeRecordPage : public IPageContext, public IPageFrameControl {
 public:
  QString Text = QStringLiteral("Квартира");
  TXmlDocument Note;  // none when null

  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void GetPageControl(IPageFrameControl** control) override { *control = this; }
  bool Refresh() override { return true; }
  bool GetSearchParams(QString&, QString&) override { return false; }
  bool GetResultSearchParams(QString&) override { return false; }
  void ApplySearchParams(const QString&, const QString&, const QString&) override {}
  int GetViewIndex() override { return -1; }
  void SetViewIndex(int) override {}
  void GetSortXml(QString&) override {}
  void SetSortXml(const QString&) override {}
  TPageDesc* GetPageDesc() override { return nullptr; }
  void SetFocusOnGrid() override {}
  int GetRecordIndex() override { return 0; }
  void SetRecordIndex(int) override {}
  void ShowPaidNote(std::uint8_t, int, const QString&) override {}
  void GetHabitText(QString& text) override { text = Text; }
  bool GetRecordNote(IUnknown** node) override;
  void GetRecordText(bool withSection, bool withId, const QString& separator, QString& text) override;
};

// The process's photo settings: over the suite's loopback service, the converter, and the shipped
// templates and error page, in a folder of the suite's own.
struct TPhotoViewEnvironment {
  static TPhotoViewEnvironment& Get();
  TLoopbackService Service;
  TTempFolder Folder;
  TXmlDocument Definition;
  QString ErrorPage() const;

 private:
  TPhotoViewEnvironment();
};

TPageDesc MakePageDesc(TFakeRecordPage& page);
