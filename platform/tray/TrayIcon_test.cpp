#include "platform/tray/TrayIcon.h"

#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace platform::tray;

namespace {

// The 16-pixel image must stay first, since the pixmap check reads the first entry and expects
// width 16. The four bytes of the pixel value all differ, so a wrong byte order shows.
TrayIconSetup IconSetup() {
  TrayIconSetup setup;
  setup.id = "PelmarisProxy";
  setup.title = "Pelmaris Proxy";
  for (int size : {16, 32}) {
    TrayImage image;
    image.width = image.height = size;
    image.argb.assign(static_cast<size_t>(size * size), 0xFF102030u);
    setup.images.push_back(image);
  }
  setup.tip = "DDoS Protection for Pelmaris";
  return setup;
}

// A session bus of the test's own, and a connection to it that plays the
// desktop's status-notifier watcher and host.
class SessionBus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep the directories apart, both between test binaries
    // running at once and between tests of one run.
    dir_ = fs::temp_directory_path() / ("traybus-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // The daemon prints its address and then its process id, one per line, and the reads below
    // rely on that order. Because of --fork the launched command ends once the daemon is in the
    // background, so pclose does not wait for the daemon, and the printed id is the handle for
    // stopping it.
    std::string command =
        "dbus-daemon --session --fork --print-address=1 --print-pid=1 --address=unix:path=" + (dir_ / "bus").string();
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[512];
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    address_ = line;
    address_.erase(address_.find_last_not_of("\n") + 1);
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    daemon_ = std::atoi(line);
    pclose(out);
    ASSERT_GT(daemon_, 0);

    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in the process, so the fixture
    // must close it itself. Opened this way it must also register with the bus before it can own
    // names or send calls.
    host_ = dbus_connection_open_private(address_.c_str(), &error);
    ASSERT_NE(host_, nullptr) << error.message;
    ASSERT_TRUE(dbus_bus_register(host_, &error));
    // With this flag on, libdbus ends the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(host_, FALSE);
  }

  // Also runs after a failed assertion in SetUp, hence the checks for what was never created.
  void TearDown() override {
    if (host_ != nullptr) {
      dbus_connection_close(host_);
      dbus_connection_unref(host_);
    }
    // The guard matters: kill with 0 would signal the test's whole process group.
    if (daemon_ > 0) kill(daemon_, SIGTERM);
    std::error_code ignored;  // the daemon may be removing its socket meanwhile
    fs::remove_all(dir_, ignored);
  }

  void becomeWatcher() {
    ASSERT_EQ(dbus_bus_request_name(host_, "org.kde.StatusNotifierWatcher", 0, nullptr),
              DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
    // Signals are broadcast and reach only connections with a matching rule, while calls addressed
    // to the watcher name arrive without one. A null error means the rule is sent without waiting
    // for an answer.
    dbus_bus_add_match(host_, "type='signal',interface='org.kde.StatusNotifierItem'", nullptr);
  }

  // Reads messages until one satisfies `wanted` (bounded), returning it.
  template <typename F>
  DBusMessage* waitFor(F wanted) {
    // At most 100 rounds of up to 100 ms, so about ten seconds before giving up with null.
    // Messages that do not match are dropped, so waits must follow the order in which messages
    // arrive. The caller must unref the returned message.
    for (int round = 0; round < 100; ++round) {
      dbus_connection_read_write(host_, 100);
      while (DBusMessage* message = dbus_connection_pop_message(host_)) {
        if (wanted(message)) return message;
        dbus_message_unref(message);
      }
    }
    return nullptr;
  }

  // Blocks the test thread for up to five seconds, so the item, which lives in this same process,
  // has to answer without that thread's help. Returns null on an error reply or timeout; otherwise
  // the caller must unref the answer.
  DBusMessage* getProperty(const std::string& service, const char* name) {
    DBusMessage* call =
        dbus_message_new_method_call(service.c_str(), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
    const char* interface = "org.kde.StatusNotifierItem";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessage* answer = dbus_connection_send_with_reply_and_block(host_, call, 5000, nullptr);
    dbus_message_unref(call);
    return answer;
  }

  std::string stringProperty(const std::string& service, const char* name) {
    DBusMessage* answer = getProperty(service, name);
    // A marker instead of an empty string keeps a failed query apart from a property that is
    // really empty.
    if (answer == nullptr) return "<none>";
    DBusMessageIter iter, variant;
    dbus_message_iter_init(answer, &iter);
    dbus_message_iter_recurse(&iter, &variant);
    const char* value = "";
    dbus_message_iter_get_basic(&variant, &value);
    // The value points into the message, so it is copied before the unref.
    std::string result = value;
    dbus_message_unref(answer);
    return result;
  }

  TipParts toolTip(const std::string& service) {
    TipParts parts;
    DBusMessage* answer = getProperty(service, "ToolTip");
    if (answer == nullptr) return {"<none>", ""};
    DBusMessageIter iter, variant, tooltip;
    dbus_message_iter_init(answer, &iter);
    dbus_message_iter_recurse(&iter, &variant);
    // The variant holds a structure of four fields, and the iterator starts on the first; two
    // steps bring it to the title, a third to the description.
    dbus_message_iter_recurse(&variant, &tooltip);
    const char* text = "";
    dbus_message_iter_next(&tooltip);  // icon name
    dbus_message_iter_next(&tooltip);  // icon pixmaps
    dbus_message_iter_get_basic(&tooltip, &text);
    parts.title = text;
    dbus_message_iter_next(&tooltip);
    dbus_message_iter_get_basic(&tooltip, &text);
    parts.description = text;
    dbus_message_unref(answer);
    return parts;
  }

  fs::path dir_;
  std::string address_;
  // Zero until the daemon's process id has been read.
  int daemon_ = 0;
  DBusConnection* host_ = nullptr;
};

TEST_F(SessionBus, ItemRegistersAndPublishesItsTip) {
  becomeWatcher();
  std::unique_ptr<TrayIcon> icon = AddStatusNotifierIcon(IconSetup(), address_);
  ASSERT_NE(icon, nullptr);

  DBusMessage* registration = waitFor([](DBusMessage* m) {
    return dbus_message_is_method_call(m, "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem");
  });
  ASSERT_NE(registration, nullptr);
  const char* service = nullptr;
  ASSERT_TRUE(dbus_message_get_args(registration, nullptr, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID));
  std::string name = service;
  dbus_message_unref(registration);
  // Searching backwards from position 0 is a starts-with test: for process 4242 the name must
  // begin with "org.kde.StatusNotifierItem-4242-".
  EXPECT_EQ(name.rfind("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-", 0), 0u);

  EXPECT_EQ(stringProperty(name, "Id"), "PelmarisProxy");
  EXPECT_EQ(stringProperty(name, "Title"), "Pelmaris Proxy");
  EXPECT_EQ(stringProperty(name, "Status"), "Active");
  EXPECT_EQ(stringProperty(name, "Category"), "ApplicationStatus");
  TipParts first = toolTip(name);
  EXPECT_EQ(first.title, "DDoS Protection for Pelmaris");
  EXPECT_EQ(first.description, "");

  // The pixmaps: two sizes, ARGB in network byte order.
  DBusMessage* pixmaps = getProperty(name, "IconPixmap");
  ASSERT_NE(pixmaps, nullptr);
  DBusMessageIter iter, variant, array, entry, bytes;
  dbus_message_iter_init(pixmaps, &iter);
  dbus_message_iter_recurse(&iter, &variant);
  dbus_message_iter_recurse(&variant, &array);
  dbus_message_iter_recurse(&array, &entry);
  dbus_int32_t width = 0;
  dbus_message_iter_get_basic(&entry, &width);
  EXPECT_EQ(width, 16);
  // Each entry is width, height, bytes, so two steps lead from the width to the pixel data.
  dbus_message_iter_next(&entry);
  dbus_message_iter_next(&entry);
  dbus_message_iter_recurse(&entry, &bytes);
  const unsigned char* data = nullptr;
  int count = 0;
  dbus_message_iter_get_fixed_array(&bytes, &data, &count);
  ASSERT_EQ(count, 16 * 16 * 4);
  // The pixel 0xFF102030 must arrive as FF 10 20 30; copied straight from a little-endian
  // machine's memory it would be 30 20 10 FF. The data pointer is valid only until the message is
  // released.
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(data[1], 0x10);
  EXPECT_EQ(data[3], 0x30);
  EXPECT_TRUE(dbus_message_iter_next(&array));
  dbus_message_unref(pixmaps);

  // Covers three conversions at once: CR LF becomes LF, the final line break disappears, and the
  // lone byte E9 is turned into UTF-8.
  icon->setTip("Pelmaris Proxy system\r\nConnections: 1\r\nhost \xE9 12 ms\r\n");
  DBusMessage* changed =
      waitFor([](DBusMessage* m) { return dbus_message_is_signal(m, "org.kde.StatusNotifierItem", "NewToolTip"); });
  ASSERT_NE(changed, nullptr);
  dbus_message_unref(changed);
  TipParts next = toolTip(name);
  EXPECT_EQ(next.title, "Pelmaris Proxy system");
  EXPECT_EQ(next.description, "Connections: 1\nhost \xC3\xA9 12 ms");  // Latin-1 made UTF-8

  // The name has to be given up by the time the destructor returns, as the next query does not
  // wait or retry.
  icon.reset();
  EXPECT_FALSE(dbus_bus_name_has_owner(host_, name.c_str(), nullptr));
}

// The icon must be created even with no watcher present, and must then register by itself once the
// watcher name gets an owner.
TEST_F(SessionBus, ItemRegistersWithAWatcherThatComesLater) {
  std::unique_ptr<TrayIcon> icon = AddStatusNotifierIcon(IconSetup(), address_);
  ASSERT_NE(icon, nullptr);
  becomeWatcher();
  DBusMessage* registration = waitFor([](DBusMessage* m) {
    return dbus_message_is_method_call(m, "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem");
  });
  ASSERT_NE(registration, nullptr);
  dbus_message_unref(registration);
}

TEST(TrayIcon, NoBusGivesNoStatusNotifierIcon) {
  EXPECT_EQ(AddStatusNotifierIcon(IconSetup(), "unix:path=/nonexistent/bus"), nullptr);
}

TEST(TrayIcon, RecordingStandInKeepsEveryTip) {
  RecordingTrayIcon icon(IconSetup());
  icon.setTip("a");
  icon.setTip("b");
  EXPECT_EQ(icon.tip(), "b");
  // The tip from the setup counts as the first entry.
  EXPECT_EQ(icon.tips(), (std::vector<std::string>{"DDoS Protection for Pelmaris", "a", "b"}));
}

TEST(TrayIcon, TipTextIsMadeFitForTheBus) {
  struct Case {
    std::string tip, title, description;
  } cases[] = {
      {"one", "one", ""},
      {"a\r\nb\r\nc\r\n", "a", "b\nc"},
      {"a\nb", "a", "b"},
      {std::string("x\0y", 3), "xy", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9", ""},                // already UTF-8
      {"caf\xE9", "caf\xC3\xA9", ""},                    // Latin-1
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", ""},  // a surrogate is no UTF-8
      {"\xC3", "\xC3\x83", ""},                          // cut sequence
  };
  for (const Case& c : cases) {
    TipParts parts = SplitTip(c.tip);
    EXPECT_EQ(parts.title, c.title) << c.tip;
    EXPECT_EQ(parts.description, c.description) << c.tip;
  }
}

}  // namespace
