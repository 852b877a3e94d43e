#pragma once
// What the tests of the sample host share: the host as a process starts it, with the loopback
// service, and the pages the tabs of its window show.

#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"

#include "common/UBasePageFrame.h"
#include "main/UComServer.h"

#include "utils/UFileUtils.h"
#include "vantrel/USettingsFiles.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

// The host in this process as from the command line: its classes and the library's registered once,
// the shipped definition laid out, the loopback service started and its addresses published.
inline void StartHostInProcess(const QStringList& commandLine, TLoopbackService& service) {
  SetCmdLineForProcess(commandLine);
  static const bool once = [] {
    RegisterLibraryClassesInProcess();
    RegisterHostClasses();
    return true;
  }();
  (void)once;
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  StartLoopbackService(service);
}

// The index of the window's tab that shows the page of Url, or -1.
inline int TabOf(TVymMainWindow& window, const QString& url) {
  for (int i = 0; i < window.Tabs()->count(); ++i)
    if (auto* tab = qobject_cast<THostPageTab*>(window.Tabs()->widget(i)); tab && tab->Page().Url == url)
      return i;
  return -1;
}

// The page of type T on the tab of Url, or null.
template <class T>
T* PageOf(TVymMainWindow& window, const QString& url) {
  const int i = TabOf(window, url);
  return i < 0 ? nullptr : window.Tabs()->widget(i)->findChild<T*>();
}

// A page's grid. It is protected: it is read through a member pointer, for the host built the page as
// its own class and a cast to a class of the test's would not point to an object of that type.
inline TDataLayerGrid* GridOf(TBasePageFrame* page) {
  struct TGridAccess : TBasePageFrame {
    using TBasePageFrame::Grid;
  };
  return page->*(&TGridAccess::Grid);
}

// The host in this process: started as from the command line, its classes and the library's
// registered once, the shipped definition laid out and the loopback service published. The window
// comes when first asked for.
class THostTest : public testing::Test {
 protected:
  void StartHost(const QStringList& commandLine = {QStringLiteral("test")}) {
    StartHostInProcess(commandLine, Service);
  }
  TVymMainWindow& Window() {
    if (!MainWindow) {
      MainWindow = std::make_unique<TVymMainWindow>(LoadHostDefinition());
      MainWindow->show();
    }
    return *MainWindow;
  }

  TTestDialogs Dialogs;
  TLoopbackService Service;
  std::unique_ptr<TVymMainWindow> MainWindow;
};
