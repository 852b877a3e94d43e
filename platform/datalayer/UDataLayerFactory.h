#pragma once
// The process-wide registry of named layers, and layers made from their XML definitions.
//
//   <data-layer class="DL.DataLayer" [based-on="Module.Layer"] [lim-and-sort-in-based-dl="1"]
//               [lim-with-marked="0"] [record-element="params"]>
//     <table class="DL.ZEBFile|DL.XMLTable|DL.UnionTable|DL.RemoteTable" .../>   unless based-on
//     <fields><field name="..." class="DL.LookupField" .../></fields>             added fields
//     <lim>...</lim> <sort>...</sort> <statistic fields="prc_usd_calc" updt-field="updt"/>
//   </data-layer>

#include "IDataLayer.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class IDataLayerFactory : public IUnknown {
 public:
  VYM_INTERFACE_ID("{C5E2A7B4-1D38-4A6F-9B02-6E8F4D3C2A17}");
  virtual void RegisterLayer(const QString& name, IDataLayer* layer, bool remote) = 0;
  virtual void RegisterDefinition(const QString& name, const TXmlNode& definition, bool remote) = 0;
  // A definition is opened here on its first request; a failed opening raises and is tried again
  // on the next request.
  virtual std::optional<TComPtr<IDataLayer>> Find(const QString& name) = 0;
  virtual bool IsRegistered(const QString& name) = 0;
  virtual bool IsRemote(const QString& name) = 0;

 protected:
  ~IDataLayerFactory() = default;
};

class TDataLayerFactory : public IDataLayerFactory {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  void RegisterLayer(const QString& name, IDataLayer* layer, bool remote) override;
  void RegisterDefinition(const QString& name, const TXmlNode& definition, bool remote) override;
  std::optional<TComPtr<IDataLayer>> Find(const QString& name) override;
  bool IsRegistered(const QString& name) override;
  bool IsRemote(const QString& name) override;
  void Unregister(const QString& name);
  // A name the layer is registered under; empty when none.
  QString RegisteredName(IDataLayer* layer);
  // What is registered now, and how to bring exactly that back.
  std::function<void()> TakeState();

 private:
  struct TEntry {
    std::mutex OpenLock;
    TComPtr<IDataLayer> Layer;
    TXmlNode Definition;
    bool Remote = false;
  };
  std::shared_ptr<TEntry> Entry(const QString& name);
  std::mutex Lock;
  std::map<QString, std::shared_ptr<TEntry>> Entries;
};

TDataLayerFactory& DataLayerFactory();
// The registered layer; raises when the name is not registered.
TComPtr<IDataLayer> FindDataLayer(const QString& name);
// A new layer from its definition. File names are found beside the definition's document, else in
// the program folder.
TComPtr<IDataLayer> CreateDataLayer(const TXmlNode& definition);
