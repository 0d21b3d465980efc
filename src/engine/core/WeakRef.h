// Weak handles to engine objects: they read as empty once their target is destroyed, so a
// reference kept across scenes, in a routine or in a template's copy never dangles.
#pragma once

#include <memory>

namespace camins {

// The token an object owns; handles watch it.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  void End() { token_.reset(); }
  bool Alive() const { return token_ != nullptr; }
  std::weak_ptr<char> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* target, const Lifetime& life) : token_(life.Watch()), target_(target) {}
  template <class U>
  WeakRef(const WeakRef<U>& o) : token_(o.Token()), target_(o.Unchecked()) {}

  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  static WeakRef FromParts(std::weak_ptr<char> token, T* target) {
    WeakRef r;
    r.token_ = std::move(token);
    r.target_ = target;
    return r;
  }
  const std::weak_ptr<char>& Token() const { return token_; }
  T* Unchecked() const { return target_; }

 private:
  std::weak_ptr<char> token_;
  T* target_ = nullptr;
};

// Turns a handle of a base type into one of a derived type; empty when the target is another type.
template <class T, class U>
WeakRef<T> WeakCast(const WeakRef<U>& ref) {
  T* t = dynamic_cast<T*>(ref.Get());
  return t ? WeakRef<T>::FromParts(ref.Token(), t) : WeakRef<T>();
}

}  // namespace camins
