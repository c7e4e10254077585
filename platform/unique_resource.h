#pragma once

#include <utility>

namespace torv::platform {

// Owns one handle of a C library (a descriptor, a CURL*, an ODBC or Win32
// handle, an OpenSSL object) and frees it exactly once, with 'Close', a
// function object type that frees one handle. The value that holds nothing
// is Handle{}, unless 'Close' names another as its static 'kNone' (-1 for a
// descriptor); a library that fails with more than one such value gets a
// static 'Holds(handle)' in its 'Close' that tells a handle from them all.
// Not copyable; a move hands the handle over.
template <typename Handle, typename Close>
class UniqueResource {
 public:
  UniqueResource() = default;
  explicit UniqueResource(Handle handle) : handle_(handle) {}
  ~UniqueResource() { Free(); }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) {
      Free();
      handle_ = other.Release();
    }
    return *this;
  }

  bool Valid() const {
    if constexpr (requires { Close::Holds(handle_); }) {
      return Close::Holds(handle_);
    } else {
      return handle_ != None();
    }
  }
  Handle Get() const { return handle_; }
  // Gives the handle up unfreed, for a close whose result counts.
  Handle Release() { return std::exchange(handle_, None()); }

 private:
  static constexpr Handle None() {
    if constexpr (requires { Close::kNone; }) {
      return Close::kNone;
    } else {
      return Handle{};
    }
  }
  void Free() {
    if (Valid()) Close{}(handle_);
  }

  Handle handle_ = None();
};

// The 'Close' of a library whose free function takes the handle alone.
template <auto kFree>
struct CloseWith {
  template <typename Handle>
  void operator()(Handle handle) const {
    kFree(handle);
  }
};

}  // namespace torv::platform
