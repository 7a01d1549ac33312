// The managers that exist once each (message storage, prey, inventory,
// container views, store, imbuing, premium, store images) derive from
// TSingleton<T>: the instance is created on the first request, lives until
// the program ends and is destroyed at exit, in the reverse order of first
// use. Requests come from the GUI thread; there is no lock.
#pragma once

#include <cstdlib>

template <typename T>
class TSingleton {
 public:
  static T* getInstance() {
    if (Instance == nullptr) {
      Instance = new T();
      // The runtime calls exit functions in the reverse order of
      // registration, so managers go in the reverse order of first use.
      std::atexit(&TSingleton<T>::destroyInstance);
    }
    return Instance;
  }

  static void destroyInstance() {
    T* Gone = Instance;
    Instance = nullptr;
    delete Gone;
  }

  virtual ~TSingleton() = default;

 protected:
  TSingleton() = default;
  TSingleton(const TSingleton&) = delete;
  TSingleton& operator=(const TSingleton&) = delete;

 private:
  static inline T* Instance = nullptr;
};
