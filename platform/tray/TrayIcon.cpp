/*
 * Shows a tray icon by serving a StatusNotifierItem object on the D-Bus session bus, and falls
 * back to an icon that merely records its tips. AddTrayIcon looks for a bus, AddStatusNotifierIcon
 * connects to it, and publish() registers the object before it starts the worker thread. From then
 * on the worker alone uses the connection: it answers property reads and announces new tips. Other
 * threads only store a tip, set a flag and wake the worker through an eventfd. Text on its way to
 * the bus passes through BusText first.
 */
#include "platform/tray/TrayIcon.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace platform::tray {

void RecordingTrayIcon::setTip(const std::string& tip) {
  std::lock_guard<std::mutex> lock(mutex_);
  tips_.push_back(tip);
}

std::string RecordingTrayIcon::tip() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Needs at least one recorded tip, since back() of an empty vector is undefined. The text is
  // copied while the lock is held.
  return tips_.back();
}

std::vector<std::string> RecordingTrayIcon::tips() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tips_;
}

namespace {

// Decodes each character and checks its value as well as its byte pattern. For the bytes C3 A9 the
// lead byte gives 3 and one byte to follow, and (3 << 6) | 0x29 is E9, a valid character.
bool ValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The character is cut off at the end of the text: a lone C3 at index 0 needs index 1, and 0 +
    // 1 >= 1.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest value that needs that many following bytes, indexed by `extra`. C0 80 decodes
    // to 0, which is below 0x80, so this overlong form is refused.
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Surrogates and values above the Unicode range are no characters, however well formed their
    // bytes are.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Text the bus accepts: no NUL, valid UTF-8 (else read as Latin-1), LF lines.
std::string BusText(const std::string& raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == 0) continue;
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a CR on its own
    // stays.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  if (ValidUtf8(text)) return text;
  std::string latin;
  // One invalid byte makes the whole text count as Latin-1, including parts that were valid UTF-8
  // by themselves.
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      latin.push_back(ch);
    } else {
      // A Latin-1 byte from 0x80 up is its own code point and takes two bytes in UTF-8: E9 becomes
      // C0 | 3 = C3 and 80 | 29 = A9.
      latin.push_back(static_cast<char>(0xC0 | (c >> 6)));
      latin.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return latin;
}

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
// Serves both as the bus name of the watcher and as the interface its method is called on.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// Describes the object to callers of Introspect. The properties and types given here must agree
// with appendProperty(), which produces the values.
constexpr const char* kIntrospection =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node>\n"
    " <interface name=\"org.kde.StatusNotifierItem\">\n"
    "  <property name=\"Category\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"Id\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"Title\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"Status\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"WindowId\" type=\"i\" access=\"read\"/>\n"
    "  <property name=\"IconName\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"
    "  <property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"
    "  <property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>\n"
    "  <property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>\n"
    "  <property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>\n"
    "  <property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>\n"
    "  <method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>\n"
    "  <signal name=\"NewTitle\"/>\n"
    "  <signal name=\"NewIcon\"/>\n"
    "  <signal name=\"NewToolTip\"/>\n"
    "  <signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "  <method name=\"Get\"><arg name=\"interface\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/></method>\n"
    "  <method name=\"GetAll\"><arg name=\"interface\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"values\" type=\"a{sv}\" direction=\"out\"/></method>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "  <method name=\"Introspect\"><arg name=\"xml\" type=\"s\" direction=\"out\"/></method>\n"
    " </interface>\n"
    "</node>\n";

// The properties GetAll returns. Each name must be one that appendProperty() knows; otherwise its
// dictionary entry would have a key and no value.
const char* const kPropertyNames[] = {"Category",
                                      "Id",
                                      "Title",
                                      "Status",
                                      "WindowId",
                                      "IconName",
                                      "IconPixmap",
                                      "OverlayIconName",
                                      "OverlayIconPixmap",
                                      "AttentionIconName",
                                      "AttentionIconPixmap",
                                      "AttentionMovieName",
                                      "ToolTip",
                                      "ItemIsMenu"};

// Owns the private connection, the eventfd and the worker thread. publish() is called once after
// construction; when it fails the object is only good for destruction. setTip() and tip() may be
// called from other threads while the worker runs.
class StatusNotifierIcon : public TrayIcon {
 public:
  // Takes over the connection. The id and title are converted for the bus once, here; the tip is
  // kept as given, so that tip() returns it unchanged, and is converted when the panel reads it.
  StatusNotifierIcon(const TrayIconSetup& setup, DBusConnection* connection)
      : connection_(connection),
        id_(BusText(setup.id)),
        title_(BusText(setup.title)),
        images_(setup.images),
        tip_(setup.tip),
        wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  ~StatusNotifierIcon() override {
    // The flag is set before the wake-up, so the worker finds it when poll() returns. The
    // connection may be closed only after the join, as the worker uses it until then.
    stopping_ = true;
    wake();
    if (worker_.joinable()) worker_.join();
    // A private connection must be closed explicitly before its last reference is dropped.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    // Closed last, because the callbacks registered on the connection write to it.
    if (wake_ >= 0) close(wake_);
  }

  // Returns false at the first step the icon cannot do without and undoes nothing itself: the
  // destructor cleans up, and it joins the worker only if one was started.
  bool publish() {
    if (wake_ < 0) return false;
    // libdbus hands over the watches it already has during this call, so watches_ is filled before
    // the worker starts.
    if (!dbus_connection_set_watch_functions(connection_, &StatusNotifierIcon::AddWatch,
                                             &StatusNotifierIcon::RemoveWatch, &StatusNotifierIcon::ToggleWatch, this,
                                             nullptr)) {
      return false;
    }
    dbus_connection_set_wakeup_main_function(connection_, &StatusNotifierIcon::WakeUp, this, nullptr);
    static const DBusObjectPathVTable vtable = {nullptr, &StatusNotifierIcon::HandleMessage, nullptr, nullptr, nullptr,
                                                nullptr};
    if (!dbus_connection_register_object_path(connection_, kItemPath, &vtable, this)) return false;
    if (!dbus_connection_add_filter(connection_, &StatusNotifierIcon::Filter, this, nullptr)) return false;
    DBusError error;
    dbus_error_init(&error);
    // Without this match the bus would not send the signal that Filter waits for. A failure is let
    // pass: the icon then works but does not notice a watcher that appears later.
    dbus_bus_add_match(connection_,
                       "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                       "member='NameOwnerChanged',arg0='org.kde.StatusNotifierWatcher'",
                       &error);
    // Freeing also resets the error, so it can be used for the next call.
    dbus_error_free(&error);
    // The process id and a counter keep names apart between processes and between icons of one
    // process: the first icon of process 4242 is "org.kde.StatusNotifierItem-4242-1".
    serviceName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter_);
    // When another connection owns the name, the request fails at once instead of waiting in a
    // queue for it.
    int owned = dbus_bus_request_name(connection_, serviceName_.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    bool ok = owned == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&error);
    if (!ok) return false;
    // Comes after the match rule, so a watcher that starts in between is still noticed, and before
    // the worker starts, while this thread may still use the connection.
    registerWithWatcher();
    // The worker is the only thread that uses the connection from here on.
    worker_ = std::thread([this] { serve(); });
    return true;
  }

  void setTip(const std::string& tip) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (tip == tip_) return;  // the panel need not read it again
      tip_ = tip;
    }
    // Set after the new tip is stored, so a worker that sees the flag announces a tip that can be
    // read already. Several quick changes may share one announcement; the panel then reads the
    // latest tip.
    tipChanged_ = true;
    wake();
  }

  std::string tip() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return tip_;
  }

 private:
  void wake() {
    const uint64_t one = 1;
    // Adds one to the eventfd's counter, which makes it readable. Should the counter be full, the
    // write fails without blocking, and the descriptor is readable anyway.
    const ssize_t ignored = write(wake_, &one, sizeof one);
    (void)ignored;
  }

  // The worker's loop. It sleeps in poll() on the connection's descriptors
  // (the watches libdbus asks for) and its own wake-up, so an idle icon costs
  // no wake-ups: only the bus's messages, a new tip and the icon's end wake
  // it.
  void serve() {
    while (!stopping_) {
      // Sending may read messages too: they are dispatched before the wait.
      if (tipChanged_.exchange(false)) announceTip();
      // Handles the messages libdbus has already read into its queue. poll() would not report
      // those, so sleeping before the queue is empty could leave a call unanswered.
      while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
      }
      // When the bus has gone the worker ends. The object stays usable, but new tips are no longer
      // announced.
      if (!dbus_connection_get_is_connected(connection_)) return;
      // Entry 0 is the wake-up, so the watch polled[i] belongs to fds[i + 1].
      std::vector<pollfd> fds{{wake_, POLLIN, 0}};
      std::vector<DBusWatch*> polled;
      for (DBusWatch* watch : watches_) {
        // A disabled watch must not be polled. When libdbus enables it again, ToggleWatch wakes
        // the loop, which then builds the list anew.
        if (!dbus_watch_get_enabled(watch)) continue;
        const unsigned flags = dbus_watch_get_flags(watch);
        const short events = static_cast<short>(((flags & DBUS_WATCH_READABLE) != 0 ? POLLIN : 0) |
                                                ((flags & DBUS_WATCH_WRITABLE) != 0 ? POLLOUT : 0));
        fds.push_back({dbus_watch_get_unix_fd(watch), events, 0});
        polled.push_back(watch);
      }
      if (poll(fds.data(), fds.size(), -1) < 0) {
        // Starts the round again, which also checks stopping_ again.
        if (errno == EINTR) continue;
        return;
      }
      if ((fds[0].revents & POLLIN) != 0) {
        uint64_t drained;
        // One read sets the counter back to 0, however many wake-ups came. The flags are looked at
        // after it, in the next round, so a wake-up that arrives meanwhile is not lost.
        const ssize_t ignored = read(wake_, &drained, sizeof drained);
        (void)ignored;
      }
      for (size_t i = 0; i < polled.size(); ++i) {
        const short ready = fds[i + 1].revents;
        // Handling one watch may remove another.
        if (ready == 0 || std::find(watches_.begin(), watches_.end(), polled[i]) == watches_.end()) continue;
        // poll() reports hang-ups and errors without being asked for them; passing them on lets
        // libdbus notice a lost connection.
        const unsigned flags =
            ((ready & POLLIN) != 0 ? DBUS_WATCH_READABLE : 0) | ((ready & POLLOUT) != 0 ? DBUS_WATCH_WRITABLE : 0) |
            ((ready & POLLHUP) != 0 ? DBUS_WATCH_HANGUP : 0) | ((ready & POLLERR) != 0 ? DBUS_WATCH_ERROR : 0);
        // Only moves bytes between the socket and the queues of libdbus; messages that become
        // complete here are dispatched at the top of the next round.
        dbus_watch_handle(polled[i], flags);
      }
    }
  }

  static dbus_bool_t AddWatch(DBusWatch* watch, void* self) {
    static_cast<StatusNotifierIcon*>(self)->watches_.push_back(watch);
    // FALSE would tell libdbus that there was not enough memory.
    return TRUE;
  }
  // Only forgets the pointer; the watch itself belongs to libdbus.
  static void RemoveWatch(DBusWatch* watch, void* self) {
    auto& watches = static_cast<StatusNotifierIcon*>(self)->watches_;
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
  }
  // The loop reads each watch's state before it polls.
  static void ToggleWatch(DBusWatch*, void* self) { static_cast<StatusNotifierIcon*>(self)->wake(); }
  // Called by libdbus when the loop should look at the connection again, for example for a message
  // queued for sending.
  static void WakeUp(void* self) { static_cast<StatusNotifierIcon*>(self)->wake(); }

  // The signal carries no text. The panel answers it by reading the ToolTip property, which
  // appendProperty() builds from the current tip.
  void announceTip() {
    DBusMessage* signal = dbus_message_new_signal(kItemPath, kItemInterface, "NewToolTip");
    if (signal == nullptr) return;
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
    // Waits until the outgoing queue is written.
    dbus_connection_flush(connection_);
  }

  // Tells the watcher the bus name under which the item can be found. Called once from publish()
  // and again from Filter whenever a watcher takes its name.
  void registerWithWatcher() {
    DBusMessage* call =
        dbus_message_new_method_call(kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem");
    if (call == nullptr) return;
    const char* name = serviceName_.c_str();
    dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    // No answer is asked for, so the absence of a watcher goes unnoticed here; Filter registers
    // the item once one appears.
    dbus_message_set_no_reply(call, TRUE);
    // Keeps the bus from starting a watcher service just for this call.
    dbus_message_set_auto_start(call, FALSE);
    dbus_connection_send(connection_, call, nullptr);
    dbus_message_unref(call);
    dbus_connection_flush(connection_);
  }

  // libdbus wants the address of the pointer, not the pointer itself, and the text must be valid
  // UTF-8 without NUL.
  static void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
  }

  // Appends the images as an array of (width, height, bytes). The array is written even when it
  // has no elements, because the property's type demands it.
  static void AppendPixmaps(DBusMessageIter* iter, const std::vector<TrayImage>& images) {
    DBusMessageIter array;
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "(iiay)", &array);
    for (const TrayImage& image : images) {
      // An image whose pixel count does not match its size is left out: 16 x 16 needs exactly 256
      // pixels. The rest of the code relies on this.
      if (image.width <= 0 || image.height <= 0 ||
          image.argb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        continue;
      }
      DBusMessageIter entry, bytes;
      dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
      dbus_int32_t width = image.width, height = image.height;
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT32, &width);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT32, &height);
      // ARGB32 in network byte order.
      std::vector<unsigned char> data;
      data.reserve(image.argb.size() * 4);
      // Shifting gives the same order on each host: 0xFF102030 becomes FF 10 20 30.
      for (uint32_t pixel : image.argb) {
        data.push_back(static_cast<unsigned char>(pixel >> 24));
        data.push_back(static_cast<unsigned char>(pixel >> 16));
        data.push_back(static_cast<unsigned char>(pixel >> 8));
        data.push_back(static_cast<unsigned char>(pixel));
      }
      dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, "y", &bytes);
      const unsigned char* start = data.data();
      // The length counts bytes, 4 for each pixel: a 22 x 22 image gives 1936.
      dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &start, static_cast<int>(data.size()));
      // Containers are closed from the inside out: first the bytes, then the struct that holds
      // them.
      dbus_message_iter_close_container(&entry, &bytes);
      dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(iter, &array);
  }

  // Appends the value of one property as a variant; false for an unknown name.
  bool appendProperty(DBusMessageIter* iter, const std::string& name) {
    // The type is settled before anything is appended, so an unknown name leaves the message
    // untouched. It must match what the second chain of names appends.
    const char* signature = nullptr;
    if (name == "WindowId")
      signature = "i";
    else if (name == "IconPixmap" || name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
      signature = "a(iiay)";
    else if (name == "ToolTip")
      signature = "(sa(iiay)ss)";
    else if (name == "ItemIsMenu")
      signature = "b";
    else if (name == "Category" || name == "Id" || name == "Title" || name == "Status" || name == "IconName" ||
             name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName")
      signature = "s";
    if (signature == nullptr) return false;
    DBusMessageIter variant;
    dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature, &variant);
    if (name == "Category")
      AppendString(&variant, "ApplicationStatus");
    else if (name == "Id")
      AppendString(&variant, id_);
    else if (name == "Title")
      AppendString(&variant, title_);
    else if (name == "Status")
      AppendString(&variant, "Active");
    else if (name == "WindowId") {
      dbus_int32_t none = 0;
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &none);
    } else if (name == "IconPixmap")
      AppendPixmaps(&variant, images_);
    else if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
      AppendPixmaps(&variant, {});
    else if (name == "ToolTip") {
      // tip() returns a copy made under the lock, so setTip() can run while the answer is built.
      TipParts parts = SplitTip(tip());
      DBusMessageIter tooltip;
      // The fields must come in the order of the signature (sa(iiay)ss): icon name, images, title,
      // description.
      dbus_message_iter_open_container(&variant, DBUS_TYPE_STRUCT, nullptr, &tooltip);
      AppendString(&tooltip, "");
      AppendPixmaps(&tooltip, {});
      AppendString(&tooltip, parts.title);
      AppendString(&tooltip, parts.description);
      dbus_message_iter_close_container(&variant, &tooltip);
    } else if (name == "ItemIsMenu") {
      dbus_bool_t no = FALSE;
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &no);
    } else
      AppendString(&variant, "");
    dbus_message_iter_close_container(iter, &variant);
    return true;
  }

  // Takes over `answer` and releases it in each case, also when the caller wants no reply. A null
  // answer means that memory ran out.
  DBusHandlerResult reply(DBusMessage* message, DBusMessage* answer) {
    if (answer == nullptr) return DBUS_HANDLER_RESULT_NEED_MEMORY;
    if (!dbus_message_get_no_reply(message)) dbus_connection_send(connection_, answer, nullptr);
    dbus_message_unref(answer);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  DBusHandlerResult handle(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
      // Signals and replies are left to libdbus; only method calls get an answer from this object.
      return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    if (dbus_message_is_method_call(message, "org.freedesktop.DBus.Introspectable", "Introspect")) {
      DBusMessage* answer = dbus_message_new_method_return(message);
      if (answer != nullptr) {
        const char* xml = kIntrospection;
        dbus_message_append_args(answer, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
      }
      return reply(message, answer);
    }
    if (dbus_message_is_method_call(message, kPropertiesInterface, "Get")) {
      const char* interface = nullptr;
      const char* name = nullptr;
      // The strings still belong to the message, so they may be used only while it lives.
      if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                 DBUS_TYPE_INVALID)) {
        return reply(message, dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, "Get takes (ss)"));
      }
      DBusMessage* answer = dbus_message_new_method_return(message);
      if (answer == nullptr) return DBUS_HANDLER_RESULT_NEED_MEMORY;
      DBusMessageIter iter;
      dbus_message_iter_init_append(answer, &iter);
      // The interface is compared first, so for a foreign one nothing is appended. In both cases
      // the started answer is dropped and replaced by an error.
      if (std::string(interface) != kItemInterface || !appendProperty(&iter, name)) {
        dbus_message_unref(answer);
        return reply(message, dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_PROPERTY, "No such property"));
      }
      return reply(message, answer);
    }
    if (dbus_message_is_method_call(message, kPropertiesInterface, "GetAll")) {
      DBusMessage* answer = dbus_message_new_method_return(message);
      if (answer == nullptr) return DBUS_HANDLER_RESULT_NEED_MEMORY;
      const char* interface = nullptr;
      // For another interface, or wrong arguments, the answer is an empty dictionary and not an
      // error.
      bool ours = dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID) &&
                  std::string(interface) == kItemInterface;
      DBusMessageIter iter, dict;
      dbus_message_iter_init_append(answer, &iter);
      dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
      if (ours) {
        for (const char* property : kPropertyNames) {
          DBusMessageIter entry;
          dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
          // An entry is the key followed by exactly one value, so the name goes in before the
          // variant that appendProperty() adds.
          dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &property);
          appendProperty(&entry, property);
          dbus_message_iter_close_container(&dict, &entry);
        }
      }
      dbus_message_iter_close_container(&iter, &dict);
      return reply(message, answer);
    }
    if (dbus_message_is_method_call(message, kPropertiesInterface, "Set")) {
      return reply(message, dbus_message_new_error(message, DBUS_ERROR_PROPERTY_READ_ONLY, "Read-only"));
    }
    // The icon has no menu and reacts to no click.
    for (const char* method : {"Activate", "SecondaryActivate", "ContextMenu", "Scroll"}) {
      // These calls still succeed with an empty reply, so the panel gets no error for a click.
      if (dbus_message_is_method_call(message, kItemInterface, method)) {
        return reply(message, dbus_message_new_method_return(message));
      }
    }
    return reply(message, dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "Unknown method"));
  }

  // Bridges the C callback to the object, which was passed as user data when the path was
  // registered.
  static DBusHandlerResult HandleMessage(DBusConnection*, DBusMessage* message, void* self) {
    return static_cast<StatusNotifierIcon*>(self)->handle(message);
  }

  // A watcher that appears later (the desktop's panel restarted) learns of
  // the item as well.
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* data) {
    auto* self = static_cast<StatusNotifierIcon*>(data);
    if (dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
      const char* name = nullptr;
      const char* oldOwner = nullptr;
      const char* newOwner = nullptr;
      // A new owner that is not empty means a watcher has taken the name; an empty one means it
      // has left, and there is nobody to register with. This runs while messages are dispatched,
      // hence on the worker.
      if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
          std::string(name) == kWatcherName && newOwner[0] != 0) {
        self->registerWithWatcher();
      }
    }
    // The filter only looks on: other handlers must still get the message.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }

  DBusConnection* connection_;
  std::string id_;
  std::string title_;
  std::vector<TrayImage> images_;
  // Guards tip_, the one text that changes while the worker runs.
  mutable std::mutex mutex_;
  std::string tip_;
  std::string serviceName_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> tipChanged_{false};
  // The eventfd that ends the worker's poll(); negative when it could not be created, which makes
  // publish() fail.
  int wake_;
  std::vector<DBusWatch*> watches_;  // used by the worker once it runs
  std::thread worker_;
  // Shared by all icons of the process, so that each gets a bus name of its own.
  static inline std::atomic<int> counter_{0};
};

// Looks only for signs of a session bus and does not connect, so true is no promise: connecting
// may still fail.
bool SessionBusConfigured() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == 0) return false;
  struct stat info {};
  // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus, which must be a socket
  // and not just any file.
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

// The first line becomes the title and the rest the description, without line ends at its close:
// "Orvek\r\n2 files\n" gives "Orvek" and "2 files". A tip of one line has no description.
TipParts SplitTip(const std::string& tip) {
  std::string text = BusText(tip);
  TipParts parts;
  std::string::size_type newline = text.find('\n');
  if (newline == std::string::npos) {
    parts.title = text;
    return parts;
  }
  parts.title = text.substr(0, newline);
  parts.description = text.substr(newline + 1);
  while (!parts.description.empty() && parts.description.back() == '\n') parts.description.pop_back();
  return parts;
}

// Connects to the given bus, or to the session bus when no address is given. Returns null when the
// connection or the publishing fails.
std::unique_ptr<TrayIcon> AddStatusNotifierIcon(const TrayIconSetup& setup, const std::string& busAddress) {
  // Runs once in the process, before the first connection, since the connection is set up on one
  // thread and then used on another.
  static const bool threadsReady = dbus_threads_init_default();
  if (!threadsReady) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = nullptr;
  if (busAddress.empty()) {
    // A private connection is not shared with other users of libdbus in this process, so the icon
    // may run its own loop on it and close it.
    connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  } else {
    connection = dbus_connection_open_private(busAddress.c_str(), &error);
    // A connection opened by address has not introduced itself to the bus yet;
    // dbus_bus_get_private does that by itself.
    if (connection != nullptr && !dbus_bus_register(connection, &error)) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
      connection = nullptr;
    }
  }
  dbus_error_free(&error);
  if (connection == nullptr) return nullptr;
  // By default libdbus ends the whole process when a bus connection is lost; here only the icon
  // may suffer.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  // From here on the icon owns the connection, so a failed publish() needs no cleaning up beyond
  // destroying the icon.
  auto icon = std::make_unique<StatusNotifierIcon>(setup, connection);
  if (!icon->publish()) return nullptr;
  return icon;
}

// Gives an icon in any case: when there is no bus or publishing fails, the caller gets one that
// only records its tips and need not treat that case apart.
std::unique_ptr<TrayIcon> AddTrayIcon(const TrayIconSetup& setup) {
  if (SessionBusConfigured()) {
    if (std::unique_ptr<TrayIcon> icon = AddStatusNotifierIcon(setup)) return icon;
  }
  return std::make_unique<RecordingTrayIcon>(setup);
}

}  // namespace platform::tray
