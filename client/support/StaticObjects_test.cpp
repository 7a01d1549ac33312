/*
 * Checks registries that build static objects in ascending order of source, then index, and
 * destroy them in reverse. The objects at namespace scope register with their registry as the
 * program loads, and the tests then drive it by constructAll, by first use or by destroyAll. The
 * shared Log records each build as "+name" and each destruction as "-name", so a test clears it
 * before the step it measures. The last test works on the program's own statics under a fake
 * clock, and leaves them built.
 */
#include "support/StaticObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/Clock.h"
#include "support/CommandLineHelper.h"
#include "support/LargeNumber.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/TRandomNumberGenerator.h"
#include "support/tsysteminformation.h"

namespace {

// Declared ahead of the registries and objects: statics of one file are destroyed in reverse
// order, so a Logged destroyed at exit still finds this vector alive.
std::vector<std::string> Log;

// Logs its construction and destruction; cannot be copied or moved, so it is
// built in place.
struct Logged {
  // Keeps the pointer and not the text, so names must outlive the object; string literals do.
  explicit Logged(const char* Name) : Name(Name) { Log.push_back(std::string("+") + Name); }
  ~Logged() { Log.push_back(std::string("-") + Name); }
  Logged(const Logged&) = delete;
  Logged& operator=(const Logged&) = delete;
  const char* Name;
};

// Registered here in an order unlike the construction order.
TStaticObjectRegistry Registry;
// The factory returns a temporary of a type that cannot be copied or moved. C++17 builds it
// directly in its final place, so one build logs a single "+" entry and no stray "-".
TStaticObject<Logged> TalkList(
    EStaticSource::Talk, 1, [] { return Logged("Talk1"); }, Registry);
TStaticObject<Logged> MapSecond(
    EStaticSource::Map, 2, [] { return Logged("Map2"); }, Registry);
TStaticObject<Logged> Generator(
    EStaticSource::TRandomNumberGenerator, 1, [] { return Logged("TRandomNumberGenerator1"); }, Registry);
TStaticObject<Logged> MapFirst(
    EStaticSource::Map, 1, [] { return Logged("Map1"); }, Registry);
// A step without an object: two functions take the place of construction and destruction, and are
// ranked among the objects by the same source and index.
TStaticAction ControlStep(
    EStaticSource::Control, 3, [] { Log.push_back("+Control3"); }, [] { Log.push_back("-Control3"); }, Registry);
TStaticObject<Logged> Buddy(
    EStaticSource::Buddies, 1, [] { return Logged("Buddies1"); }, Registry);

// Registration ran Talk1, Map2, TRandomNumberGenerator1, Map1, Control3, Buddies1. The source
// decides first, and the index only within one source, so Map1 comes before Map2 although it
// registered later.
TEST(StaticObjects, BuiltByRankAndIndexDestroyedInReverse) {
  Log.clear();
  Registry.constructAll();
  EXPECT_EQ(Log, (std::vector<std::string>{"+Buddies1", "+Control3", "+Map1", "+Map2", "+TRandomNumberGenerator1",
                                           "+Talk1"}));
  EXPECT_STREQ(MapSecond->Name, "Map2");
  Registry.constructAll();  // once only
  EXPECT_EQ(Log.size(), 6u);

  Log.clear();
  Registry.destroyAll();
  // At exit the talk lists go before the generator, and the generator before
  // the map's tables.
  EXPECT_EQ(Log, (std::vector<std::string>{"-Talk1", "-TRandomNumberGenerator1", "-Map2", "-Map1", "-Control3",
                                           "-Buddies1"}));
  // Back in IDLE the registry can be built again, which the next step relies on.
  EXPECT_EQ(Registry.getState(), TStaticObjectRegistry::EState::IDLE);

  // The first use builds them all.
  Log.clear();
  EXPECT_STREQ(Generator->Name, "TRandomNumberGenerator1");
  // Reaching for one object logged six builds: an idle registry is built as a whole, so that the
  // order holds whichever object is used first.
  EXPECT_EQ(Log.size(), 6u);
  Registry.destroyAll();
}

TEST(StaticObjects, TwoObjectsInOnePlaceAreRefused) {
  // Declared before A and B, so that it outlives the objects registered with it.
  TStaticObjectRegistry Local;
  TStaticObject<int> A(EStaticSource::Map, 1, nullptr, Local);
  TStaticObject<int> B(EStaticSource::Map, 1, nullptr, Local);
  try {
    // The clash is reported here and not on registration: A and B are constructed outside the try
    // block, where a throw would fail the test.
    Local.constructAll();
    FAIL();
  } catch (const TMyException& E) {
    EXPECT_NE(E.getErrorMessage().find("two static objects share one place (Source = Map) (Index = 1)"),
              std::string::npos)
        << E.getErrorMessage();
  }
  // Reached only through the catch, since FAIL() returns from the test.
  EXPECT_FALSE(A.isConstructed());
  EXPECT_FALSE(B.isConstructed());
}

TStaticObjectRegistry Failing;
TStaticObject<Logged> FailingFirst(
    EStaticSource::Buddies, 1, [] { return Logged("A"); }, Failing);
TStaticObject<Logged> FailingSecond(
    EStaticSource::Buddies, 2, [] { return Logged("B"); }, Failing);
// Control ranks after Buddies, so this throws when A and B already exist. It has no function to
// undo it.
TStaticAction FailingThird(
    EStaticSource::Control, 1, [] { throw TMyException(__FILE__, __LINE__, "broken"); }, nullptr, Failing);

TEST(StaticObjects, AFailedConstructionUndoesTheOthers) {
  Log.clear();
  // The exception reaches the caller only after the finished objects were destroyed, last built
  // first.
  EXPECT_THROW(Failing.constructAll(), TMyException);
  EXPECT_EQ(Log, (std::vector<std::string>{"+A", "+B", "-B", "-A"}));
  EXPECT_EQ(Failing.getState(), TStaticObjectRegistry::EState::IDLE);
  EXPECT_FALSE(FailingFirst.isConstructed());
}

// An object that reads one that is built after it: an ordering fault.
TStaticObjectRegistry Early;
// The factory below names LateNumber ahead of its definition, so it needs this declaration.
extern TStaticObject<int> LateNumber;
TStaticObject<int> EarlyReader(
    EStaticSource::Buddies, 1, [] { return *LateNumber + 1; }, Early);
TStaticObject<int> LateNumber(
    EStaticSource::Talk, 1, [] { return 41; }, Early);

// While a build is running, an access to an object not yet built throws instead of starting
// another build. EarlyReader (Buddies) runs before LateNumber (Talk), so its factory fails and
// never gets to 41 + 1.
TEST(StaticObjects, UseBeforeConstructionIsAnError) {
  try {
    Early.constructAll();
    FAIL();
  } catch (const TMyException& E) {
    EXPECT_NE(E.getErrorMessage().find("static object used before its construction (Source = Talk) (Index = 1)"),
              std::string::npos)
        << E.getErrorMessage();
  }
  Early.finish();
  EXPECT_THROW(*LateNumber, TMyException);  // and after the end
}

TEST(StaticObjects, SourceNames) {
  EXPECT_STREQ(GetStaticSourceName(EStaticSource::Buddies), "Buddies");
  EXPECT_STREQ(GetStaticSourceName(EStaticSource::TRandomNumberGenerator), "TRandomNumberGenerator");
  EXPECT_STREQ(GetStaticSourceName(EStaticSource::PublicKeyCode), "PublicKeyCode");
  // No source has the value 0; the lookup still returns printable text.
  EXPECT_STREQ(GetStaticSourceName(static_cast<EStaticSource>(0)), "unknown");
  // The numeric order of the sources is the build order, so moving an enumerator changes what
  // exists when a factory runs.
  EXPECT_LT(EStaticSource::Map, EStaticSource::TRandomNumberGenerator);
  EXPECT_LT(EStaticSource::TRandomNumberGenerator, EStaticSource::Talk);
  EXPECT_LT(EStaticSource::Control, EStaticSource::Surface);
}

// The program's own static objects, freshly built.
TEST(StaticObjects, ProgramStaticsAfterConstruction) {
  // Must be in place before the build, which reads the start time: 42000000000 ns are 42000 ms.
  platform::sys::FakeClock Clock(42000000000ULL);
  // Statics that an earlier test left built would be kept by the construct call, with their old
  // start time.
  DestroyStaticObjects();
  ConstructStaticObjects();

  const std::vector<const TStaticObjectEntry*> Order = GetStaticObjectRegistry().getConstructionOrder();
  ASSERT_FALSE(Order.empty());
  // Among them, in this order: the key texts, the connection's 65537, the
  // system information, the start time, the generator, the public-key 65537s.
  std::vector<std::pair<EStaticSource, int>> Places;
  for (const TStaticObjectEntry* Entry : Order) Places.emplace_back(Entry->getSource(), Entry->getIndex());
  const std::pair<EStaticSource, int> Expected[] = {{EStaticSource::CommandLineHelper, 1},
                                                    {EStaticSource::Communication, 1},
                                                    {EStaticSource::Control, 2},
                                                    {EStaticSource::SysInc, 1},
                                                    {EStaticSource::TRandomNumberGenerator, 1},
                                                    {EStaticSource::PublicKeyCode, 1},
                                                    {EStaticSource::PublicKeyCode, 2}};
  // Looks for a subsequence: Next moves on only when the awaited place turns up, and other places
  // are passed over. It reaches 7 only if all seven occur in this order.
  size_t Next = 0;
  for (const auto& Place : Places)
    if (Next < std::size(Expected) && Place == Expected[Next]) ++Next;
  EXPECT_EQ(Next, std::size(Expected));
  for (size_t i = 1; i < Order.size(); ++i) {
    // Strictly ascending, so two entries in one place would fail as well.
    const bool Ordered =
        Order[i - 1]->getSource() < Order[i]->getSource() ||
        (Order[i - 1]->getSource() == Order[i]->getSource() && Order[i - 1]->getIndex() < Order[i]->getIndex());
    EXPECT_TRUE(Ordered) << i;
  }

  EXPECT_EQ(GetProgramStartTime(), 42000u);
  EXPECT_EQ(GetElapsedMilliseconds(), 0);

  TRandomNumberGenerator& Generator = GetRandomNumberGenerator();
  // Building the generator neither seeds nor starts it.
  EXPECT_FALSE(Generator.isStarted());
  EXPECT_EQ(Generator.getSeedPosition(), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Generator.getSeedWord(i), 0u);

  const TSystemInformation& Info = GetSystemInformation();
  const char Zeros[10] = {};
  EXPECT_EQ(Info.m_OSVersion, 0);
  EXPECT_EQ(std::memcmp(Info.m_CountryCode, Zeros, 4), 0);
  EXPECT_EQ(std::memcmp(Info.m_ProcessorName, Zeros, 10), 0);
  EXPECT_EQ(std::memcmp(Info.m_VideoName, Zeros, 10), 0);
  EXPECT_EQ(Info.m_PhysicalMemory + Info.m_ProcessorVendor + Info.m_ProcessorType + Info.m_NumaNodes +
                Info.m_ProcessorPackages + Info.m_ProcessorCores + Info.m_LogicalProcessors + Info.m_RegistryClock +
                Info.m_MeasuredClock + Info.m_VideoMemory + Info.m_ScreenWidth + Info.m_ScreenHeight +
                Info.m_RefreshRate,
            0);
  EXPECT_EQ(Info.m_ProcessorFamilies | Info.m_VideoFamilies | Info.m_FeaturesEDX | Info.m_FeaturesECX, 0u);
  EXPECT_FALSE(Info.m_Direct3D9Usable || Info.m_OpenGLUsable);
  EXPECT_TRUE(Info.m_GLRenderer.empty() && Info.m_GLVersion.empty() && Info.m_GLExtensions.empty());

  const TLargeNumber& Exponent = GetPublicExponent();
  EXPECT_EQ(Exponent.getLimbCount(), 1u);
  // 65537 is 0x10001 and fits one limb.
  EXPECT_EQ(Exponent.getLimb(0), 65537u);
  EXPECT_FALSE(Exponent.isNegative());

  EXPECT_EQ(GetCommandLineKeys().GameMaster, "gamemaster");
  EXPECT_EQ(GetCommandLineKeys().ShowSystemInfo, "showsysteminfo");

  // Built anew, the start time follows the clock again.
  Clock.advanceMilliseconds(5);
  EXPECT_EQ(GetElapsedMilliseconds(), 5);
  DestroyStaticObjects();
  ConstructStaticObjects();
  EXPECT_EQ(GetProgramStartTime(), 42005u);
}

}  // namespace
