#pragma once
// Where classes are found: the registration file of the program folder, and classes that the host
// makes available inside its own process. Libraries are loaded on first use.

#include "UComBase.h"

#include <QString>

#include <functional>
#include <optional>

struct TComClassEntry {
  TGUID ClsId;
  QString ProgId;
  QString Server;          // the shared library that serves the class
  QString ThreadingModel;  // empty for the single-threaded model
};

// The registration file: "ComRegistry.xml" in the program folder. Every change is written at once.
class TComRegistry {
 public:
  static QString FileName();
  static void RegisterClass(const TComClassEntry& entry);
  static void UnregisterClass(const TGUID& clsid);
  static void RegisterTypeLib(const TGUID& libid, const QString& name, const QString& server);
  static void UnregisterTypeLib(const TGUID& libid);
  static std::optional<TComClassEntry> FindClass(const TGUID& clsid);
  static std::optional<TComClassEntry> FindProgId(const QString& progId);
  static bool HasTypeLib(const TGUID& libid);
  // The library that registered the type library, or empty.
  static QString TypeLibServer(const TGUID& libid);
};

// Classes of the calling process, found before the registration file.
using TInProcessCreator = std::function<IUnknown*()>;
void RegisterInProcessClass(const TGUID& clsid, const QString& progId, TInProcessCreator create);
void UnregisterInProcessClass(const TGUID& clsid);

HRESULT CoGetClassObject(const TGUID& clsid, const TGUID& iid, void** out);
HRESULT CoCreateInstance(const TGUID& clsid, const TGUID& iid, void** out);
HRESULT CLSIDFromProgID(const QString& progId, TGUID* clsid);
// Unloads every loaded library whose DllCanUnloadNow answers yes.
void CoFreeUnusedLibraries();

// Loads a library by path and calls one of its entry points; for the host's registration step.
HRESULT CallLibraryEntry(const QString& library, const char* entry);

template <class T>
TComPtr<T> CreateComObject(const TGUID& clsid) {
  TComPtr<T> result;
  OleCheck(CoCreateInstance(clsid, T::IID, result.PutVoid()));
  return result;
}
