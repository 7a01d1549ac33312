// The store image provider against real HTTP and HTTPS peers on loopback:
// its status over time on a fake clock, what it keeps of each kind of answer,
// the names it builds and its back-off after failures.
#include "graphics/ImageProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "graphics/GraphicsFixture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/TaskPool.h"
#include "protocol/Stores.h"
#include "support/InstallSettings.h"
#include "support/Preferences.h"
#include "tools/image/PngWriter.h"
#include "tools/net/HttpsTestServer.h"
#include "tools/net/TestPki.h"

namespace fs = std::filesystem;
using tools::HttpsTestServer;

namespace {

void SetImageBase(const std::string& Address) { StoreImageBase = Address; }

constexpr int64_t MS = 10000;  // ticks
constexpr int64_t SECOND = 1000 * MS;

std::vector<uint8_t> Pixels(int Width, int Height, uint8_t Seed) {
  std::vector<uint8_t> Rgb(static_cast<size_t>(Width) * Height * 3);
  for (size_t I = 0; I < Rgb.size(); ++I) Rgb[I] = static_cast<uint8_t>(I * 7 + Seed);
  return Rgb;
}

std::string Png(int Width, int Height, uint8_t Seed = 1, int ClaimedWidth = 0, int ClaimedHeight = 0) {
  const std::vector<uint8_t> File =
      tools::image::EncodePng(Width, Height, Pixels(Width, Height, Seed), ClaimedWidth, ClaimedHeight);
  return std::string(File.begin(), File.end());
}

bool AwaitIdle() {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (platform::sys::SharedTaskPool().busy() != 0)
    if (std::chrono::steady_clock::now() > Deadline) return false;
  return true;
}

// Holds answers back until the test lets them go.
struct Gate {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Open = false;
  void wait() {
    std::unique_lock<std::mutex> Lock(Mutex);
    Changed.wait_for(Lock, std::chrono::seconds(120), [this] { return Open; });
  }
  void open() {
    std::lock_guard<std::mutex> Lock(Mutex);
    Open = true;
    Changed.notify_all();
  }
};

class ImageProviderTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    TImageProvider::destroyInstance();  // no status of an earlier test
    Clock.setWallClockNanoseconds(1700000000LL * 1000000000LL);
    fs::create_directories(Folder / "pki");
    Pki = tools::MakeTestPki((Folder / "pki").string(), {"127.0.0.1"});
    TInstallSettings Install = GetDefaultInstallSettings();
    Install.CaFile = Pki.caFile;
    SetInstallSettings(Install);
    Settings.ShopImagesProxy = TShopImagesProxy();
  }
  void TearDown() override {
    EXPECT_TRUE(AwaitIdle());
    TImageProvider::destroyInstance();
    SetImageBase("");
    SetInstallSettings(GetDefaultInstallSettings());
    Settings.ShopImagesProxy = TShopImagesProxy();
    GraphicsFixture::TearDown();
  }

  TImageProvider& Provider() { return *TImageProvider::getInstance(); }
  int64_t Now() const { return ImageClockTicks(); }
  int64_t Checked() const { return ImageCheckTicks(); }
  void Advance(int64_t Ticks) { Clock.advanceNanoseconds(static_cast<uint64_t>(Ticks) * 100); }
  fs::path FolderOf(const std::string& Id) const { return Folder / "user" / "ImageCache" / Id; }
  std::vector<std::string> FilesOf(const std::string& Id) const {
    std::vector<std::string> Names;
    std::error_code Ignored;
    for (const auto& Entry : fs::directory_iterator(FolderOf(Id), Ignored)) Names.push_back(Entry.path().filename());
    std::sort(Names.begin(), Names.end());
    return Names;
  }
  // Requests the image, waits for its task and collects the result.
  TImageStatus Fetch(const std::string& Id) {
    Provider().getImageState(Id);
    Provider().requestImage(Id);
    EXPECT_TRUE(AwaitIdle());
    Advance(IMAGE_STATUS_TICKS);
    return Provider().getImageState(Id);
  }

  platform::sys::FakeClock Clock;
  tools::TestPki Pki;
};

TEST_F(ImageProviderTest, StatusOverTimeOnAFakeClock) {
  Gate Arrived, Hold;
  const std::string Image = Png(64, 64, 3);
  HttpsTestServer Server(Pki, [&](const HttpsTestServer::Request&) {
    HttpsTestServer::Response R{200, Image};
    R.before = [&] {
      Arrived.open();
      Hold.wait();
    };
    return R;
  });
  SetImageBase(Server.origin() + "/store");

  // A new folder: created, the image missing, nothing fetched yet.
  const int64_t Start = Checked();
  TImageStatus S = Provider().getImageState("gold-pouch");
  EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_MISSING);
  EXPECT_EQ(S.CheckTime, Start);
  EXPECT_TRUE(fs::is_directory(FolderOf("gold-pouch")));

  // Pending: one task however often it is asked for, state 1. The task
  // names the file by the time it starts: the clock stands until the request
  // has come.
  const int64_t DownloadedAt = Now();
  Provider().requestImage("gold-pouch");
  Provider().requestImage("gold-pouch");
  EXPECT_TRUE(Provider().isDownloadPending("gold-pouch"));
  Arrived.wait();
  Advance(IMAGE_STATUS_TICKS);
  S = Provider().getImageState("gold-pouch");
  EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_MISSING);
  EXPECT_EQ(S.CheckTime, Checked());

  // Finished, but a status is reused for 500 ms: still the pending one.
  Hold.open();
  ASSERT_TRUE(AwaitIdle());
  Advance(IMAGE_STATUS_TICKS - 1);
  EXPECT_EQ(Provider().getImageState("gold-pouch").State, TImageProvider::IMAGESTATE_MISSING);
  Advance(1);
  S = Provider().getImageState("gold-pouch");
  EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_READY);
  EXPECT_EQ(S.DownloadTime, Now());
  EXPECT_FALSE(Provider().isDownloadPending("gold-pouch"));
  ASSERT_EQ(Server.requests().size(), 1u);
  EXPECT_EQ(Server.requests()[0].target, "/store/64/gold-pouch");
  // The file is named by the time the download started.
  EXPECT_EQ(FilesOf("gold-pouch"), std::vector<std::string>{std::to_string(DownloadedAt)});

  // The result is held for 500 ms.
  Advance(IMAGE_STATUS_TICKS - 1);
  EXPECT_EQ(Provider().getImageState("gold-pouch").CheckTime, S.CheckTime);

  // The image decodes to the served pixels.
  std::vector<uint8_t> Buffer(64 * 64 * 4);
  int Width = 0, Height = 0;
  Provider().loadImage("gold-pouch", Buffer.data(), Width, Height);
  EXPECT_EQ(Width, 64);
  EXPECT_EQ(Height, 64);
  const std::vector<uint8_t> Rgb = Pixels(64, 64, 3);
  EXPECT_EQ(Buffer[0], Rgb[0]);
  EXPECT_EQ(Buffer[4 * 4095 + 2], Rgb[3 * 4095 + 2]);
  EXPECT_EQ(Buffer[3], 255);

  // Afterwards from the file: fresh before 3600 s, gone at exactly 3600 s.
  Advance(IMAGE_STATUS_TICKS);
  Clock.setWallClockNanoseconds((DownloadedAt + IMAGE_FRESH_TICKS - IMAGE_STATUS_TICKS) * 100);
  S = Provider().getImageState("gold-pouch");
  EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_READY);
  EXPECT_EQ(S.DownloadTime, DownloadedAt);
  Advance(IMAGE_STATUS_TICKS);
  Clock.setWallClockNanoseconds((DownloadedAt + IMAGE_FRESH_TICKS) * 100);
  S = Provider().getImageState("gold-pouch");
  EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_MISSING);
  EXPECT_TRUE(FilesOf("gold-pouch").empty());
}

// What each answer leaves: only a whole 200 answer holding a 64 x 64 PNG is
// kept; everything else is state 2 and no file.
TEST_F(ImageProviderTest, OnlyAWholeImageOfTheRightSizeIsKept) {
  std::string Huge(2 << 20, 'x');
  const std::map<std::string, HttpsTestServer::Response> Answers = {
      {"valid", {200, Png(64, 64)}},
      {"small", {200, Png(32, 32)}},
      {"large", {200, Png(128, 128)}},
      {"claims-huge", {200, Png(64, 64, 1, 100000, 100000)}},
      {"claims-64", {200, Png(32, 32, 1, 64, 64)}},
      {"garbage", {200, "GIF89a not a png at all"}},
      {"missing", {404, Png(64, 64)}},
      {"moved", {302, "", {{"Location", "/store/64/valid"}}}},
      {"cut", {200, Png(64, 64), {}, Png(64, 64).size() + 100}},
      {"huge-length", {200, Png(64, 64), {}, 10ULL << 30, false, 64}},
      {"endless", {200, Huge, {}, std::nullopt, true}},
  };
  auto Handler = [&](const HttpsTestServer::Request& Request) {
    const std::string Name = Request.target.substr(Request.target.rfind('/') + 1);
    const auto Found = Answers.find(Name);
    return Found != Answers.end() ? Found->second : HttpsTestServer::Response{500, "?"};
  };
  HttpsTestServer Secure(Pki, Handler);
  HttpsTestServer Plain(Handler);
  for (HttpsTestServer* Server : {&Secure, &Plain}) {
    SetImageBase(Server->origin() + "/store/");
    for (const auto& [Name, Answer] : Answers) {
      TImageProvider::destroyInstance();
      fs::remove_all(FolderOf(Name));
      const TImageStatus S = Fetch(Name);
      SCOPED_TRACE(Server->origin() + " " + Name);
      if (Name == "valid") {
        EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_READY);
        EXPECT_EQ(FilesOf(Name).size(), 1u);
      } else {
        EXPECT_EQ(S.State, TImageProvider::IMAGESTATE_FAILED);
        EXPECT_TRUE(FilesOf(Name).empty());
      }
    }
  }
  // The redirect was not followed.
  int ValidRequests = 0;
  for (const auto& Request : Secure.requests()) ValidRequests += Request.target == "/store/64/valid";
  EXPECT_EQ(ValidRequests, 1);
}

TEST_F(ImageProviderTest, HttpsNeedsATrustedCertificateAndTls12) {
  HttpsTestServer Server(Pki, [&](const HttpsTestServer::Request&) {
    return HttpsTestServer::Response{200, Png(64, 64)};
  });
  SetImageBase(Server.origin());
  TInstallSettings Install = GetDefaultInstallSettings();  // the system's roots only
  SetInstallSettings(Install);
  EXPECT_EQ(Fetch("untrusted").State, TImageProvider::IMAGESTATE_FAILED);
  Install.CaFile = Pki.caFile;
  SetInstallSettings(Install);
  Server.offerOnlyOldTls();
  EXPECT_EQ(Fetch("old-tls").State, TImageProvider::IMAGESTATE_FAILED);
  EXPECT_TRUE(Server.requests().empty());
}

TEST_F(ImageProviderTest, NamesAreOneSafeFolderAndOneEncodedSegment) {
  HttpsTestServer Server([&](const HttpsTestServer::Request&) { return HttpsTestServer::Response{200, Png(64, 64)}; });
  SetImageBase(Server.origin() + "/a/");
  EXPECT_EQ(Fetch("Coins 1+1%?#").State, TImageProvider::IMAGESTATE_READY);
  EXPECT_EQ(FilesOf("Coins 1+1%?#").size(), 1u);
  ASSERT_EQ(Server.requests().size(), 1u);
  EXPECT_EQ(Server.requests()[0].target, "/a/64/Coins%201%2B1%25%3F%23");

  // Names that are not one file inside "ImageCache" are never fetched.
  for (const char* Unsafe : {"..", ".", "../../escape", "a/b", "a\\b", "tab\tname", ""}) {
    Provider().requestImage(Unsafe);
    EXPECT_FALSE(Provider().isDownloadPending(Unsafe)) << Unsafe;
    EXPECT_EQ(Provider().getImageState(Unsafe).State, TImageProvider::IMAGESTATE_MISSING);
  }
  EXPECT_FALSE(fs::exists(Folder / "escape"));
  EXPECT_EQ(Server.requests().size(), 1u);

  // Only http and https base addresses are used.
  for (const char* Base : {"ftp://127.0.0.1/", "file:///etc/", "", "127.0.0.1/x"}) {
    SetImageBase(Base);
    Provider().requestImage("other");
    EXPECT_FALSE(Provider().isDownloadPending("other")) << Base;
  }
}

TEST_F(ImageProviderTest, TheProxySettingIsHandedToTheTask) {
  HttpsTestServer Proxy([&](const HttpsTestServer::Request&) { return HttpsTestServer::Response{200, Png(64, 64)}; });
  SetImageBase("http://images.invalid/store");
  Settings.ShopImagesProxy = TShopImagesProxy{"127.0.0.1:" + std::to_string(Proxy.port()), true};
  EXPECT_EQ(Fetch("through-proxy").State, TImageProvider::IMAGESTATE_READY);
  ASSERT_EQ(Proxy.requests().size(), 1u);
  EXPECT_EQ(Proxy.requests()[0].target, "http://images.invalid/store/64/through-proxy");
  // A value that the settings file did not hold is not used.
  Settings.ShopImagesProxy.Present = false;
  EXPECT_EQ(Fetch("no-proxy").State, TImageProvider::IMAGESTATE_FAILED);
  EXPECT_EQ(Proxy.requests().size(), 1u);
}

TEST_F(ImageProviderTest, AFailedImageIsRetriedWithABackOff) {
  HttpsTestServer Server([&](const HttpsTestServer::Request&) { return HttpsTestServer::Response{404, "none"}; });
  SetImageBase(Server.origin());
  EXPECT_EQ(Fetch("absent").State, TImageProvider::IMAGESTATE_FAILED);
  // The store asks every frame; nothing is fetched for 5 s.
  for (int Frame = 0; Frame < 40; ++Frame) {
    Advance(100 * MS);
    if (Provider().getImageState("absent").State != TImageProvider::IMAGESTATE_READY) Provider().requestImage("absent");
  }
  EXPECT_FALSE(Provider().isDownloadPending("absent"));
  EXPECT_EQ(Server.requests().size(), 1u);
  Advance(IMAGE_RETRY_FIRST_TICKS);
  Provider().requestImage("absent");
  EXPECT_TRUE(AwaitIdle());
  EXPECT_EQ(Server.requests().size(), 2u);
  Advance(IMAGE_STATUS_TICKS);
  EXPECT_EQ(Provider().getImageState("absent").State, TImageProvider::IMAGESTATE_FAILED);
  // The second wait is twice as long.
  Advance(IMAGE_RETRY_FIRST_TICKS);
  Provider().requestImage("absent");
  EXPECT_FALSE(Provider().isDownloadPending("absent"));
  Advance(IMAGE_RETRY_FIRST_TICKS);
  Provider().requestImage("absent");
  EXPECT_TRUE(Provider().isDownloadPending("absent"));
}

TEST_F(ImageProviderTest, TheFolderIsReadNewestFirstAndPartialFilesAreSkipped) {
  const fs::path Dir = FolderOf("pouch");
  fs::create_directories(Dir);
  auto Write = [&](const std::string& Name, const std::string& Data) {
    std::ofstream(Dir / Name, std::ios::binary) << Data;
  };
  const int64_t T = Now();
  Write(std::to_string(T - 2 * SECOND), Png(64, 64, 9));
  Write(std::to_string(T - SECOND), Png(64, 64, 9).substr(0, 100));  // a 64 x 64 header, cut
  Write("notes", "not an image");
  Write(std::string(IMAGE_PARTIAL_PREFIX) + std::to_string(T) + "-ab", Png(64, 64, 5));
  Write(std::string(IMAGE_PARTIAL_PREFIX) + std::to_string(T - IMAGE_PARTIAL_STALE_TICKS) + "-cd", "old");

  const auto Newest = FindNewestImageFile(Dir.string());
  ASSERT_TRUE(Newest.has_value());
  EXPECT_EQ(Newest->DownloadTime, T - SECOND);

  std::vector<uint8_t> Buffer(64 * 64 * 4);
  ASSERT_TRUE(LoadNewestStoreImage(Dir.string(), Buffer.data()));
  EXPECT_EQ(Buffer[0], Pixels(64, 64, 9)[0]);  // the older, whole file

  // The status comes from the newest numbered name; the stale partial file
  // goes, the fresh one stays.
  EXPECT_EQ(Provider().getImageState("pouch").DownloadTime, T - SECOND);
  EXPECT_TRUE(fs::exists(Dir / (std::string(IMAGE_PARTIAL_PREFIX) + std::to_string(T) + "-ab")));
  EXPECT_FALSE(
      fs::exists(Dir / (std::string(IMAGE_PARTIAL_PREFIX) + std::to_string(T - IMAGE_PARTIAL_STALE_TICKS) + "-cd")));

  EXPECT_EQ(FindNewestImageFile((Folder / "nowhere").string()), std::nullopt);
  EXPECT_FALSE(LoadNewestStoreImage((Folder / "nowhere").string(), Buffer.data()));
}

// The store draws its images every frame on the recording surface while the
// wall clock is set back an hour: the status reuse and the retry wait run on
// the monotonic clock, the file names and their freshness on the wall clock.
class StoreImageFramesTest : public RecordingFixture {
 protected:
  void SetUp() override {
    RecordingFixture::SetUp();
    TImageProvider::destroyInstance();  // no status of an earlier test
    Load();
  }
  void TearDown() override {
    EXPECT_TRUE(AwaitIdle());
    TImageProvider::destroyInstance();
    SetImageBase("");
    RecordingFixture::TearDown();
  }
  // One frame of the image at (100, 200): true when the image was drawn,
  // false when the placeholder was.
  bool Frame(const std::string& Id) {
    Surface->clear();
    DrawImageByIdentifier(SCREEN_SURFACE, 100, 200, Id);
    for (const CCopyRecorder::TCopy& C : Surface->Copies)
      if (!C.Keyed && C.ToX == 100 && C.ToY == 200 && C.FromRect.width == 64 && C.FromRect.height == 64) return true;
    return false;
  }
  std::vector<std::string> FilesOf(const std::string& Id) const {
    std::vector<std::string> Names;
    std::error_code Ignored;
    for (const auto& Entry : fs::directory_iterator(Folder / "user" / "ImageCache" / Id, Ignored))
      Names.push_back(Entry.path().filename());
    return Names;
  }
  void SetBack(int64_t Ticks) { Clock.setWallClockNanoseconds(platform::sys::WallClockNanoseconds() - Ticks * 100); }
  void Advance(int64_t Ticks) { Clock.advanceNanoseconds(static_cast<uint64_t>(Ticks) * 100); }

  platform::sys::FakeClock Clock;
};

TEST_F(StoreImageFramesTest, AWallClockSetBackHoldsNoImageState) {
  constexpr int64_t HOUR = 3600 * SECOND;
  Gate Arrived, Hold;
  HttpsTestServer Server([&](const HttpsTestServer::Request& Request) {
    if (Request.target.find("absent") != std::string::npos) return HttpsTestServer::Response{404, "none"};
    HttpsTestServer::Response R{200, Png(64, 64, 4)};
    R.before = [&] {
      Arrived.open();
      Hold.wait();
    };
    return R;
  });
  SetImageBase(Server.origin());
  TImageProvider& Provider = *TImageProvider::getInstance();

  // The download starts; the clock is set back while it runs.
  const int64_t Started = ImageClockTicks();
  EXPECT_FALSE(Frame("gold-pouch"));
  EXPECT_TRUE(Provider.isDownloadPending("gold-pouch"));
  Arrived.wait();  // the task has taken its start time
  SetBack(HOUR);
  Hold.open();
  ASSERT_TRUE(AwaitIdle());
  Advance(IMAGE_STATUS_TICKS - 1);
  EXPECT_FALSE(Frame("gold-pouch"));  // the status is still reused
  Advance(1);
  EXPECT_TRUE(Frame("gold-pouch"));
  // The file is named by the wall clock when the download started, and it is
  // fresh for an hour after that time.
  EXPECT_EQ(FilesOf("gold-pouch"), std::vector<std::string>{std::to_string(Started)});
  Advance(IMAGE_STATUS_TICKS);
  EXPECT_TRUE(Frame("gold-pouch"));
  Clock.setWallClockNanoseconds((Started + IMAGE_FRESH_TICKS) * 100);
  Advance(IMAGE_STATUS_TICKS);
  EXPECT_FALSE(Frame("gold-pouch"));
  EXPECT_TRUE(Provider.isDownloadPending("gold-pouch"));

  // A failed image is tried again 5 s later, the clock set back or not.
  EXPECT_FALSE(Frame("absent"));
  ASSERT_TRUE(AwaitIdle());
  Advance(IMAGE_STATUS_TICKS);
  EXPECT_FALSE(Frame("absent"));  // collects the failure
  EXPECT_FALSE(Provider.isDownloadPending("absent"));
  SetBack(HOUR);
  Advance(IMAGE_RETRY_FIRST_TICKS);
  EXPECT_FALSE(Frame("absent"));
  EXPECT_TRUE(Provider.isDownloadPending("absent"));
}

}  // namespace
