#pragma once
// Reference-counted objects, the counts of one module (its "server") and class factories.

#include "UComBase.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

// Objects and locks of one module: DllCanUnloadNow answers from here.
class TComServer {
 public:
  void ObjectCreated() { ++Objects; }
  void ObjectDestroyed() { --Objects; }
  void Lock(bool lock) { lock ? ++Locks : --Locks; }
  int ObjectCount() const { return Objects; }
  int LockCount() const { return Locks; }
  bool CanUnload() const { return Objects == 0 && Locks == 0; }

 private:
  std::atomic<int> Objects{0};
  std::atomic<int> Locks{0};
};

// Implements IUnknown over the listed interfaces; counts itself in its module's server when given one.
// Interfaces that extend another answer for their base through QueryExtra.
template <class First, class... Rest>
class TComObject : public First, public Rest... {
 public:
  explicit TComObject(TComServer* server = nullptr) : Server(server) {
    if (Server) Server->ObjectCreated();
  }
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;
  virtual ~TComObject() {
    if (Server) Server->ObjectDestroyed();
  }

  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::IID)
      *out = static_cast<IUnknown*>(static_cast<First*>(this));
    else
      *out = Find<First, Rest...>(iid);
    if (!*out) *out = QueryExtra(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  std::uint32_t AddRef() override { return ++Refs; }
  std::uint32_t Release() override {
    const std::uint32_t left = --Refs;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual void* QueryExtra(const TGUID&) { return nullptr; }

 private:
  template <class I, class... More>
  void* Find(const TGUID& iid) {
    if (iid == I::IID) return static_cast<I*>(this);
    if constexpr (sizeof...(More) > 0) return Find<More...>(iid);
    return nullptr;
  }
  TComServer* Server;
  std::atomic<std::uint32_t> Refs{0};
};

enum class TThreadingModel { Single, Apartment };

// One class factory: multi-instance, lives as long as its module.
class TComObjectFactory : public IClassFactory {
 public:
  using Creator = std::function<IUnknown*()>;
  TComObjectFactory(TComServer* server, const TGUID& clsid, QString coclassName, QString className,
                    TThreadingModel model, Creator create);
  virtual ~TComObjectFactory() = default;

  const TGUID& ClassId() const { return ClsId; }
  const QString& CoclassName() const { return Coclass; }
  const QString& ClassName() const { return AutoClassName; }
  TThreadingModel Model() const { return ThreadingModel; }

  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** out) override;
  HRESULT LockServer(bool lock) override;

 private:
  TComServer* Server;
  TGUID ClsId;
  QString Coclass;
  QString AutoClassName;
  TThreadingModel ThreadingModel;
  Creator Create;
};
