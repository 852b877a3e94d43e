#pragma once
// Pointers kept in XML as attribute text. The text is a handle into a process-wide table of live
// objects, never an address: a handle of another type, of an object that is gone, or one made up
// reads as null. QObject-based objects leave the table by themselves when destroyed; owners of other
// objects call ForgetPtr before the object dies.

#include "xml/UXmlDom.h"

#include <QObject>
#include <QString>

#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace vymptr {
QString Handle(void* object, std::type_index type, const void* owner);
void* Lookup(const QString& handle, std::type_index type);
void Forget(const void* owner);
void WatchDestruction(const QObject* object);

template <class T>
const void* OwnerOf(T* object) {
  if constexpr (std::is_base_of_v<QObject, T>)
    return static_cast<const QObject*>(object);
  else
    return static_cast<const void*>(object);
}
}  // namespace vymptr

// The handle of Object as T; the same object and type give the same handle while it lives.
template <class T>
QString PtrHandle(T* object) {
  if (!object) return {};
  const QString handle =
      vymptr::Handle(const_cast<std::remove_const_t<T>*>(object), typeid(T), vymptr::OwnerOf(object));
  if constexpr (std::is_base_of_v<QObject, T>) vymptr::WatchDestruction(object);
  return handle;
}

template <class T>
T* PtrFromHandle(const QString& handle) {
  return static_cast<T*>(vymptr::Lookup(handle, typeid(T)));
}

// A null object writes an empty attribute.
template <class T>
void SavePtrToAttr(TXmlNode node, const QString& attr, T* object) {
  node.SetAttr(attr, PtrHandle(object));
}

template <class T>
T* LoadPtrFromAttr(const TXmlNode& node, const QString& attr) {
  return node.IsNull() ? nullptr : PtrFromHandle<T>(node.Attr(attr));
}

// Every handle of the object, under any type, reads as null from now on.
template <class T>
void ForgetPtr(T* object) {
  if (object) vymptr::Forget(vymptr::OwnerOf(object));
}
