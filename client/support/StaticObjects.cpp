/*
 * Keeps the registered static objects and builds and destroys them in a fixed order. Entries add
 * themselves on definition; constructAll sorts them by source and index and records each finished
 * one in Built, which destroyAll empties from the back. State guards both against re-entry, and
 * first use of an object in the idle state starts the construction.
 */
#include "support/StaticObjects.h"

#include <algorithm>
#include <cstdlib>

#include "support/MyException.h"

namespace {

const char* const SourceNames[] = {
    "",
    "Buddies",
    "CommandLineHelper",
    "Communication",
    "ContentWindowsSkills",
    "Control",
    "Creatures",
    "DialogsBugreport",
    "DialogsIngameShop",
    "DialogsOptions",
    "DialogsPrey",
    "GUI",
    "HostManager",
    "Inventory",
    "Map",
    "Market",
    "MessageQueue",
    "Network",
    "Objects",
    "Paths",
    "Player",
    "Preferences",
    "Premium",
    "Status",
    "Surface",
    "SysInc",
    "TRandomNumberGenerator",
    "Talk",
    "InstallerDownload",
    "PublicKeyCode",
};
constexpr int SOURCE_COUNT = static_cast<int>(sizeof SourceNames / sizeof SourceNames[0]);
// Ranks start at 1, so the empty first name fills index 0. The check catches a source added to
// only one of the two lists, but not a different order.
static_assert(static_cast<int>(EStaticSource::PublicKeyCode) == SOURCE_COUNT - 1);

bool Before(const TStaticObjectEntry* X, const TStaticObjectEntry* Y) {
  if (X->getSource() != Y->getSource()) return X->getSource() < Y->getSource();
  return X->getIndex() < Y->getIndex();
}

void DestroyProgramStatics() { GetStaticObjectRegistry().finish(); }

}  // namespace

const char* GetStaticSourceName(EStaticSource Source) {
  const int Rank = static_cast<int>(Source);
  return Rank > 0 && Rank < SOURCE_COUNT ? SourceNames[Rank] : "unknown";
}

TStaticObjectEntry::TStaticObjectEntry(EStaticSource Source, int Index, TStaticObjectRegistry& Registry)
    : Source(Source), Index(Index), Registry(Registry) {
  Registry.add(this);
}

TStaticObjectEntry::~TStaticObjectEntry() { Registry.remove(this); }

void TStaticObjectEntry::requireConstructed() {
  using EState = TStaticObjectRegistry::EState;
  // Only the idle state starts a build. During construction this falls through, so an object that
  // needs a later one gets an error instead of a recursive build.
  if (Registry.getState() == EState::IDLE) Registry.constructAll();
  if (Constructed) return;
  const char* Text = Registry.getState() == EState::CONSTRUCTING ? "static object used before its construction"
                                                                 : "static object used after its destruction";
  throw TMyException(__FILE__, __LINE__, Text, "Source", GetStaticSourceName(Source), "Index", Index, "");
}

void TStaticObjectRegistry::add(TStaticObjectEntry* Entry) { Entries.push_back(Entry); }

void TStaticObjectRegistry::remove(TStaticObjectEntry* Entry) {
  Entries.erase(std::remove(Entries.begin(), Entries.end(), Entry), Entries.end());
  // An entry that dies while built must leave this list too, or destroyAll would call into it
  // afterwards.
  Built.erase(std::remove(Built.begin(), Built.end(), Entry), Built.end());
}

void TStaticObjectRegistry::constructAll() {
  if (State != EState::IDLE) return;
  std::vector<TStaticObjectEntry*> Order = Entries;
  std::stable_sort(Order.begin(), Order.end(), Before);
  for (size_t i = 1; i < Order.size(); ++i) {
    // After sorting, neighbours not strictly in order have equal places. Throwing here leaves
    // State idle and nothing built.
    if (!Before(Order[i - 1], Order[i]))
      throw TMyException(__FILE__, __LINE__, "two static objects share one place", "Source",
                         GetStaticSourceName(Order[i]->getSource()), "Index", Order[i]->getIndex(), "");
  }
  // Exit functions run in reverse order of registration, so those registered by the objects'
  // constructors run before this one. The flag keeps a rebuild from registering it again.
  if (DestroyAtExit && !ExitHandlerInstalled) {
    std::atexit(DestroyProgramStatics);
    ExitHandlerInstalled = true;
  }
  State = EState::CONSTRUCTING;
  try {
    for (TStaticObjectEntry* Entry : Order) {
      Entry->constructObject();
      Entry->Constructed = true;
      Built.push_back(Entry);
    }
  } catch (...) {
    // Built holds only finished objects, so the one that threw is not destroyed. State ends idle,
    // and a later use tries again.
    destroyAll();
    throw;
  }
  State = EState::CONSTRUCTED;
}

void TStaticObjectRegistry::destroyAll() {
  if (State == EState::DESTROYING || State == EState::FINISHED) return;
  State = EState::DESTROYING;
  while (!Built.empty()) {
    TStaticObjectEntry* Entry = Built.back();
    Built.pop_back();
    // Cleared before the destructor runs, so any use of the object from then on throws instead of
    // reaching a half-destroyed one.
    Entry->Constructed = false;
    Entry->destroyObject();
  }
  State = EState::IDLE;
}

void TStaticObjectRegistry::finish() {
  destroyAll();
  // constructAll starts only from the idle state, so this one rules out any rebuild.
  State = EState::FINISHED;
}

std::vector<const TStaticObjectEntry*> TStaticObjectRegistry::getConstructionOrder() const {
  return {Built.begin(), Built.end()};
}

TStaticObjectRegistry& GetStaticObjectRegistry() {
  // Never destroyed: objects of other files unregister from it at exit.
  static TStaticObjectRegistry* Registry = new TStaticObjectRegistry(true);
  return *Registry;
}

void ConstructStaticObjects() { GetStaticObjectRegistry().constructAll(); }

void DestroyStaticObjects() { GetStaticObjectRegistry().destroyAll(); }
