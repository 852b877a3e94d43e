#pragma once
// The component model that pages, host and outside components speak: interfaces are abstract classes
// with a GUID, reference-counted through IUnknown, created by class factories.

#include <QString>

#include <cstdint>
#include <utility>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201u);

constexpr bool Succeeded(HRESULT hr) {
  return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
  return hr < 0;
}

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0, D3 = 0;
  std::uint8_t D4[8] = {};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces optional; a malformed text gives the null GUID
  // at run time and fails to compile in a constant expression.
  static constexpr TGUID FromString(const char* s);
  static TGUID FromQString(const QString& s, bool* ok = nullptr);
  QString ToString() const;  // upper case, with braces
  bool IsNull() const { return *this == TGUID(); }
  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }
};

namespace vymcom {
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}
constexpr std::uint64_t Hex(const char* s, int& pos, int digits, bool& ok) {
  std::uint64_t v = 0;
  for (int i = 0; i < digits; ++i, ++pos) {
    const int d = HexDigit(s[pos]);
    if (d < 0) ok = false;
    v = v * 16 + std::uint64_t(d < 0 ? 0 : d);
  }
  return v;
}
}  // namespace vymcom

constexpr TGUID TGUID::FromString(const char* s) {
  TGUID g;
  bool ok = true;
  int pos = s[0] == '{' ? 1 : 0;
  g.D1 = std::uint32_t(vymcom::Hex(s, pos, 8, ok));
  ok = ok && s[pos++] == '-';
  g.D2 = std::uint16_t(vymcom::Hex(s, pos, 4, ok));
  ok = ok && s[pos++] == '-';
  g.D3 = std::uint16_t(vymcom::Hex(s, pos, 4, ok));
  ok = ok && s[pos++] == '-';
  for (int i = 0; i < 2; ++i) g.D4[i] = std::uint8_t(vymcom::Hex(s, pos, 2, ok));
  ok = ok && s[pos++] == '-';
  for (int i = 2; i < 8; ++i) g.D4[i] = std::uint8_t(vymcom::Hex(s, pos, 2, ok));
  return ok ? g : TGUID();
}

// Gives an interface its identity: VYM_INTERFACE_ID("{...}") inside the class.
#define VYM_INTERFACE_ID(text) static constexpr TGUID IID = TGUID::FromString(text)

class IUnknown {
 public:
  VYM_INTERFACE_ID("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(const TGUID& iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  VYM_INTERFACE_ID("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** out) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Holds one reference.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}
  explicit TComPtr(T* p, bool addRef = true) : P(p) {
    if (P && addRef) P->AddRef();
  }
  TComPtr(const TComPtr& o) : P(o.P) {
    if (P) P->AddRef();
  }
  TComPtr(TComPtr&& o) noexcept : P(std::exchange(o.P, nullptr)) {}
  ~TComPtr() { Reset(); }
  TComPtr& operator=(TComPtr o) noexcept {
    std::swap(P, o.P);
    return *this;
  }
  void Reset() {
    if (P) std::exchange(P, nullptr)->Release();
  }
  T* Get() const { return P; }
  T* operator->() const { return P; }
  explicit operator bool() const { return P != nullptr; }
  // For out arguments: the pointer given by the callee already carries its reference.
  void** PutVoid() {
    Reset();
    return reinterpret_cast<void**>(&P);
  }
  T* Detach() { return std::exchange(P, nullptr); }

  template <class U>
  TComPtr<U> As() const {
    TComPtr<U> result;
    if (P) P->QueryInterface(U::IID, result.PutVoid());
    return result;
  }

 private:
  T* P = nullptr;
};

template <class U, class T>
TComPtr<U> ComQuery(T* p) {
  TComPtr<U> result;
  if (p) p->QueryInterface(U::IID, result.PutVoid());
  return result;
}

// Error information of the calling thread: the text that goes with a failing HRESULT.
void SetComErrorInfo(const QString& text, int helpContext = 0);
QString TakeComErrorInfo(int* helpContext = nullptr);
// The safe-call convention: a failing result becomes EVymError with the callee's text.
void OleCheck(HRESULT hr);
// Runs f and turns any exception into a failing result with error information.
template <class F>
HRESULT ComGuard(F&& f) noexcept;
HRESULT ComFailFromCurrentException() noexcept;

template <class F>
HRESULT ComGuard(F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return S_OK;
  } catch (...) {
    return ComFailFromCurrentException();
  }
}
