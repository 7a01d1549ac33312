// The one instance of a manager: created on the first request, destroyed at
// exit (or earlier by destroyInstance).
#pragma once

#include <cstdlib>

template <typename T>
class TSingleton {
 public:
  // The instance; the first call creates it with T's default constructor and
  // registers its destruction with the exit functions.
  static T* getInstance() {
    if (Instance == nullptr) {
      Instance = new T();
      if (!DestroyerRegistered) {
        std::atexit(&TSingleton<T>::destroyInstance);
        DestroyerRegistered = true;
      }
    }
    return Instance;
  }

  // Deletes the instance when there is one; a later request creates it anew.
  static void destroyInstance() {
    T* Doomed = Instance;
    Instance = nullptr;
    delete Doomed;
  }

  TSingleton(const TSingleton&) = delete;
  TSingleton& operator=(const TSingleton&) = delete;

 protected:
  TSingleton() = default;
  virtual ~TSingleton() = default;

 private:
  static inline T* Instance = nullptr;
  static inline bool DestroyerRegistered = false;
};
