// Start-up construction of the program's static objects.
//
// Every static object of the client is defined as a TStaticObject (or, for a
// start-up step without an object of its own, a TStaticAction) with the
// source file it belongs to and its place among that file's definitions:
//
//   static TStaticObject<TBuddyData> NullBuddy(EStaticSource::Buddies, 1, [] {
//     return TBuddyData(0);
//   });
//
// Defining one only registers it. ConstructStaticObjects, called first thing
// in main, builds them all: source by source in the order of EStaticSource,
// and within a source by their index, whatever order the C++ runtime happens
// to register them in. At exit they are destroyed in the reverse order. The
// first use of any static object builds them all as well, so that tests and
// tools need no start-up call of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

// The source files that own static objects, in the order their objects are
// built. The value is the rank of the source.
enum class EStaticSource : int {
  Buddies = 1,
  CommandLineHelper,
  Communication,
  ContentWindowsSkills,
  Control,
  Creatures,
  DialogsBugreport,
  DialogsIngameShop,
  DialogsOptions,
  DialogsPrey,
  GUI,
  HostManager,
  Inventory,
  Map,
  Market,
  MessageQueue,
  Network,
  Objects,
  Paths,
  Player,
  Preferences,
  Premium,
  Status,
  Surface,
  SysInc,
  TRandomNumberGenerator,
  Talk,
  InstallerDownload,
  PublicKeyCode,
};

// The name of a source as it appears in error texts ("Map").
const char* GetStaticSourceName(EStaticSource Source);

class TStaticObjectRegistry;

// One registered static object: knows its place and how to build and destroy
// its object.
class TStaticObjectEntry {
 public:
  EStaticSource getSource() const { return Source; }
  int getIndex() const { return Index; }
  bool isConstructed() const { return Constructed; }

  TStaticObjectEntry(const TStaticObjectEntry&) = delete;
  TStaticObjectEntry& operator=(const TStaticObjectEntry&) = delete;

 protected:
  TStaticObjectEntry(EStaticSource Source, int Index, TStaticObjectRegistry& Registry);
  virtual ~TStaticObjectEntry();

  virtual void constructObject() = 0;
  virtual void destroyObject() = 0;
  // Builds every object of the registry when none is built yet; throws when
  // this object cannot be had now (used during the construction of an
  // object that comes before it, or after the objects were destroyed).
  void requireConstructed();

 private:
  friend class TStaticObjectRegistry;
  EStaticSource Source;
  int Index;
  TStaticObjectRegistry& Registry;
  bool Constructed = false;
};

class TStaticObjectRegistry {
 public:
  enum class EState { IDLE, CONSTRUCTING, CONSTRUCTED, DESTROYING, FINISHED };

  // DestroyAtExit: the first construction arranges for destroyAll at exit.
  explicit TStaticObjectRegistry(bool DestroyAtExit = false) : DestroyAtExit(DestroyAtExit) {}
  TStaticObjectRegistry(const TStaticObjectRegistry&) = delete;
  TStaticObjectRegistry& operator=(const TStaticObjectRegistry&) = delete;

  // Builds every registered object in order of source rank and index. Does
  // nothing when they are built already. Two objects with the same source
  // and index are refused before anything is built. When a construction
  // fails, the objects built so far are destroyed again and the error is
  // passed on.
  void constructAll();
  // Destroys the built objects in the reverse order of their construction.
  void destroyAll();
  // destroyAll, after which no object can be built again (the end of the
  // program).
  void finish();

  EState getState() const { return State; }
  // The objects in the order they were built (empty when none is built).
  std::vector<const TStaticObjectEntry*> getConstructionOrder() const;
  size_t size() const { return Entries.size(); }

 private:
  friend class TStaticObjectEntry;
  void add(TStaticObjectEntry* Entry);
  void remove(TStaticObjectEntry* Entry);

  std::vector<TStaticObjectEntry*> Entries;  // in registration order
  std::vector<TStaticObjectEntry*> Built;    // in construction order
  EState State = EState::IDLE;
  bool DestroyAtExit;
  bool ExitHandlerInstalled = false;
};

// The registry of the program's static objects.
TStaticObjectRegistry& GetStaticObjectRegistry();
// Builds the program's static objects (see above); destroys them at exit.
void ConstructStaticObjects();
// Destroys them now, in reverse order; a later use builds them anew.
void DestroyStaticObjects();

// A static object of type T. Its object exists from its construction by the
// registry to the registry's destruction; get() before that builds all.
template <typename T>
class TStaticObject final : public TStaticObjectEntry {
 public:
  using Maker = T (*)();

  // Make gives the initial value (a captureless lambda will do); without it
  // the object is value-initialised.
  TStaticObject(EStaticSource Source, int Index, Maker Make = nullptr,
                TStaticObjectRegistry& Registry = GetStaticObjectRegistry())
      : TStaticObjectEntry(Source, Index, Registry), Make(Make) {}
  ~TStaticObject() override {
    if (isConstructed()) object()->~T();
  }

  T& get() {
    if (!isConstructed()) requireConstructed();
    return *object();
  }
  T& operator*() { return get(); }
  T* operator->() { return &get(); }

 private:
  void constructObject() override {
    if (Make != nullptr) {
      ::new (static_cast<void*>(Storage)) T(Make());
    } else {
      if constexpr (std::is_default_constructible_v<T>)
        ::new (static_cast<void*>(Storage)) T();
      else
        throw std::invalid_argument("static object without an initial value");
    }
  }
  void destroyObject() override { object()->~T(); }
  T* object() { return std::launder(reinterpret_cast<T*>(Storage)); }

  Maker Make;
  alignas(T) unsigned char Storage[sizeof(T)];
};

// A start-up step without an object (adding an entry to a list of another
// source, say): Construct runs in the step's place of the order, Destroy (may
// be null) in the reverse place at exit.
class TStaticAction final : public TStaticObjectEntry {
 public:
  using Step = void (*)();
  TStaticAction(EStaticSource Source, int Index, Step Construct, Step Destroy = nullptr,
                TStaticObjectRegistry& Registry = GetStaticObjectRegistry())
      : TStaticObjectEntry(Source, Index, Registry), Construct(Construct), Destroy(Destroy) {}
  ~TStaticAction() override = default;

 private:
  void constructObject() override {
    if (Construct != nullptr) Construct();
  }
  void destroyObject() override {
    if (Destroy != nullptr) Destroy();
  }
  Step Construct;
  Step Destroy;
};
