#pragma once

#include "win/windows.h"

#include <wrl/client.h>

namespace ostrel::win {

/// Owns a reference that the caller was given, such as the result of a function that makes an
/// object. `ComPtr::Attach` of the headers we build with adds a reference of its own instead, so
/// that the object would never be freed.
template <typename Interface>
Microsoft::WRL::ComPtr<Interface> AdoptCom(Interface* object) {
  Microsoft::WRL::ComPtr<Interface> owner;
  *owner.GetAddressOf() = object;
  return owner;
}

}  // namespace ostrel::win
