#pragma once
// What the library asks of the running application: its main form, and the interfaces that a widget
// supports.

#include "com/UComBase.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Widgets and forms that answer interfaces. Page interfaces are not reference-counted; others are.
class IInterfaceProvider {
 public:
  virtual ~IInterfaceProvider();
  virtual HRESULT QueryInterface(const TGUID& iid, void** out) = 0;
};

// Asks a component for an interface. Only our widgets answer.
bool VCLSupports(QObject* component, const TGUID& iid, void** out);
template <class T>
TComPtr<T> VCLSupports(QObject* component) {
  TComPtr<T> result;
  VCLSupports(component, T::IID, result.PutVoid());
  return result;
}

void SetApplicationMainForm(QWidget* form);
QWidget* ApplicationMainForm();
