#pragma once
// Base of the library's frames: pages, search-condition frames, editors. A frame takes window
// messages in its WndProc and answers interfaces by GUID; the interfaces of a frame are not
// reference-counted, it lives until the widget that owns it destroys it.
//
// The host makes a page from its class: TVantrelFrame::Create(cls, owner) constructs it through
// the Q_INVOKABLE constructor TX(QWidget* owner) and lays it over the owner's whole client area.

#include "UApplication.h"
#include "UMessages.h"

#include <QFrame>

#include <cstdint>

class QMetaObject;

class TVantrelFrame : public QFrame, public TMessageTarget, public IInterfaceProvider {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TVantrelFrame(QWidget* owner);

  // Constructs a frame of the class with the owner; the class must derive from TVantrelFrame.
  static TVantrelFrame* Create(const QMetaObject& frameClass, QWidget* owner);
  // Makes parent the frame's parent and fills its client area (in the parent's layout, which is
  // made when it has none), then shows the frame.
  void FillParent(QWidget* parent);

  // Unhandled messages end here.
  void WndProc(TMessage& message) override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;

 protected:
  bool event(QEvent* event) override;

  // For subclasses' QueryInterface: answers the listed interfaces of self.
  template <class... Interfaces, class Self>
  static bool AnswerInterface(Self* self, const TGUID& iid, void** out) {
    return ((iid == Interfaces::IID ? (*out = static_cast<Interfaces*>(self), true) : false) || ...);
  }
};

// In a frame class that implements interfaces: QueryInterface answers them (then asks Base), and
// AddRef and Release count nothing.
#define VYM_FRAME_INTERFACES(Base, ...)                            \
 public:                                                           \
  HRESULT QueryInterface(const TGUID& iid, void** out) override {  \
    if (!out) return E_POINTER;                                    \
    if (AnswerInterface<__VA_ARGS__>(this, iid, out)) return S_OK; \
    return Base::QueryInterface(iid, out);                         \
  }                                                                \
  std::uint32_t AddRef() override {                                \
    return 1;                                                      \
  }                                                                \
  std::uint32_t Release() override {                               \
    return 1;                                                      \
  }                                                                \
                                                                   \
 private:
