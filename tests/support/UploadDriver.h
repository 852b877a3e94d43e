#pragma once
// Drives the photo upload dialog as a person does, from inside its modal loop.

#include "AdvEd/Photo/UPictureUploadForm.h"

#include "browser/UWebBrowser.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

// Once the dialog shows: choose a picture, then, when the page is ready, send or close. A page that
// comes back after the send with an error of its own has that read, and the dialog is closed.
struct TUploadDriver {
  QTimer Timer;
  int Step = 0;
  int Ticks = 0;
  bool Send = true;
  QString Preview, Error, ErrorAfterSend;
  explicit TUploadDriver(bool send) : Send(send) {
    Timer.setInterval(50);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
    Timer.start();
  }
  void Tick() {
    auto* form = qobject_cast<TPictureUploadForm*>(QApplication::activeModalWidget());
    if (!form) return;
    // A dialog that does not get on fails the test instead of hanging it.
    if (++Ticks > 300) {
      ADD_FAILURE()
          << "the upload dialog did not get on at step " << Step << ", showing "
          << form->WB->LocationURL().toString().toStdString() << ": "
          << form->WB->ExecScript(QStringLiteral("document.body.innerText")).toString().toStdString();
      form->reject();
      return;
    }
    if (form->WB->Busy() || !form->WB->LocationURL().toString().endsWith(QLatin1String("PhotoUpload.html")))
      return;
    const auto js = [form](const char* script) {
      return form->WB->ExecScript(QString::fromLatin1(script)).toString();
    };
    if (Step == 0) {
      Step = 1;
      js("document.getElementById('fileopen').click()");
    } else if (Step == 1 && js("document.getElementById('StateButton').value") == QLatin1String("2")) {
      Step = 2;
      Preview = js("document.getElementById('previewframe').innerHTML");
      Error = js("document.getElementById('error_msg').textContent");
      js(Send ? "document.getElementById('send').click()" : "document.getElementById('close').click()");
    } else if (Step == 2 && Send && !js("document.getElementById('error_msg').textContent").isEmpty()) {
      Step = 3;
      ErrorAfterSend = js("document.getElementById('error_msg').textContent");
      js("document.getElementById('close').click()");
    }
  }
};
